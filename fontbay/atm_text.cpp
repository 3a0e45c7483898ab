// The type manager's own drawing of a run (older platform): the run's bytes, its text matrix in
// the type manager's fixed-point form, and the device deltas between the glyph origins.
#include <algorithm>
#include <cmath>
#include <vector>

#include "fontbay/access_slots.h"
#include "fontbay/atm_binding.h"
#include "fontbay/char_metrics.h"
#include "fontbay/native_outline.h"
#include "fontbay/text_output.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxutl/utlstr.h"
#include "win32/kernel32.h"

namespace {

constexpr double kFixedOne = 65536;
constexpr double kDisplacementUnit = 254;
constexpr LONG kDeviceLimit = 16383;
constexpr WORD kShowDraw = 256;

ATMFixed truncated(double v) {
    return ATMFixed(std::clamp(std::trunc(v), -2147483647.0, 2147483647.0));
}

// The text matrix: the access size, its transform and the window-to-viewport ratio (y negated).
ATMFixedMatrix text_matrix(const FMAccessSlot &s) {
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    UTLStretchMatrix(&m, s.requestedSize, s.requestedSize, 0, 0);
    UTLTransformMatrix(&m, &s.callerMatrix);
    double sx = s.windowExt.x ? double(s.viewportExt.x) / s.windowExt.x : 1;
    double sy = s.windowExt.y ? double(s.viewportExt.y) / s.windowExt.y : 1;
    UTLStretchMatrix(&m, sx, -sy, 0, 0);
    return {truncated(m.m11 * kFixedOne),        -truncated(m.m12 * kFixedOne),
            truncated(m.m21 * kFixedOne),        -truncated(m.m22 * kFixedOne),
            truncated(m.dx / kDisplacementUnit), truncated(m.dy / kDisplacementUnit)};
}

// A code's bytes: on a Far East Windows a double-byte character of the font's code page as two
// bytes, high byte first; elsewhere its low byte.
int code_bytes(WORD code, UINT codePage, char out[2]) {
    if (I18NIsFarEastWindows() && code > 0xFF) {
        char lead = char(code >> 8);
        WCHAR wide = 0;
        char pair[2] = {lead, char(code & 0xFF)};
        if (MultiByteToWideChar(codePage, 0, pair, 2, &wide, 1) == 1) {
            out[0] = pair[0];
            out[1] = pair[1];
            return 2;
        }
    }
    out[0] = char(code & 0xFF);
    return 1;
}

ATMFixed device_fixed(LONG v) {
    return ATMFixed(std::clamp<LONG>(v, -kDeviceLimit - 1, kDeviceLimit) * 65536);
}

} // namespace

int FMDrawTextAtm(int slot, int count, const WORD *codes, const POINT *positions, COLORREF colour) {
    if (count <= 0)
        return 1; // nothing to show; the start below is the first glyph's position
    const FMAccessSlot &s = FMSlotAt(slot);
    HDC dc = s.dc->hdc;
    UINT codePage = fontbay::FMCodePageOfCharset(s.textMetrics.tmCharSet);
    std::vector<char> bytes;
    std::vector<ATMFixedPoint> deltas;
    std::vector<POINT> device(positions, positions + count);
    double ox = s.superSubVector.x * s.scale, oy = s.superSubVector.y * s.scale;
    for (POINT &p : device) {
        p.x += LONG(std::lround(s.fontMatrix.m11 * ox + s.fontMatrix.m21 * oy));
        p.y += LONG(std::lround(s.fontMatrix.m12 * ox + s.fontMatrix.m22 * oy));
    }
    if (!LPtoDP(dc, device.data(), count))
        return 0;
    ATMFixedPoint previous{device_fixed(device[0].x), device_fixed(device[0].y)};
    for (int i = 0; i < count; ++i) {
        char b[2];
        int n = code_bytes(codes[i], codePage, b);
        ATMFixedPoint at{device_fixed(device[size_t(i)].x), device_fixed(device[size_t(i)].y)};
        bytes.insert(bytes.end(), b, b + n);
        deltas.push_back({at.x - previous.x, at.y - previous.y});
        if (n == 2)
            deltas.push_back({0, 0});
        previous = at;
    }
    POINT start{device[0].x, device[0].y};
    DPtoLP(dc, &start, 1);
    ATMFixedMatrix matrix = text_matrix(s);
    COLORREF old = SetTextColor(dc, colour);
    RECT box{};
    ATMFixedPoint next{};
    int status = AtmShowText(dc, start.x, start.y, bytes.data(), int(bytes.size()), deltas.data(),
                             &matrix, kShowDraw, &box, &next, 0, ATM_NOERR);
    SetTextColor(dc, old);
    return status == ATM_NOERR ? 1 : 0;
}
