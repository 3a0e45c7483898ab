// A whole acquisition of the SANE test scanner's frame (80 x 100 mm at 300 dpi, 8-bit gray and
// 24-bit colour) three ways; the ratios of ours to each of the others are printed after the
// table. Every side starts from nothing each time: SANE is initialised, test:0 opened, the same
// options set, the frame read to its end, the device closed and SANE left; SANE's configuration
// is read each time, the backend's library stays loaded in this process. Wall-clock time, since
// scanimage works in a process of its own.
// - DsmEntry: the source manager's DSM_Entry, loaded from "C:\WINDOWS\TWAIN_32.DLL" as the
//   suite loads it, driven by the test client: memory transfer negotiated, the image taken
//   strip by strip into one buffer reserved for the whole image.
// - SaneClient: the floor, a plain SANE client in this process that sets the mode, depth and
//   resolution, reads the frame into one buffer reserved for it and closes.
// - Scanimage: the scanimage program with the same options writing a PNM file.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include "bench/bench_ratio.h"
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

// Sets an option by name: a word (integer or fixed-point number) or a string.
bool set_option(SANE_Handle handle, const char *name, double number, const char *text = nullptr) {
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return false;
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *d = sane_get_option_descriptor(handle, i);
        if (!d || !d->name || std::strcmp(d->name, name) != 0)
            continue;
        if (d->type == SANE_TYPE_STRING) {
            std::vector<char> value(size_t(d->size), '\0');
            std::strncpy(value.data(), text ? text : "", value.size() - 1);
            return sane_control_option(handle, i, SANE_ACTION_SET_VALUE, value.data(), nullptr) ==
                   SANE_STATUS_GOOD;
        }
        SANE_Word word = d->type == SANE_TYPE_FIXED ? SANE_FIX(number) : SANE_Word(number);
        return sane_control_option(handle, i, SANE_ACTION_SET_VALUE, &word, nullptr) ==
               SANE_STATUS_GOOD;
    }
    return false;
}

// The floor: SANE initialised, test:0 opened, the options set, one frame read into a buffer
// reserved for it, everything closed. Nothing when a step fails.
std::optional<std::vector<uint8_t>> sane_frame(const Frame &frame) {
    SANE_Int version = 0;
    if (sane_init(&version, nullptr) != SANE_STATUS_GOOD)
        return std::nullopt;
    std::optional<std::vector<uint8_t>> result;
    SANE_Handle handle = nullptr;
    if (sane_open("test:0", &handle) == SANE_STATUS_GOOD) {
        SANE_Parameters p{};
        if (set_option(handle, SANE_NAME_SCAN_MODE, 0, frame.mode) &&
            set_option(handle, SANE_NAME_BIT_DEPTH, 8) &&
            set_option(handle, SANE_NAME_SCAN_RESOLUTION, kDpi) &&
            sane_start(handle) == SANE_STATUS_GOOD &&
            sane_get_parameters(handle, &p) == SANE_STATUS_GOOD && p.lines > 0) {
            std::vector<uint8_t> pixels(size_t(p.bytes_per_line) * size_t(p.lines));
            size_t at = 0;
            SANE_Status status = SANE_STATUS_GOOD;
            while (status == SANE_STATUS_GOOD && at < pixels.size()) {
                SANE_Int n = 0;
                status = sane_read(handle, pixels.data() + at, SANE_Int(pixels.size() - at), &n);
                at += size_t(n);
            }
            if (at == pixels.size())
                result = std::move(pixels);
        }
        sane_cancel(handle);
        sane_close(handle);
    }
    sane_exit();
    return result;
}

// One acquisition through DSM_Entry, one scanimage run and one plain SANE frame, compared, so
// that all sides are known to make the same image; the image's size in bytes, or 0 with the reason
// in `state`.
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
    if (sane_frame(frame) != pnm->data) {
        state.SkipWithError("the plain SANE client's image differs");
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

void SaneClient(benchmark::State &state, Frame frame) {
    int64_t bytes = checked_frame_bytes(state, frame);
    if (!bytes)
        return;
    for (auto _ : state) {
        auto pixels = sane_frame(frame);
        if (!pixels) {
            state.SkipWithError("the plain SANE client failed");
            break;
        }
        benchmark::DoNotOptimize(pixels->data());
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
BENCHMARK_CAPTURE(SaneClient, gray8, kGray8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Scanimage, gray8, kGray8)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DsmEntry, rgb24, kRgb24)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SaneClient, rgb24, kRgb24)->Unit(benchmark::kMillisecond)->UseRealTime();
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
TVX_BENCHMARK_MAIN_WITH_RATIOS({"DsmEntry/gray8", "SaneClient/gray8"},
                               {"DsmEntry/gray8", "Scanimage/gray8"},
                               {"DsmEntry/rgb24", "SaneClient/rgb24"},
                               {"DsmEntry/rgb24", "Scanimage/rgb24"},
                               {"ScanlinkAcquire", "ClientAcquire"})
