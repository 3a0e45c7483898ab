// Device contexts: the display and memory DCs, their capabilities and default state, the save
// stack, objects and selection, mapping modes, world transforms and point conversion, and the
// system parameters and platform switch the font code reads.
#include <cmath>
#include <cstring>
#include <vector>

#include "gdi_test_support.h"
#include "tvxplat/platform_version.h"

using namespace gdi_test;

namespace {

// Drives the DC functions from outside: a test makes DCs and objects with public calls, changes
// them and reads the outcome back with other public calls. The table of makers runs the same
// checks over the ways of getting a DC, while the later tests work on one or two DCs step by step.
// Objects are shared between DCs and their saved states, so several tests use DeleteObject as a
// probe: it succeeds only once nothing holds the object. Order matters inside a test, since
// graphics mode, mapping mode, extents and transform each decide what the next call accepts.
class DcTest : public tvx::testing::PlatformTest {};

// One way of getting a DC: the name goes into failure messages, and the type is what GetObjectType
// has to report for the result.
struct DcMaker {
    const char *name;
    HDC (*make)();
    DWORD type;
};

// The lambdas capture nothing, so they convert to the plain function pointer in DcMaker. The
// device name appears in both cases, "DISPLAY" and "display", and both have to work.
const DcMaker kMakers[] = {
    {"GetDC(NULL)", [] { return GetDC(nullptr); }, OBJ_DC},
    {"GetDC(desktop)", [] { return GetDC(GetDesktopWindow()); }, OBJ_DC},
    {"CreateICA", [] { return CreateICA("DISPLAY", nullptr, nullptr, nullptr); }, OBJ_DC},
    {"CreateDCA", [] { return CreateDCA("display", nullptr, nullptr, nullptr); }, OBJ_DC},
    {"CreateCompatibleDC(NULL)", [] { return CreateCompatibleDC(nullptr); }, OBJ_MEMDC},
};

TEST_F(DcTest, EveryDcIsA96DpiTrueColourRasterDisplay) {
    for (const auto &m : kMakers) {
        HDC dc = m.make();
        ASSERT_NE(dc, nullptr) << m.name;
        EXPECT_EQ(GetObjectType(dc), m.type) << m.name;
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY) << m.name;
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024) << m.name;
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 768) << m.name;
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32) << m.name;
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1) << m.name;
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96) << m.name;
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96) << m.name;
        // Every kind ends with DeleteDC here, those from GetDC included, and the handle has to be
        // dead straight afterwards.
        EXPECT_TRUE(DeleteDC(dc)) << m.name;
        EXPECT_EQ(GetObjectType(dc), 0u) << m.name;
        // DT_RASDISPLAY is 1, so 0 cannot be mistaken for the answer of a live display DC.
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), 0) << m.name;
    }
    EXPECT_EQ(CreateICA("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
    // A window handle that stands for no window is refused; it does not fall back to the screen as
    // a null one does.
    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(uintptr_t(0x1234))), nullptr);
    // Two calls have to give the same handle, as callers may compare it.
    EXPECT_EQ(GetDesktopWindow(), GetDesktopWindow());
    EXPECT_NE(GetDesktopWindow(), nullptr);
}

TEST_F(DcTest, EveryWayOfMakingADcCountsForTheDcFaultAndFailsWhenItsTurnComes) {
    for (const auto &m : kMakers) {
        // The counter runs on from one maker to the next, so only the difference is checked.
        int before = TvxFaultCount(TVX_FAULT_DC_CREATE);
        HDC good = m.make();
        ASSERT_NE(good, nullptr) << m.name;
        EXPECT_EQ(TvxFaultCount(TVX_FAULT_DC_CREATE) - before, 1) << m.name;
        DeleteDC(good);

        // The turn is counted from this call, not from the first DC ever made: with the good DC
        // above counted as turn 1, the first one below would fail instead of the second. The third
        // has to succeed, so the fault strikes once.
        TvxFaultFailNth(TVX_FAULT_DC_CREATE, 2, FALSE);
        HDC first = m.make();
        HDC second = m.make(); // the one that fails
        HDC third = m.make();
        // Set back to 0 before the next maker's round, whose first DC has to be made.
        TvxFaultFailNth(TVX_FAULT_DC_CREATE, 0, FALSE);
        EXPECT_NE(first, nullptr) << m.name;
        EXPECT_EQ(second, nullptr) << m.name;
        EXPECT_NE(third, nullptr) << m.name;
        EXPECT_EQ(GetObjectType(third), m.type) << m.name;
        DeleteDC(first);
        DeleteDC(third);
    }
    // A DC that is refused before it is made is not counted.
    int before = TvxFaultCount(TVX_FAULT_DC_CREATE);
    EXPECT_EQ(CreateICA("WINSPOOL", nullptr, nullptr, nullptr), nullptr);
    // A reference DC that is not null has to be a real one; 12 is no DC handle.
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(uintptr_t(12))), nullptr);
    EXPECT_EQ(TvxFaultCount(TVX_FAULT_DC_CREATE), before);
}

TEST_F(DcTest, MemoryDcsStartWithTheMonochromeStockBitmap) {
    HDC screen = GetDC(nullptr);
    // The reference is a 32-bit screen, yet the new DC starts on a bitmap of one pixel with one
    // bit, so a caller must select a bitmap of its own before drawing in colour.
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ bitmap = GetCurrentObject(memory, OBJ_BITMAP);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(GetObjectType(bitmap), DWORD(OBJ_BITMAP));
    BITMAP bm{};
    EXPECT_EQ(GetObjectA(bitmap, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    RECT box{};
    // The clip box follows the surface: 1 pixel wide for the stock bitmap, 1024 by 768 for the
    // screen.
    EXPECT_EQ(GetClipBox(memory, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 1);
    EXPECT_EQ(GetClipBox(screen, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 1024);
    EXPECT_EQ(box.bottom, 768);
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(uintptr_t(12))), nullptr);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(DcTest, EveryScreenDcStartsInTheDefaultState) {
    HDC first = GetDC(nullptr);
    LOGFONTW lf = logfont(u"Whatever");
    HFONT font = CreateFontIndirectW(&lf);
    SelectObject(first, font);
    SetMapMode(first, MM_LOMETRIC);
    // The advanced mode has to come before the transform. These results are not checked, so in the
    // other order the transform would be refused in silence and the test would prove less.
    SetGraphicsMode(first, GM_ADVANCED);
    XFORM twice{2, 0, 0, 2, 5, 5};
    SetWorldTransform(first, &twice);

    // Made while the first DC is still held with its changes, so any state the two shared would
    // show up below.
    HDC second = GetDC(nullptr);
    EXPECT_EQ(GetMapMode(second), MM_TEXT);
    EXPECT_EQ(GetGraphicsMode(second), GM_COMPATIBLE);
    XFORM x{};
    ASSERT_TRUE(GetWorldTransform(second, &x));
    // Two members are enough to tell the identity from the first DC's transform, which has 2 and 5
    // in these places.
    EXPECT_EQ(x.eM11, 1);
    EXPECT_EQ(x.eDx, 0);
    EXPECT_EQ(GetCurrentObject(second, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    ReleaseDC(nullptr, second);
    ReleaseDC(nullptr, first);
    EXPECT_TRUE(DeleteObject(font)); // releasing the DC let go of it
}

// A DC deleted with a changed state, a saved state and objects of its own selected: its handle is
// dead, its objects are free, and the next DC of the same kind starts as a new one.
TEST_F(DcTest, ADcMadeAfterOneIsDeletedStartsAfreshUnderANewHandle) {
    for (const DcMaker &maker : kMakers) {
        SCOPED_TRACE(maker.name);
        // Three rounds, so that a DC is also made after several others have already been deleted.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            HDC old = maker.make();
            ASSERT_NE(old, nullptr);
            LOGFONTW lf = logfont(u"Spent");
            HFONT font = CreateFontIndirectW(&lf);
            HPEN pen = CreatePen(PS_SOLID, 3, RGB(1, 2, 3));
            HRGN clip = CreateRectRgn(0, 0, 7, 9);
            SelectObject(old, font);
            SelectObject(old, pen);
            // GDI clips with a copy of the region, so the handle stays with the test, which
            // deletes it further down.
            SelectClipRgn(old, clip);
            SetTextColor(old, RGB(9, 8, 7));
            SetMapMode(old, MM_ANISOTROPIC);
            SetWindowExtEx(old, 10, 20, nullptr);
            // The saved state holds the font and the pen a second time. DeleteDC has to drop both
            // holds, or the DeleteObject calls below would be refused.
            EXPECT_EQ(SaveDC(old), 1);
            SetGraphicsMode(old, GM_ADVANCED);
            XFORM twice{2, 0, 0, 2, 5, 5};
            SetWorldTransform(old, &twice);
            EXPECT_TRUE(DeleteDC(old));

            EXPECT_EQ(GetObjectType(old), 0u);
            // Mapping modes start at 1, so 0 means the handle was not accepted.
            EXPECT_EQ(GetMapMode(old), 0);
            EXPECT_FALSE(DeleteDC(old));
            EXPECT_TRUE(DeleteObject(font)); // the deleted DC let go of them
            EXPECT_TRUE(DeleteObject(pen));
            DeleteObject(clip);

            HDC fresh = maker.make();
            ASSERT_NE(fresh, nullptr);
            // A new handle value matters because callers may still keep the old one: if it were
            // reused at once, a stale copy would reach the new DC.
            EXPECT_NE(fresh, old);
            EXPECT_EQ(GetObjectType(fresh), maker.type);
            EXPECT_EQ(GetObjectType(old), 0u);
            EXPECT_EQ(GetMapMode(fresh), MM_TEXT);
            EXPECT_EQ(GetGraphicsMode(fresh), GM_COMPATIBLE);
            // The old DC had a window extent of 10 by 20; 1 by 1 is what MM_TEXT starts with.
            SIZE ext{};
            GetWindowExtEx(fresh, &ext);
            EXPECT_EQ(ext.cx, 1);
            EXPECT_EQ(ext.cy, 1);
            XFORM x{};
            ASSERT_TRUE(GetWorldTransform(fresh, &x));
            EXPECT_EQ(x.eM11, 1);
            EXPECT_EQ(x.eDx, 0);
            EXPECT_EQ(GetTextColor(fresh), RGB(0, 0, 0));
            EXPECT_EQ(GetCurrentObject(fresh, OBJ_FONT), GetStockObject(SYSTEM_FONT));
            EXPECT_EQ(GetCurrentObject(fresh, OBJ_PEN), GetStockObject(BLACK_PEN));
            RECT box{};
            EXPECT_EQ(GetClipBox(fresh, &box), SIMPLEREGION);
            EXPECT_EQ(box.right, maker.type == OBJ_MEMDC ? 1 : 1024); // the whole surface
            EXPECT_FALSE(RestoreDC(fresh, -1));                       // nothing saved
            EXPECT_TRUE(DeleteDC(fresh));
        }
    }
}

TEST_F(DcTest, SaveAndRestoreBringBackTheStateAndTheFont) {
    HDC dc = GetDC(nullptr);
    LOGFONTW lf = logfont(u"Saved");
    // Two fonts from one description are still two objects, so comparing handles later tells which
    // of them is selected.
    HFONT a = CreateFontIndirectW(&lf), b = CreateFontIndirectW(&lf);
    SelectObject(dc, a);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 20, nullptr);
    EXPECT_EQ(SaveDC(dc), 1);
    SelectObject(dc, b);
    SetMapMode(dc, MM_TWIPS);
    // Level 1 now holds font a with MM_ANISOTROPIC and 10 by 20, level 2 holds font b with
    // MM_TWIPS. The current state goes on with b.
    EXPECT_EQ(SaveDC(dc), 2);
    SetMapMode(dc, MM_TEXT);
    EXPECT_FALSE(DeleteObject(b)); // held by a saved state and the current one

    // A negative number counts back from the newest state, so -1 takes level 2 off the stack.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetMapMode(dc), MM_TWIPS);
    // A positive number names the level itself. Restoring a level removes it together with those
    // above it, which leaves the stack empty here.
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetMapMode(dc), MM_ANISOTROPIC);
    SIZE ext{};
    GetWindowExtEx(dc, &ext);
    EXPECT_EQ(ext.cx, 10);
    EXPECT_EQ(ext.cy, 20);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), a);
    // Level 2 is gone and the current font is a, so nothing holds b any more.
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(RestoreDC(dc, 1)); // nothing saved any more
    EXPECT_FALSE(RestoreDC(dc, -1));
    EXPECT_FALSE(RestoreDC(dc, 0));
    // Numbering starts at 1 again once the stack is empty, and a level above the depth, such as 2
    // here, is refused.
    EXPECT_EQ(SaveDC(dc), 1);
    EXPECT_FALSE(RestoreDC(dc, 2));
    ReleaseDC(nullptr, dc);
    // The DC was released with one state still saved, and that state has to let go of a as well.
    EXPECT_TRUE(DeleteObject(a));
}

TEST_F(DcTest, OneFontInSeveralDcsAndDeletionOnlyWhenFree) {
    LOGFONTW lf = logfont(u"Shared");
    HFONT font = CreateFontIndirectW(&lf);
    EXPECT_EQ(GetObjectType(font), DWORD(OBJ_FONT));
    HDC one = GetDC(nullptr), two = CreateCompatibleDC(nullptr);
    // The previous fonts are kept so that they can be selected back, which is how a DC lets go of
    // an object without being deleted.
    HGDIOBJ old_one = SelectObject(one, font);
    HGDIOBJ old_two = SelectObject(two, font);
    EXPECT_EQ(old_one, GetStockObject(SYSTEM_FONT));
    EXPECT_EQ(SelectObject(one, font), font); // selecting it again gives it back
    // A refused deletion leaves the font whole and selected. It stays refused until the last of
    // the two DCs has given it up.
    EXPECT_FALSE(DeleteObject(font));
    SelectObject(one, old_one);
    EXPECT_FALSE(DeleteObject(font));
    SelectObject(two, old_two);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_FALSE(DeleteObject(font));
    // A dead object and a null DC both give null, and in the first case the DC keeps the font it
    // has.
    EXPECT_EQ(SelectObject(one, font), nullptr);
    EXPECT_EQ(SelectObject(nullptr, GetStockObject(SYSTEM_FONT)), nullptr);
    ReleaseDC(nullptr, one);
    DeleteDC(two);
}

// Enough objects for the handle table to grow several times, deleted in a scattered order (every
// third, then every other of the rest, then all): each live handle still finds its own object
// and each deleted one finds nothing.
TEST_F(DcTest, EveryHandleFindsItsObjectWhileOthersComeAndGo) {
    constexpr int kObjects = 3000;
    std::vector<HGDIOBJ> handles;
    // Pens at even places and brushes at odd ones, so a handle that finds a neighbour's object
    // shows it by the wrong type.
    for (int i = 0; i < kObjects; ++i)
        handles.push_back(i % 2 ? HGDIOBJ(CreateSolidBrush(RGB(i % 256, 0, 0)))
                                : HGDIOBJ(CreatePen(PS_SOLID, 1, RGB(0, i % 256, 0))));
    std::vector<bool> live(kObjects, true);
    // Compares every handle with the live list. ASSERT_EQ needs a function that returns void and
    // leaves just this lambda, so the later steps still run after a failure.
    auto check = [&](const char *step) {
        for (int i = 0; i < kObjects; ++i) {
            DWORD expected = !live[i] ? 0u : i % 2 ? DWORD(OBJ_BRUSH) : DWORD(OBJ_PEN);
            ASSERT_EQ(GetObjectType(handles[i]), expected) << step << ", object " << i;
        }
    };
    check("all made");
    // The live list takes what DeleteObject reported. This step removes 0, 3, 6 and so on, 1000
    // objects of both kinds.
    for (int i = 0; i < kObjects; i += 3)
        live[i] = !DeleteObject(handles[i]);
    check("every third deleted");
    // The count n moves only on live objects, since the test of live[i] comes first: 1 goes, 2
    // stays, 4 goes, 5 stays. That removes another 1000 and leaves 1000.
    for (int i = 1, n = 0; i < kObjects; ++i)
        if (live[i] && n++ % 2 == 0)
            live[i] = !DeleteObject(handles[i]);
    check("every other of the rest deleted");
    // Making a DC here checks that a different kind of object also finds a place among the gaps.
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_DC)) << "a DC made among them";
    ReleaseDC(nullptr, dc);
    for (int i = 0; i < kObjects; ++i)
        if (live[i])
            live[i] = !DeleteObject(handles[i]);
    check("all deleted");
}

// Objects that live long, then many short-lived ones made and deleted in turn, oldest first, so
// that new handles come round onto the old ones' places in the table: every live handle is
// found at every step.
TEST_F(DcTest, LongLivedHandlesAndShortLivedOnesAreFoundWhenTheyMeet) {
    constexpr int kLongLived = 600, kRounds = 6000, kWindow = 64;
    // The lasting objects are pens and the passing ones brushes, so a mix-up between the two shows
    // in the type.
    std::vector<HGDIOBJ> kept;
    for (int i = 0; i < kLongLived; ++i)
        kept.push_back(CreatePen(PS_SOLID, 1, RGB(0, i % 256, 0)));
    std::vector<HGDIOBJ> window;
    for (int round = 0; round < kRounds; ++round) {
        window.push_back(CreateSolidBrush(RGB(round % 256, 0, 0)));
        // The 65th brush pushes out the oldest, so at most 64 short-lived handles remain after
        // this step.
        if (window.size() > size_t(kWindow)) {
            ASSERT_TRUE(DeleteObject(window.front())) << "round " << round;
            ASSERT_EQ(GetObjectType(window.front()), 0u) << "round " << round;
            window.erase(window.begin());
        }
        for (HGDIOBJ h : window)
            ASSERT_EQ(GetObjectType(h), DWORD(OBJ_BRUSH)) << "round " << round;
        // The 600 lasting handles are looked up in every hundredth round, 60 times in all, which
        // keeps the test quick; the short-lived ones are looked up in every round.
        if (round % 100 == 0) {
            for (HGDIOBJ h : kept)
                ASSERT_EQ(GetObjectType(h), DWORD(OBJ_PEN)) << "round " << round;
        }
    }
    for (HGDIOBJ h : window)
        EXPECT_TRUE(DeleteObject(h));
    for (HGDIOBJ h : kept)
        EXPECT_TRUE(DeleteObject(h));
}

TEST_F(DcTest, GetObjectGivesTheLogfont) {
    LOGFONTW lf = logfont(u"Described", -33, FW_BOLD, 1, RUSSIAN_CHARSET);
    lf.lfEscapement = 450;
    HFONT font = CreateFontIndirectW(&lf);
    LOGFONTW w{};
    // A null buffer asks for the size needed and writes nothing.
    EXPECT_EQ(GetObjectW(font, 0, nullptr), int(sizeof(LOGFONTW)));
    EXPECT_EQ(GetObjectW(font, sizeof w, &w), int(sizeof w));
    // The comparison takes in the face name's characters after its end, so the record has to come
    // back byte for byte.
    EXPECT_EQ(std::memcmp(&w, &lf, sizeof w), 0);
    LOGFONTA a{};
    EXPECT_EQ(GetObjectA(font, sizeof a, &a), int(sizeof a));
    EXPECT_STREQ(a.lfFaceName, "Described");
    EXPECT_EQ(a.lfHeight, -33);
    EXPECT_EQ(a.lfCharSet, RUSSIAN_CHARSET);
    LOGFONTA head{};
    EXPECT_EQ(GetObjectA(font, 8, &head), 8); // a short buffer takes the start
    EXPECT_EQ(head.lfHeight, -33);
    // Eight bytes cover the height and the width. The weight lies beyond them and keeps its zero,
    // although the font is bold.
    EXPECT_EQ(head.lfWeight, 0);
    DeleteObject(font);

    struct Stock {
        int index;
        const char *face;
    };
    for (const Stock &s : {Stock{SYSTEM_FONT, "System"}, Stock{DEFAULT_GUI_FONT, "MS Shell Dlg"},
                           Stock{ANSI_FIXED_FONT, "Courier"}, Stock{OEM_FIXED_FONT, "Terminal"}}) {
        HGDIOBJ stock = GetStockObject(s.index);
        EXPECT_EQ(GetObjectType(stock), DWORD(OBJ_FONT));
        ASSERT_EQ(GetObjectA(stock, sizeof a, &a), int(sizeof a));
        EXPECT_STREQ(a.lfFaceName, s.face);
        // Deleting a stock object reports success but does nothing, so the handle must still be a
        // font afterwards.
        EXPECT_TRUE(DeleteObject(stock));
        EXPECT_EQ(GetObjectType(stock), DWORD(OBJ_FONT));
    }
    EXPECT_EQ(GetStockObject(99), nullptr);
}

// The extents a mode has to report, and a logical point with the device point it has to become.
struct ModeCase {
    int mode;
    SIZE window, viewport;
    POINT logical, device;
};

TEST_F(DcTest, FixedMappingModesAt96Dpi) {
    // In the metric rows the window extent is one inch in the mode's units and the viewport extent
    // is 96 pixels, negative in y because these modes count upwards. For MM_LOENGLISH a y of 50
    // gives 50 * -96 / 100 = -48.
    const ModeCase cases[] = {
        {MM_TEXT, {1, 1}, {1, 1}, {10, 20}, {10, 20}},
        {MM_LOMETRIC, {254, 254}, {96, -96}, {254, 254}, {96, -96}},
        {MM_HIMETRIC, {2540, 2540}, {96, -96}, {2540, -2540}, {96, 96}},
        {MM_LOENGLISH, {100, 100}, {96, -96}, {100, 50}, {96, -48}},
        {MM_HIENGLISH, {1000, 1000}, {96, -96}, {1000, 1000}, {96, -96}},
        {MM_TWIPS, {1440, 1440}, {96, -96}, {1440, 720}, {96, -48}},
    };
    HDC dc = GetDC(nullptr);
    for (const auto &c : cases) {
        SetMapMode(dc, c.mode);
        SIZE w{}, v{};
        GetWindowExtEx(dc, &w);
        GetViewportExtEx(dc, &v);
        EXPECT_EQ(w.cx, c.window.cx) << c.mode;
        EXPECT_EQ(w.cy, c.window.cy) << c.mode;
        EXPECT_EQ(v.cx, c.viewport.cx) << c.mode;
        EXPECT_EQ(v.cy, c.viewport.cy) << c.mode;
        // LPtoDP converts in place, so it works on a copy of the table's point.
        POINT p = c.logical;
        ASSERT_TRUE(LPtoDP(dc, &p, 1));
        EXPECT_EQ(p.x, c.device.x) << c.mode;
        EXPECT_EQ(p.y, c.device.y) << c.mode;
        // The fixed modes ignore new extents.
        EXPECT_TRUE(SetWindowExtEx(dc, 3, 3, nullptr));
        // The call above reports success even though nothing changed, so only reading the extent
        // back shows it.
        GetWindowExtEx(dc, &w);
        EXPECT_EQ(w.cx, c.window.cx) << c.mode;
    }
    EXPECT_EQ(SetMapMode(dc, 0), 0);
    EXPECT_EQ(SetMapMode(dc, 9), 0);
    // The previous mode is MM_TWIPS, the last row of the table: the two refused modes, 0 and 9,
    // changed nothing.
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TWIPS);
    ReleaseDC(nullptr, dc);
}

TEST_F(DcTest, ScalableModesKeepTheirExtentsAndRefuseZero) {
    HDC dc = GetDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SIZE previous{};
    EXPECT_TRUE(SetWindowExtEx(dc, 200, 100, &previous));
    EXPECT_EQ(previous.cx, 1);
    EXPECT_TRUE(SetViewportExtEx(dc, 50, -50, nullptr));
    // One zero extent is enough for refusal, as the conversions divide by extents. The values set
    // before must survive, which the checks below confirm.
    EXPECT_FALSE(SetWindowExtEx(dc, 0, 10, nullptr));
    EXPECT_FALSE(SetViewportExtEx(dc, 10, 0, nullptr));
    SIZE w{}, v{};
    GetWindowExtEx(dc, &w);
    GetViewportExtEx(dc, &v);
    EXPECT_EQ(w.cx, 200);
    EXPECT_EQ(v.cy, -50);
    SetWindowOrgEx(dc, 100, 100, nullptr);
    SetViewportOrgEx(dc, 10, 20, nullptr);
    POINT p{300, 300};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 60);  // (300 - 100) * 50 / 200 + 10
    EXPECT_EQ(p.y, -80); // (300 - 100) * -50 / 100 + 20
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p.x, 300);
    EXPECT_EQ(p.y, 300);

    // MM_ISOTROPIC shrinks the viewport extent of the axis that would map larger.
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 100, 100, nullptr);
    // These extents would scale x by 400 / 100 = 4 and y by 200 / 100 = 2, so x comes down to 200.
    // The sign of y stays.
    SetViewportExtEx(dc, 400, -200, nullptr);
    GetViewportExtEx(dc, &v);
    EXPECT_EQ(v.cx, 200);
    EXPECT_EQ(v.cy, -200);
    // Switching from a metric mode keeps its extents.
    SetMapMode(dc, MM_LOMETRIC);
    SetMapMode(dc, MM_ISOTROPIC);
    // 254 is the window extent of MM_LOMETRIC, not the 100 set before it.
    GetWindowExtEx(dc, &w);
    EXPECT_EQ(w.cx, 254);
    ReleaseDC(nullptr, dc);
}

TEST_F(DcTest, WorldTransformsNeedTheAdvancedMode) {
    HDC dc = GetDC(nullptr);
    // Maps x to 2x + 10 and y to 3y. Unequal scales and a shift on one axis make a wrong order or
    // a swapped member visible.
    XFORM scale{2, 0, 0, 3, 10, 0};
    EXPECT_FALSE(SetWorldTransform(dc, &scale));
    EXPECT_FALSE(ModifyWorldTransform(dc, &scale, MWT_LEFTMULTIPLY));
    EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
    ASSERT_TRUE(SetWorldTransform(dc, &scale));
    XFORM shift{1, 0, 0, 1, 0, 5};
    // Left multiplication applies the new transform first: (1, 1) -> (1, 6) -> (12, 18).
    ASSERT_TRUE(ModifyWorldTransform(dc, &shift, MWT_LEFTMULTIPLY));
    POINT p{1, 1};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 18);
    // Starts from the plain scale again, or the left multiplication above would still be in the
    // result.
    ASSERT_TRUE(SetWorldTransform(dc, &scale));
    // Right multiplication applies it last: (1, 1) -> (12, 3) -> (12, 8).
    ASSERT_TRUE(ModifyWorldTransform(dc, &shift, MWT_RIGHTMULTIPLY));
    p = {1, 1};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 12);
    EXPECT_EQ(p.y, 8);
    // The world transform comes before the mapping mode.
    SetMapMode(dc, MM_ANISOTROPIC);
    // The window extent is still MM_TEXT's 1 by 1, so this doubles what the world transform gives:
    // (1, 1) -> (12, 8) -> (24, 16). DPtoLP then has to undo both steps in reverse.
    SetViewportExtEx(dc, 2, 2, nullptr);
    p = {1, 1};
    LPtoDP(dc, &p, 1);
    EXPECT_EQ(p.x, 24);
    EXPECT_EQ(p.y, 16);
    DPtoLP(dc, &p, 1);
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.y, 1);

    // The determinant is 1 * 4 - 2 * 2 = 0, so no inverse exists and DPtoLP would have no answer.
    XFORM singular{1, 2, 2, 4, 0, 0};
    EXPECT_FALSE(SetWorldTransform(dc, &singular));
    EXPECT_EQ(SetGraphicsMode(dc, GM_COMPATIBLE), 0); // not while the transform is not identity
    // The identity has to be set before the mode can go back. The transform argument is not used
    // for it and may be null.
    ASSERT_TRUE(ModifyWorldTransform(dc, nullptr, MWT_IDENTITY));
    EXPECT_EQ(SetGraphicsMode(dc, GM_COMPATIBLE), GM_ADVANCED);
    EXPECT_EQ(SetGraphicsMode(dc, 5), 0);
    ReleaseDC(nullptr, dc);
}

TEST_F(DcTest, FontSmoothingCanBeSetAndANewRootStartsWithItOn) {
    // Starts as FALSE, so a TRUE afterwards must have come from the call.
    BOOL on = FALSE;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &on, 0));
    EXPECT_TRUE(on);
    // Setting takes the new value in the second argument, not through the pointer.
    ASSERT_TRUE(SystemParametersInfoA(SPI_SETFONTSMOOTHING, FALSE, nullptr, SPIF_SENDCHANGE));
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, &on, 0));
    EXPECT_FALSE(on);
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETFONTSMOOTHING, 0, nullptr, 0));
    // Setting the root again, even to the same path, puts the setting back to on. The read after
    // it uses the W form, which shares the setting with the A form.
    TvxSetRoot(root().c_str());
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &on, 0));
    EXPECT_TRUE(on);
}

TEST_F(DcTest, TheOlderPlatformHasNoAdvancedGraphicsMode) {
    // The top bit of GetVersion is clear on the NT line and set on the Windows 95 line.
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
    tvx::testing::use_older_platform(true);
    EXPECT_NE(GetVersion() & 0x80000000u, 0u);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), 0);
    // The same DC now takes the advanced mode, so the platform is looked at when the mode is set,
    // not when the DC is made.
    tvx::testing::use_older_platform(false);
    EXPECT_EQ(SetGraphicsMode(dc, GM_ADVANCED), GM_COMPATIBLE);
    ReleaseDC(nullptr, dc);
    tvx::testing::use_older_platform(true);
    TvxSetRoot(root().c_str());
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u); // a new root is a new machine
}

} // namespace
