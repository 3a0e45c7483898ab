// A whole acquisition of the SANE test scanner's frame (80 x 100 mm at 300 dpi) through the
// source manager's DSM_Entry, loaded from "C:\WINDOWS\TWAIN_32.DLL" as the suite loads it,
// against scanimage scanning the same frame with the same options into a PNM file. Both start
// from nothing: SANE is initialised, the device opened and the frame read each time.
// Wall-clock time, since scanimage works in a process of its own.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tvxplat/root.h"
#include "tvxplat/sane_testing.h"
#include "tvxplat/twain_client.h"
#include "tvxplat/twain_setup.h"
#include "win32/kernel32.h"

namespace {

using namespace tvx::twain_client;

constexpr int kDpi = 300;

struct Frame {
    TW_UINT16 pixelType;
    TW_UINT16 bitDepth;
    const char *mode;
};

const Frame kGray8{TWPT_GRAY, 8, "Gray"};
const Frame kRgb24{TWPT_RGB, 24, "Color"};

// The test backend's configuration and a platform root with the manager installed, made once.
struct Scanner {
    DSMENTRYPROC entry = nullptr;
    std::string error;

    Scanner() {
        const std::string &folder = tvx::sane_testing::use_temporary_test_backend();
        if (folder.empty()) {
            error = "no SANE configuration folder";
            return;
        }
        TvxSetRoot((std::filesystem::path(folder) / "root").c_str());
        HMODULE library = TvxTwainInstall() ? LoadLibraryA("C:\\WINDOWS\\TWAIN_32.DLL") : nullptr;
        entry = entry_of(library);
        if (!entry)
            error = "the installed source manager cannot be loaded";
    }
};

const Scanner &scanner() {
    static Scanner s;
    return s;
}

Settings settings_of(const Frame &frame) {
    Settings settings;
    settings.source = "test:0";
    settings.pixelType = frame.pixelType;
    settings.bitDepth = frame.bitDepth;
    settings.resolution = kDpi;
    return settings;
}

std::vector<std::string> scanimage_options(const Frame &frame) {
    return {"-d",      "test:0", "--mode",       frame.mode,
            "--depth", "8",      "--resolution", std::to_string(kDpi)};
}

std::string scan_file() {
    return tvx::sane_testing::config_folder() + "/bench.pnm";
}

// One acquisition through DSM_Entry and one scanimage run, compared, so that both sides are
// known to make the same image; the image's size in bytes, or 0 with the reason in `state`.
int64_t checked_frame_bytes(benchmark::State &state, const Frame &frame) {
    if (!scanner().error.empty()) {
        state.SkipWithError(scanner().error.c_str());
        return 0;
    }
    Acquisition got = acquire(scanner().entry, settings_of(frame));
    if (!got.error.empty() || got.images.size() != 1) {
        state.SkipWithError(("DSM_Entry: " + got.error).c_str());
        return 0;
    }
    std::string error = tvx::sane_testing::run_scanimage(scanimage_options(frame), scan_file());
    auto pnm = tvx::sane_testing::read_pnm(scan_file());
    if (!error.empty() || !pnm) {
        state.SkipWithError(error.empty() ? "scanimage wrote no PNM file" : error.c_str());
        return 0;
    }
    std::vector<uint8_t> samples = tvx::sane_testing::pnm_samples(got.images[0]);
    if (samples != pnm->data) {
        state.SkipWithError("the two images differ");
        return 0;
    }
    return int64_t(samples.size());
}

void DsmEntry(benchmark::State &state, Frame frame) {
    int64_t bytes = checked_frame_bytes(state, frame);
    if (!bytes)
        return;
    Settings settings = settings_of(frame);
    for (auto _ : state) {
        Acquisition got = acquire(scanner().entry, settings);
        if (!got.error.empty() || got.images.empty()) {
            state.SkipWithError(got.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(got.images[0].pixels.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void Scanimage(benchmark::State &state, Frame frame) {
    int64_t bytes = checked_frame_bytes(state, frame);
    if (!bytes)
        return;
    std::vector<std::string> options = scanimage_options(frame);
    for (auto _ : state) {
        std::string error = tvx::sane_testing::run_scanimage(options, scan_file());
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

} // namespace

BENCHMARK_CAPTURE(DsmEntry, gray8, kGray8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Scanimage, gray8, kGray8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DsmEntry, rgb24, kRgb24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Scanimage, rgb24, kRgb24)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- scanlink's front end beside the platform's own client, for the same frame: the test
// scanner's gray frame at 300 dpi through the manager loaded from the Windows folder. The
// scanlink side is WTwnProtocol::Acquire (each call loads the manager, opens it and the default
// source, negotiates, enables, moves every strip into a raster image that it hands to the host,
// which frees it, and closes and unloads again); the baseline is tvx::twain_client::acquire
// (opens the manager and the source, sets the same mode, depth and resolution, takes the image
// into its rows, closes again). The scanner is configured to start in that mode and resolution,
// so scanlink, which keeps the source's current settings, scans the same frame; one run of each
// is compared before timing.
#include <algorithm>
#include <memory>

#include "twain_protocol.h"

namespace {

RIMAGE *scanlinkImage = nullptr;

DWORD keep_scanlink_image(RIMAGE *image) {
    if (scanlinkImage)
        RIPDestroyImage(scanlinkImage);
    scanlinkImage = image;
    return 0;
}

// The front end with the scanner set up for kGray8 at kDpi; null with the reason in `state`.
std::unique_ptr<WTwnProtocol> scanlink_front_end(benchmark::State &state) {
    if (!scanner().error.empty()) {
        state.SkipWithError(scanner().error.c_str());
        return nullptr;
    }
    if (!tvx::sane_testing::write_test_conf(
            {{"mode", kGray8.mode}, {"depth", "8"}, {"resolution", std::to_string(kDpi)}})) {
        state.SkipWithError("cannot write the test scanner's settings");
        return nullptr;
    }
    WriteProfileStringA("TWAIN", "Default Source", "test:0");
    auto protocol = std::make_unique<WTwnProtocol>("Bench Host", &keep_scanlink_image, nullptr,
                                                   nullptr);
    if (protocol->IsTwainSupportAvailable()) {
        state.SkipWithError("the support check failed");
        return nullptr;
    }
    return protocol;
}

// Whether scanlink's image has the client's rows (8-bit gray, bottom-up and padded in the
// raster image).
bool same_gray_pixels(const RIMAGE *image, const Image &client) {
    LONG w = RIPGetImageWidth(image), h = RIPGetImageHeight(image);
    if (w != client.info.ImageWidth || h != client.info.ImageLength)
        return false;
    size_t stride = (size_t(w) * 8 + 31) / 32 * 4;
    std::vector<uint8_t> rows(stride * size_t(h));
    if (!RIPGetImageData(image, 0, 0, w, h, rows.data()))
        return false;
    for (LONG y = 0; y < h; ++y)
        if (!std::equal(rows.begin() + std::ptrdiff_t(size_t(h - 1 - y) * stride),
                        rows.begin() + std::ptrdiff_t(size_t(h - 1 - y) * stride + size_t(w)),
                        client.pixels.begin() + std::ptrdiff_t(size_t(y) * client.bytesPerRow)))
            return false;
    return true;
}

void ScanlinkAcquire(benchmark::State &state) {
    std::unique_ptr<WTwnProtocol> protocol = scanlink_front_end(state);
    if (!protocol)
        return;
    void *window = nullptr;
    Acquisition client = acquire(scanner().entry, settings_of(kGray8));
    if (protocol->Acquire(&window, 1) || !scanlinkImage || client.images.size() != 1 ||
        !same_gray_pixels(scanlinkImage, client.images[0])) {
        state.SkipWithError("scanlink's image differs from the client's");
        return;
    }
    for (auto _ : state) {
        if (protocol->Acquire(&window, 1)) {
            state.SkipWithError("Acquire failed");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(client.images[0].pixels.size()));
    RIPDestroyImage(scanlinkImage);
    scanlinkImage = nullptr;
}

void ClientAcquire(benchmark::State &state) {
    if (!scanlink_front_end(state))
        return; // the same scanner set-up as the scanlink side
    Settings settings = settings_of(kGray8);
    int64_t bytes = 0;
    for (auto _ : state) {
        Acquisition got = acquire(scanner().entry, settings);
        if (!got.error.empty() || got.images.size() != 1) {
            state.SkipWithError(got.error.c_str());
            break;
        }
        bytes = int64_t(got.images[0].pixels.size());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

} // namespace

BENCHMARK(ScanlinkAcquire)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ClientAcquire)->Unit(benchmark::kMillisecond)->UseRealTime();
