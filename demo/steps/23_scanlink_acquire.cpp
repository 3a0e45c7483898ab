// scanlink: one colour frame of the SANE test scanner acquired through the front end the hosts
// drive (support check, source manager loaded from the Windows folder, the whole conversation)
// and handed to this host as a raster image, saved as a PNG. Runs after the twain step, which
// pointed SANE at the demo's configuration and installed the manager (steps run in name order).
#include <cstdio>
#include <string>
#include <vector>

#include "demo_step.h"
#include "png_file.h"
#include "tvxplat/sane_testing.h"
#include "twain_protocol.h"
#include "win32/kernel32.h"

namespace {

std::vector<RIMAGE *> received;

DWORD take_image(RIMAGE *image) {
    received.push_back(image);
    return 0;
}

DWORD memory_left() {
    return 0xFFFFFFFF;
}

// The image's rows top down as R, G, B triples (its own rows are bottom-up, B, G, R, padded).
std::vector<uint8_t> rgb_rows(const RIMAGE *image) {
    LONG w = RIPGetImageWidth(image), h = RIPGetImageHeight(image);
    size_t stride = (size_t(w) * 24 + 31) / 32 * 4;
    std::vector<uint8_t> rows(stride * size_t(h)), rgb;
    if (!RIPGetImageData(image, 0, 0, w, h, rows.data()))
        return rgb;
    rgb.reserve(size_t(w) * size_t(h) * 3);
    for (LONG y = h - 1; y >= 0; --y)
        for (LONG x = 0; x < w; ++x) {
            const uint8_t *p = rows.data() + size_t(y) * stride + size_t(x) * 3;
            rgb.insert(rgb.end(), {p[2], p[1], p[0]});
        }
    return rgb;
}

bool acquire_through_scanlink(const demo::Context &context) {
    // The scanner starts in colour at 100 dpi; scanlink keeps the source's current settings.
    if (!tvx::sane_testing::write_test_conf({{"mode", "Color"}, {"resolution", "100"}})) {
        std::printf("   cannot write the test scanner's settings\n");
        return false;
    }
    WriteProfileStringA("TWAIN", "Default Source", "test:0");
    WTwnProtocol protocol("Demo Host", &take_image, nullptr, &memory_left);
    int support = protocol.IsTwainSupportAvailable();
    void *window = nullptr;
    int code = support ? support : protocol.Acquire(&window, 1);
    tvx::sane_testing::write_test_conf(); // back to the shipped settings for later steps
    std::printf("   IsTwainSupportAvailable: %d, Acquire: %d, images: %zu\n", support, code,
                received.size());
    if (code || received.size() != 1 || RIPGetBitsPerPixel(received[0]) != 24) {
        for (RIMAGE *image : received)
            RIPDestroyImage(image);
        received.clear();
        return false;
    }
    RIMAGE *image = received[0];
    received.clear();
    std::vector<uint8_t> rgb = rgb_rows(image);
    std::string file = context.out + "/scanlink_test_scanner.png";
    int w = int(RIPGetImageWidth(image)), h = int(RIPGetImageHeight(image));
    bool saved = !rgb.empty() && demo::write_rgb_png(file, w, h, rgb.data());
    RIPDestroyImage(image); // the host's image
    std::printf("   test:0 through scanlink: %d x %d RGB -> %s\n", w, h,
                saved ? file.c_str() : "(not saved)");
    return saved;
}

} // namespace

TVX_DEMO_STEP("twain: then scanlink takes a frame of the test scanner through its front end",
              acquire_through_scanlink)
