// ATMBBoxBaseXYShowTextA: a run of Type 1 glyphs taken through the type manager's own outlines,
// placed at their origins in device space and filled as one path through GDI in the DC's text
// colour, or only measured.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "atm/atm.h"
#include "type_manager.h"

namespace {

// The path of a run in device pixels: each glyph's contours at its origin.
struct RunPath {
    struct Step {
        char kind; // 'M' move, 'L' line, 'C' curve (three points), 'Z' close
        POINT points[3];
    };
    std::vector<Step> steps;
    double originX = 0, originY = 0;
    RECT box = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

    POINT place(const ATMFixedPoint *p) {
        POINT q = {LONG(std::lround(originX + p->x / 65536.0)),
                   LONG(std::lround(originY + p->y / 65536.0))};
        box.left = std::min(box.left, q.x);
        box.top = std::min(box.top, q.y);
        box.right = std::max(box.right, q.x);
        box.bottom = std::max(box.bottom, q.y);
        return q;
    }
    bool empty() const { return box.left > box.right; }

    static RunPath &of(LPVOID data) { return *static_cast<RunPath *>(data); }
    static BOOL WINAPI move_to(const ATMFixedPoint *p, LPVOID data) {
        RunPath &run = of(data);
        run.steps.push_back({'M', {run.place(p)}});
        return TRUE;
    }
    static BOOL WINAPI line_to(const ATMFixedPoint *p, LPVOID data) {
        RunPath &run = of(data);
        run.steps.push_back({'L', {run.place(p)}});
        return TRUE;
    }
    static BOOL WINAPI curve_to(const ATMFixedPoint *c1, const ATMFixedPoint *c2,
                                const ATMFixedPoint *end, LPVOID data) {
        RunPath &run = of(data);
        run.steps.push_back({'C', {run.place(c1), run.place(c2), run.place(end)}});
        return TRUE;
    }
    static BOOL WINAPI close_path(LPVOID data) {
        of(data).steps.push_back({'Z', {}});
        return TRUE;
    }
};

// The device advance of a byte under the matrix: its logical width through the mapping mode,
// then the matrix's linear part.
void advance_of(HDC dc, char byte, const ATMFixedMatrix *m, double &dx, double &dy) {
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, &byte, 1, &extent);
    POINT ends[2] = {{0, 0}, {extent.cx, 0}};
    LPtoDP(dc, ends, 2);
    double width = std::fabs(double(ends[1].x - ends[0].x));
    dx = m ? width * m->a / 65536.0 : width;
    dy = m ? width * m->b / 65536.0 : 0;
}

// Fills the run's path in device space with a brush of the DC's text colour.
void fill_run(HDC dc, const RunPath &run) {
    int saved = SaveDC(dc);
    SetMapMode(dc, MM_TEXT);
    SetGraphicsMode(dc, GM_ADVANCED);
    XFORM identity = {1, 0, 0, 1, 0, 0};
    SetWorldTransform(dc, &identity);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    HBRUSH brush = CreateSolidBrush(GetTextColor(dc));
    SelectObject(dc, brush);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SetPolyFillMode(dc, WINDING);
    BeginPath(dc);
    for (const RunPath::Step &step : run.steps) {
        switch (step.kind) {
        case 'M':
            MoveToEx(dc, step.points[0].x, step.points[0].y, nullptr);
            break;
        case 'L':
            LineTo(dc, step.points[0].x, step.points[0].y);
            break;
        case 'C':
            PolyBezierTo(dc, step.points, 3);
            break;
        default:
            CloseFigure(dc);
            break;
        }
    }
    EndPath(dc);
    FillPath(dc);
    RestoreDC(dc, saved);
    DeleteObject(brush);
}

} // namespace

extern "C" {

TVX_EXPORT int WINAPI ATMBBoxBaseXYShowTextA(HDC dc, int x, int y, LPCSTR text, int count,
                                             const ATMFixedPoint *deltas,
                                             const ATMFixedMatrix *matrix, WORD flags, RECT *box,
                                             ATMFixedPoint *next) {
    if (!tvx::atm::installed())
        return ATM_NOTUP;
    if (!dc || count < 0 || (count > 0 && !text))
        return ATM_BADPARAMETER;
    RunPath run;
    POINT start = {x, y};
    LPtoDP(dc, &start, 1);
    run.originX = start.x;
    run.originY = start.y;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && deltas) {
            run.originX += deltas[i].x / 65536.0;
            run.originY += deltas[i].y / 65536.0;
        }
        int result = ATMGetOutlineA(dc, BYTE(text[i]), matrix, RunPath::move_to, RunPath::line_to,
                                    RunPath::curve_to, RunPath::close_path, &run);
        if (result != ATM_NOERR)
            return result;
        if (!deltas) {
            double dx = 0, dy = 0;
            advance_of(dc, text[i], matrix, dx, dy);
            run.originX += dx;
            run.originY += dy;
        }
    }
    if (box)
        *box = run.empty() ? RECT{0, 0, 0, 0} : run.box;
    if (next)
        *next = {ATMFixed(std::lround(run.originX * 65536.0)),
                 ATMFixed(std::lround(run.originY * 65536.0))};
    if ((flags & ATM_SHOW_DRAW) && !(flags & ATM_SHOW_BBOX) && !run.empty())
        fill_run(dc, run);
    return ATM_NOERR;
}

} // extern "C"
