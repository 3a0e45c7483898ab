// The script of the scripted source: an ini file that says what the source is, what images it
// gives, where it lies and which triplets fail.
//
//   [Source]   ProductName, Manufacturer, ProductFamily
//   [Image]    PixelTypes (offered, in order: TWPT_ names or numbers), PixelType (current at
//              open), DefaultPixelType, BitsPerSample (1, 2, 4, 8 or 16; black and white is
//              always 1), Width, Height (pixels), Resolution (dots per inch), Images (per enable)
//   [Lies]     ImageWidth, ImageLength, BitsPerPixel (what DAT_IMAGEINFO says), MinBufSize,
//              MaxBufSize, Preferred (what DAT_SETUPMEMXFER says), StripRows, StripBytesPerRow
//              (what every strip says it holds), PendingCount (what every MSG_ENDXFER says is
//              still pending: the count never falls and the next image is always ready)
//   [Events]   XferReady, CloseRequest (Yes or No: whether those events are posted)
//   [Faults]   CancelAtStrip (that strip of each image answers TWRC_CANCEL), and any number of
//              Fail lines: "DG/DAT/MSG[/CAP], TWRC[, TWCC[, N or N+]]" (the Nth matching call,
//              or the Nth and later ones; every call without N)
//
// Byte b of row r of the n-th image (from 0) is (b + 3r + 17n) mod 256; entry i of the palette
// of a TWPT_PALETTE image is (i, 255 - i, 3i mod 256).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "device.h"
#include "twain/twain.h"

namespace tvx::twain {

struct FaultRule {
    TW_UINT32 group = 0;
    TW_UINT16 data = 0;
    TW_UINT16 message = 0;
    std::optional<TW_UINT16> capability;
    TW_UINT16 rc = TWRC_FAILURE;
    TW_UINT16 cc = TWCC_BUMMER;
    uint32_t nth = 0; // 0: every matching call
    bool onward = false;
};

struct Script {
    std::string productName = "Scripted Source";
    std::string manufacturer = "Tavix";
    std::string productFamily = "Scripted";
    std::vector<int64_t> pixelTypes = {TWPT_RGB};
    int64_t pixelType = TWPT_RGB;
    int64_t defaultPixelType = TWPT_RGB;
    int bitsPerSample = 8;
    TW_INT32 width = 64;
    TW_INT32 length = 48;
    double resolution = 300;
    int images = 1;
    Quirks quirks;
    std::vector<FaultRule> faults;
};

struct LoadedScript {
    std::optional<Script> script; // none when the file is missing or wrong
    std::string productName;      // the source's name even then, so that it can be listed
    std::string error;            // what is wrong: "<file>: [section] key: reason"
};

// Reads a script (a Windows or native path).
LoadedScript load_script(const std::string &path);

// Samples per pixel of a pixel type.
int samples_per_pixel(int64_t pixelType);

} // namespace tvx::twain
