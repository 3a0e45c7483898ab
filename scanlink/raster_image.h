// WTwnRImage: the image target that builds an ovxrip raster image from the TWAIN image
// information and the memory-transfer strips, and hands it to the host.
#pragma once

#include <cstdint>

#include "image_target.h"
#include "ovxrip/rimage.h"

class WTwnRImage : public WTwnImage {
public:
    // `owner`: the front end whose host callbacks receive the images.
    explicit WTwnRImage(const void *owner = nullptr) : owner_(owner) {}
    ~WTwnRImage() override;
    WTwnRImage(const WTwnRImage &) = delete;
    WTwnRImage &operator=(const WTwnRImage &) = delete;

    // Creates the image: 25 for a pixel type and depth without an image kind or an empty size,
    // 1 when the rendering library cannot make it.
    int CreateImage() override;
    // Destroys an image the host has not taken.
    int DestroyImage() override;
    // Checks the strip against the image and its buffer (27 when it does not fit), then writes
    // each row, bottom-up, with red and blue exchanged for RGB.
    int AddStrip(TW_UINT8 *data, const TW_IMAGEMEMXFER &strip) override;
    // The host's code from TwnDeliverImageProc; on 0 the image is the host's and is forgotten.
    DWORD DeliverImage() override;
    bool IsPixelTypeSupported(TW_UINT16 type) override;
    int GetBitDepths(TW_UINT16 type, TW_UINT16 depths[kMaxBitDepths]) override;
    void SetPixelFlavor(TW_UINT16 flavor) override;
    // Replaces the image's palette by the first NumColors (at most 256) entries.
    int SetPalette(const TW_PALETTE8 &palette) override;
    void SetImageInfo(const TW_IMAGEINFO &info) override;
    DWORD GetBytesPerRow() override;
    // The image's bytes plus 512 KB, at most 0xFFFFFFFF.
    DWORD GetRequiredMemory() override;
    LONG GetRows() override;
    TW_INT16 GetPixelType() override;

    // The image being assembled (null before CreateImage and after the host took it).
    RIMAGE *Image() const { return rip_; }
    bool HandedOver() const { return handedOver_; }

private:
    const void *owner_;
    TW_UINT16 flavor_ = 0;
    float xResolution_ = 0;
    float yResolution_ = 0;
    LONG width_ = 0;
    LONG height_ = 0;
    TW_INT16 pixelType_ = 0;
    TW_INT16 samplesPerPixel_ = 0;
    TW_INT16 bitsPerSample_[4] = {};
    TW_INT16 bitsPerPixel_ = 0;
    uint64_t bytesPerRow_ = 0;
    uint64_t imageBytes_ = 0;
    RIMAGE *rip_ = nullptr;
    bool handedOver_ = false;
};
