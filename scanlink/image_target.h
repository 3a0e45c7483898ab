// WTwnImage: the target that an acquisition session writes every image into, strip by strip.
#pragma once

#include "twain/twain.h"

class WTwnImage {
public:
    // Most bit depths any pixel type has (GetBitDepths).
    static constexpr int kMaxBitDepths = 2;

    virtual ~WTwnImage() = default;
    // Makes a new empty image for the last image information (replacing the previous one
    // unless the host took it).
    virtual int CreateImage() = 0;
    virtual int DestroyImage() = 0;
    // Writes the rows of one memory-transfer strip. `strip.Memory.Length` is the size of the
    // buffer at `data`, which the session sets for its own buffer.
    virtual int AddStrip(TW_UINT8 *data, const TW_IMAGEMEMXFER &strip) = 0;
    // Hands the image to the host; the host's code (0 when it took the image).
    virtual DWORD DeliverImage() = 0;
    virtual bool IsPixelTypeSupported(TW_UINT16 type) = 0;
    // Fills the supported bits per pixel of a pixel type and returns their count.
    virtual int GetBitDepths(TW_UINT16 type, TW_UINT16 depths[kMaxBitDepths]) = 0;
    virtual void SetPixelFlavor(TW_UINT16 flavor) = 0;
    virtual int SetPalette(const TW_PALETTE8 &palette) = 0;
    virtual void SetImageInfo(const TW_IMAGEINFO &info) = 0;
    virtual DWORD GetBytesPerRow() = 0;
    // Bytes the host must be able to take for the image to come.
    virtual DWORD GetRequiredMemory() = 0;
    virtual LONG GetRows() = 0;
    virtual TW_INT16 GetPixelType() = 0;
};
