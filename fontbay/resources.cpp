// The font manager's resources: the message texts, the two list bitmaps (the icon strip and the
// separator bar), and the PANOSE matcher's texts, built-in database and settings defaults.
#include <vector>

#include "fontbay/panose/builtin_database.h"
#include "fontbay/panose/engine_resources.h"
#include "tvxplat/resources.h"

namespace {

const TvxStringResource kStrings[] = {
    {6976, " (PANOSE default)"},
    {6977, " (Tavix default)"},
    {6978, "Temp"},
    {6979, "Perm"},
    {6984, "Blank font name"},
    {6985, "Font names may not be left blank."},
    {6986, "Exception conflict"},
    {6987, "A matching exception already exists for this font."},
    {6988, "Duplicate Macintosh name"},
    {6989, "An alternate spelling rule for this Macintosh font name already exists."},
    {6990, "Duplicate Windows name"},
    {6991, "An alternate spelling rule for this Windows font name already exists."},
    {6992, "Memory allocation failure"},
    {6993, "An error occurred allocating memory."},
    {6994, "List full"},
    {6995, "No more entries can be added to the required list."},
    {28672, "Font Manager"},
    {28673, "No fonts were found.  This application may not have been properly installed."},
    {28674, "No fonts were found.  This application may not have been properly installed."},
    {28677, "(Not Found) "},
};

// The list bitmaps, 24-bit bottom-up device-independent bitmaps made once: resource 1 is the
// strip of 20 x 12 icon cells (x 0 GDI "T", 20 Type 1 "a", 40 device "D"; the same 60 further
// right in grey for fonts not installed for good), resource 2 the 241 x 6 separator bar.
constexpr int kCellWidth = 20, kCellHeight = 12, kStripWidth = 120, kStripHeight = 24;
constexpr int kBarWidth = 241, kBarHeight = 6;

// 8 x 8 marks, one byte a row, the high bit leftmost.
constexpr unsigned char kMarks[3][8] = {
    {0xFE, 0x92, 0x10, 0x10, 0x10, 0x10, 0x38, 0x00}, // T
    {0x00, 0x3C, 0x02, 0x3E, 0x42, 0x46, 0x3A, 0x00}, // a
    {0xF8, 0x44, 0x42, 0x42, 0x42, 0x44, 0xF8, 0x00}, // D
};
constexpr unsigned kMarkColours[2][3] = {{0x00007F, 0x7F0000, 0x007F00}, // installed
                                         {0x808080, 0x808080, 0x808080}};
constexpr unsigned kPaper = 0xFFFFFF, kBarColour = 0x808080;

std::vector<unsigned char> dib_of(int width, int height, unsigned (*pixel)(int x, int y)) {
    const int stride = (width * 3 + 3) / 4 * 4;
    std::vector<unsigned char> dib(40 + size_t(stride) * size_t(height), 0);
    auto put32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            dib[at + size_t(i)] = (unsigned char)(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, unsigned(width));
    put32(8, unsigned(height));
    put32(12, 1 | 24u << 16); // planes, bits per pixel
    for (int y = 0; y < height; ++y) {
        unsigned char *row = dib.data() + 40 + size_t(height - 1 - y) * size_t(stride);
        for (int x = 0; x < width; ++x) {
            unsigned c = pixel(x, y);
            row[3 * x] = (unsigned char)c; // blue, green, red
            row[3 * x + 1] = (unsigned char)(c >> 8);
            row[3 * x + 2] = (unsigned char)(c >> 16);
        }
    }
    return dib;
}

unsigned strip_pixel(int x, int y) {
    int cell = x / kCellWidth, mx = x % kCellWidth - 6, my = y % kCellHeight - 2;
    if (y >= kCellHeight || mx < 0 || mx >= 8 || my < 0 || my >= 8)
        return kPaper;
    int kind = cell % 3, temporary = cell / 3;
    return (kMarks[kind][my] & (0x80 >> mx)) ? kMarkColours[temporary][kind] : kPaper;
}
unsigned bar_pixel(int, int y) {
    return y >= 2 && y <= 3 ? kBarColour : kPaper;
}

const std::vector<unsigned char> kIconStrip = dib_of(kStripWidth, kStripHeight, strip_pixel);
const std::vector<unsigned char> kSeparatorBar = dib_of(kBarWidth, kBarHeight, bar_pixel);

// The PANOSE preferences of a fresh settings file: allow matching, show the results (u32 each)
// and the tolerance (u16).
const unsigned char kPanosePreferenceDefaults[] = {1, 0, 0, 0, 1, 0, 0, 0, 30, 0};
// Its default matching exceptions, four strings each; the empty string ends them.
const unsigned char kPanoseDefaultExceptions[] = {0};

const TvxBlobResource kBlobs[] = {
    {{2, nullptr}, {1, nullptr}, kIconStrip.data(), kIconStrip.size()},
    {{2, nullptr}, {2, nullptr}, kSeparatorBar.data(), kSeparatorBar.size()},
    PanoseBuiltinDatabaseResource(),
    {{kPanoseRcDataType, nullptr},
     {kPanoseRcPreferenceDefaults, nullptr},
     kPanosePreferenceDefaults,
     sizeof kPanosePreferenceDefaults},
    {{kPanoseRcDataType, nullptr},
     {kPanoseRcDefaultExceptions, nullptr},
     kPanoseDefaultExceptions,
     sizeof kPanoseDefaultExceptions},
};

const TvxModuleResources kTables = {kStrings, sizeof kStrings / sizeof kStrings[0],
                                    kBlobs,   sizeof kBlobs / sizeof kBlobs[0],
                                    nullptr,  0};

} // namespace

TVX_MODULE_RESOURCES(kTables)
