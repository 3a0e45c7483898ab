// Feeds fuzzed TWAIN data to scanlink as a data source would hand it over: capability
// containers (read, copied out and adopted by the capability wrapper) and memory-transfer
// strips with their image information and palette (assembled into a raster image).
// Input: byte 0 even = a container (a kind pick, then the container's bytes), odd = an image
// (two FIX32 resolutions, width and height as int16, samples and bits as int8, pixel type,
// flags, then strips of six uint32 fields, a uint16 length and the strip's bytes). The seeds in
// fuzz/corpus/fuzz_twain were written by hand in that layout.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "capability.h"
#include "containers.h"
#include "host_callbacks.h"
#include "raster_image.h"
#include "result_codes.h"

namespace {

class Input {
public:
    Input(const uint8_t *data, size_t size) : data_(data), size_(size) {}
    template <typename T> T take() {
        T v{};
        size_t n = std::min(sizeof v, size_ - pos_);
        std::memcpy(&v, data_ + pos_, n);
        pos_ += n;
        return v;
    }
    std::vector<uint8_t> bytes(size_t n) {
        n = std::min(n, size_ - pos_);
        std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return out;
    }
    std::vector<uint8_t> rest() { return bytes(size_ - pos_); }
    bool empty() const { return pos_ >= size_; }

private:
    const uint8_t *data_;
    size_t size_, pos_ = 0;
};

// A source whose MSG_GET answers with the fuzzed container in a block of exactly its size.
class FuzzedSource : public WTwnSourceLink {
public:
    TW_UINT16 conType = TWON_ONEVALUE;
    std::vector<uint8_t> container;
    TW_UINT16 setRc = TWRC_CHECKSTATUS;

    TW_UINT16 SendToSource(TW_UINT32, TW_UINT16 data, TW_UINT16 message,
                           TW_MEMREF pointer) override {
        if (data == DAT_STATUS) {
            static_cast<TW_STATUS *>(pointer)->ConditionCode = TWCC_BADVALUE;
            return TWRC_SUCCESS;
        }
        auto *cap = static_cast<TW_CAPABILITY *>(pointer);
        if (message == MSG_SET)
            return setRc;
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, container.size());
        if (!block)
            return TWRC_FAILURE;
        if (!container.empty()) {
            std::memcpy(GlobalLock(block), container.data(), container.size());
            GlobalUnlock(block);
        }
        cap->ConType = conType;
        cap->hContainer = block;
        return TWRC_SUCCESS;
    }
};

void read_items(const tvx::GlobalBlock &block) {
    tvx::LockedBlock view(block.get());
    auto *e = view.as<TW_ENUMERATION>();
    TW_UINT32 count = e->NumItems; // a packed field: read by value
    TW_UINT32 n = std::min<TW_UINT32>(count, 64);
    for (TW_UINT32 i = 0; i < n; ++i)
        (void)twn::NumericItem(e->ItemType, twn::Items(e), i);
}

void fuzz_container(Input &in) {
    static const TW_UINT16 kinds[] = {TWON_ARRAY, TWON_ENUMERATION, TWON_ONEVALUE,
                                      TWON_RANGE, TWON_DONTCARE16,  0};
    FuzzedSource source;
    uint8_t pick = in.take<uint8_t>();
    source.conType = pick < 6 ? kinds[pick] : in.take<TW_UINT16>();
    source.setRc = (pick & 0x80) ? TWRC_FAILURE : TWRC_CHECKSTATUS;
    source.container = in.rest();

    WTwnCapability cap(source, ICAP_PIXELTYPE);
    if (cap.Get() == twn::kSuccess) {
        tvx::GlobalBlock out;
        cap.GetOneValue(out);
        if (cap.GetEnumeration(out) == twn::kSuccess)
            read_items(out);
    }
    cap.SetOneValue(TW_ONEVALUE{TWTY_UINT16, TWPT_RGB});
    if (cap.Set() == twn::kSuccess && cap.ConType() == TWON_ENUMERATION) {
        tvx::GlobalBlock out;
        if (cap.GetEnumeration(out) == twn::kSuccess)
            read_items(out);
    }
}

DWORD take_image(RIMAGE *image) {
    RIPDestroyImage(image);
    return 0;
}

DWORD refuse_image(RIMAGE *) {
    return 7;
}

// Image sizes stay small enough for the fuzzer's memory limit; signs and zero stay in play.
TW_INT32 bounded(TW_INT16 v) {
    return v > 600 || v < -600 ? v % 600 : v;
}

void fuzz_strips(Input &in) {
    TW_IMAGEINFO info{};
    info.XResolution = in.take<TW_FIX32>();
    info.YResolution = in.take<TW_FIX32>();
    info.ImageWidth = bounded(in.take<TW_INT16>());
    info.ImageLength = bounded(in.take<TW_INT16>());
    info.SamplesPerPixel = in.take<TW_INT8>();
    info.BitsPerPixel = in.take<TW_INT8>();
    info.PixelType = in.take<uint8_t>() % 7;
    uint8_t flags = in.take<uint8_t>();

    twn::SetHostCallbacks(nullptr, {(flags & 1) ? &take_image : &refuse_image, nullptr, nullptr});
    WTwnRImage image;
    image.SetImageInfo(info);
    image.SetPixelFlavor(flags >> 1 & 1);
    (void)image.GetRequiredMemory();
    if (image.CreateImage() != twn::kSuccess)
        return;
    for (int strips = 0; strips < 8 && !in.empty(); ++strips) {
        TW_IMAGEMEMXFER strip{};
        strip.BytesPerRow = in.take<TW_UINT32>();
        strip.Columns = in.take<TW_UINT32>();
        strip.Rows = in.take<TW_UINT32>();
        strip.XOffset = in.take<TW_UINT32>();
        strip.YOffset = in.take<TW_UINT32>();
        strip.BytesWritten = in.take<TW_UINT32>();
        std::vector<uint8_t> buffer = in.bytes(in.take<uint16_t>());
        // The session's own buffer length, never more than the buffer.
        strip.Memory =
            TW_MEMORY{TWMF_APPOWNS | TWMF_POINTER, TW_UINT32(buffer.size()), buffer.data()};
        image.AddStrip(buffer.empty() ? nullptr : buffer.data(), strip);
    }
    TW_PALETTE8 palette{};
    palette.NumColors = TW_UINT16(flags) << 2;
    for (auto &c : palette.Colors)
        c = TW_ELEMENT8{0, uint8_t(flags), uint8_t(flags * 3), uint8_t(flags * 7)};
    image.SetPalette(palette);
    image.DeliverImage();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    Input in(data + 1, size - 1);
    if (data[0] & 1)
        fuzz_strips(in);
    else
        fuzz_container(in);
    return 0;
}
