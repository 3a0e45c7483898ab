// The TWAIN source manager: installed into the demo root as the suite looks for it, loaded from
// "C:\WINDOWS\TWAIN_32.DLL", and a colour frame acquired by memory transfer from SANE's test
// scanner (SANE pointed at a configuration of the demo's own, so no real scanner is touched),
// saved as a PPM file and checked against what scanimage writes for the same options.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "demo_step.h"
#include "tvxplat/sane_testing.h"
#include "tvxplat/twain_client.h"
#include "tvxplat/twain_setup.h"
#include "win32/kernel32.h"

namespace {

using namespace tvx::twain_client;

constexpr int kDpi = 100;

bool write_ppm(const std::string &path, const Image &image) {
    std::vector<uint8_t> samples = tvx::sane_testing::pnm_samples(image);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "P6\n" << image.info.ImageWidth << " " << image.info.ImageLength << "\n255\n";
    out.write(reinterpret_cast<const char *>(samples.data()), std::streamsize(samples.size()));
    return bool(out.flush());
}

// The product names of the sources the manager offers.
std::vector<std::string> source_names(DSMENTRYPROC entry) {
    std::vector<std::string> names;
    Application app(entry, "Demo");
    if (app.open_manager() != TWRC_SUCCESS)
        return names;
    TW_IDENTITY source{};
    for (TW_UINT16 m = MSG_GETFIRST;
         app.call(nullptr, DG_CONTROL, DAT_IDENTITY, m, &source) == TWRC_SUCCESS; m = MSG_GETNEXT)
        names.push_back(source.ProductName);
    app.close_manager();
    return names;
}

// What scanimage writes for the same frame, compared with the acquired one; false only when
// the two differ.
bool compare_with_scanimage(const demo::Context &context, const Image &image) {
    std::string file = context.out + "/twain_scanimage.ppm";
    std::string error = tvx::sane_testing::run_scanimage(
        {"-d", "test:0", "--mode", "Color", "--depth", "8", "--resolution", std::to_string(kDpi)},
        file);
    if (!error.empty()) {
        std::printf("   not compared with scanimage: %s\n", error.c_str());
        return true;
    }
    auto pnm = tvx::sane_testing::read_pnm(file);
    bool same = pnm && pnm->data == tvx::sane_testing::pnm_samples(image);
    std::printf("   scanimage of the same frame -> %s: %s\n", file.c_str(),
                same ? "the same pixels" : "DIFFERENT pixels");
    return same;
}

bool acquire_test_scanner_frame(const demo::Context &context) {
    std::string folder = context.out + "/sane";
    if (!tvx::sane_testing::use_test_backend(folder) || !TvxTwainInstall()) {
        std::printf("   cannot write the SANE configuration or install the manager\n");
        return false;
    }
    std::printf("   SANE_CONFIG_DIR=%s (dll.conf lists only \"test\")\n", folder.c_str());
    std::printf("   installed C:\\WINDOWS\\TWAIN_32.DLL, C:\\WINDOWS\\TWUNK_32.EXE and "
                "C:\\WINDOWS\\twain_32\\sane\\sane.ds\n");
    HMODULE library = LoadLibraryA("C:\\WINDOWS\\TWAIN_32.DLL");
    DSMENTRYPROC entry = entry_of(library);
    if (!entry) {
        std::printf("   C:\\WINDOWS\\TWAIN_32.DLL has no DSM_Entry\n");
        return false;
    }
    std::string listed;
    for (const std::string &name : source_names(entry))
        listed += " " + name;
    std::printf("   sources:%s\n", listed.empty() ? " none" : listed.c_str());

    Settings settings;
    settings.source = "test:0";
    settings.pixelType = TWPT_RGB;
    settings.bitDepth = 24;
    settings.resolution = kDpi;
    Acquisition got = acquire(entry, settings);
    FreeLibrary(library);
    if (!got.error.empty() || got.images.size() != 1) {
        std::printf("   acquisition failed: %s\n", got.error.c_str());
        return false;
    }
    const Image &image = got.images[0];
    std::string file = context.out + "/twain_test_scanner.ppm";
    bool saved = write_ppm(file, image);
    std::printf("   test:0 by memory transfer: %d x %d, %d bits per pixel at %d dpi, %u bytes "
                "per row -> %s\n",
                int(image.info.ImageWidth), int(image.info.ImageLength),
                int(image.info.BitsPerPixel), int(image.info.XResolution.Whole),
                unsigned(image.bytesPerRow), saved ? file.c_str() : "(not saved)");
    return compare_with_scanimage(context, image) && saved;
}

} // namespace

TVX_DEMO_STEP("twain: a frame from the SANE test scanner through DSM_Entry",
              acquire_test_scanner_frame)
