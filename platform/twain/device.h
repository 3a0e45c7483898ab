// What a data source must do for the session that serves it: its own capabilities, the layout
// and rows of each image, and, for the scripted source, the ways it departs from the rules.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "capability.h"
#include "twain/twain.h"

namespace tvx::twain {

// One image as the source delivers it: rows top to bottom, `bytesPerRow` bytes each, with the
// darkest value 0 (TWPF_CHOCOLATE); 16-bit samples in the machine's byte order.
struct ImageLayout {
    TW_INT32 width = 0;
    TW_INT32 length = 0;
    TW_UINT16 pixelType = TWPT_GRAY;
    TW_INT16 samplesPerPixel = 1;
    TW_INT16 bitsPerSample = 8;
    TW_INT16 bitsPerPixel = 8;
    double xResolution = 0; // dots per inch
    double yResolution = 0;
    TW_UINT32 bytesPerRow = 0;
};

// The result of starting an image: its layout, or the condition code of the failure (with
// `noDocuments` when the source simply has no further image).
struct ImageStart {
    std::optional<ImageLayout> layout;
    TW_UINT16 condition = TWCC_SUCCESS;
    bool noDocuments = false;
};

// The result of reading rows: how many whole rows came, whether the image ended, and a failure
// (a condition code, or the user's cancel) that stopped it.
struct RowRead {
    TW_UINT32 rows = 0;
    bool end = false;
    bool cancelled = false;
    TW_UINT16 condition = TWCC_SUCCESS;
};

// How a source departs from what the session would answer (the scripted source's lies and
// event script); an ordinary source keeps the defaults.
struct Quirks {
    std::optional<TW_INT32> imageWidth, imageLength;
    std::optional<TW_INT16> bitsPerPixel;
    std::optional<TW_UINT32> minBufSize, maxBufSize, preferred;
    std::optional<TW_UINT32> stripRows, stripBytesPerRow;
    std::optional<TW_INT16> pendingCount; // MSG_ENDXFER always leaves this many pending
    bool postTransferReady = true;
    bool postCloseRequest = true;
    TW_UINT32 cancelAtStrip = 0; // 1-based strip of each image that answers TWRC_CANCEL
};

// A scan area in inches.
struct Area {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// The unit of lengths and resolutions (ICAP_UNITS) at the moment of asking.
using UnitsOf = std::function<TW_UINT16()>;

class Device {
public:
    virtual ~Device() = default;

    // Adds the capabilities that depend on the device: ICAP_PIXELTYPE, ICAP_BITDEPTH,
    // ICAP_XRESOLUTION, ICAP_YRESOLUTION and ICAP_FRAMES.
    virtual void add_capabilities(CapabilityTable &table, const UnitsOf &units) = 0;
    // The next image's layout as the present settings would make it.
    virtual ImageLayout estimate() = 0;
    // Starts the next image.
    virtual ImageStart start_image() = 0;
    // Reads up to `rows` rows of the started image into `out` (rows × bytesPerRow bytes).
    virtual RowRead read_rows(uint8_t *out, TW_UINT32 rows) = 0;
    // Ends the started image, read to its end or abandoned.
    virtual void end_image() = 0;
    // The palette of a TWPT_PALETTE image; none for other kinds.
    virtual std::optional<TW_PALETTE8> palette() const { return std::nullopt; }
    // Images one enable offers when the application takes as many as there are.
    virtual int images_per_enable() const { return 1; }
    virtual const Quirks &quirks() const {
        static const Quirks none;
        return none;
    }
};

// ICAP_XRESOLUTION or ICAP_YRESOLUTION over a model in dots per inch, answered per ICAP_UNITS.
std::unique_ptr<Capability> make_resolution(TW_UINT16 id, NumberModel dotsPerInch, UnitsOf units);

// ICAP_FRAMES over an area in inches, answered in ICAP_UNITS (pixels at the given resolutions).
struct AreaModel {
    std::function<Area()> current;
    std::function<Area()> powerOn;
    std::function<std::optional<Area>(const Area &)> apply; // the area taken; none: refused
};
std::unique_ptr<Capability> make_area(AreaModel inches, UnitsOf units,
                                      std::function<double()> xDotsPerInch,
                                      std::function<double()> yDotsPerInch);

// Bytes of a row of `width` pixels of `bitsPerPixel` bits, unpadded.
inline TW_UINT32 row_bytes(TW_INT32 width, TW_INT32 bitsPerPixel) {
    return TW_UINT32((uint64_t(width) * uint64_t(bitsPerPixel) + 7) / 8);
}

} // namespace tvx::twain
