// Shared pieces of the type manager's tests: the library loaded by name as its client binds it,
// and its outlines read back as FreeType-style segments.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "atm/atm.h"
#include "tests/platform/gdi32/freetype_reference.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace atm_test {

// The entries of ATMLIB, resolved by name.
struct Entries {
    BOOL(WINAPI *properlyLoaded)(void) = nullptr;
    int(WINAPI *finish)(void) = nullptr;
    WORD(WINAPI *getVersion)(void) = nullptr;
    int(WINAPI *getVersionEx)(ATMVERSIONINFOA *) = nullptr;
    BOOL(WINAPI *fontAvailable)(LPCSTR, int, BYTE, BYTE, BYTE, BOOL *) = nullptr;
    int(WINAPI *selectObject)(HDC, HGDIOBJ, WORD, HGDIOBJ *) = nullptr;
    WORD(WINAPI *setFlags)(WORD, WORD) = nullptr;
    int(WINAPI *getOutline)(HDC, WORD, const ATMFixedMatrix *, ATMMoveToProc, ATMLineToProc,
                            ATMCurveToProc, ATMClosePathProc, LPVOID) = nullptr;
    int(WINAPI *showText)(HDC, int, int, LPCSTR, int, const ATMFixedPoint *, const ATMFixedMatrix *,
                          WORD, RECT *, ATMFixedPoint *) = nullptr;
};

template <class T> void resolve(HMODULE module, const char *name, T &entry) {
    entry = reinterpret_cast<T>(reinterpret_cast<void *>(GetProcAddress(module, name)));
}

// A fresh root per test with ATMLIB loaded by name; freed at the end of the test.
class TypeManagerTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        module_ = LoadLibraryA("ATMLIB");
        ASSERT_NE(module_, nullptr);
        resolve(module_, "ATMProperlyLoaded", atm.properlyLoaded);
        resolve(module_, "ATMFinish", atm.finish);
        resolve(module_, "ATMGetVersion", atm.getVersion);
        resolve(module_, "ATMGetVersionExA", atm.getVersionEx);
        resolve(module_, "ATMFontAvailableA", atm.fontAvailable);
        resolve(module_, "ATMSelectObject", atm.selectObject);
        resolve(module_, "ATMSetFlags", atm.setFlags);
        resolve(module_, "ATMGetOutlineA", atm.getOutline);
        resolve(module_, "ATMBBoxBaseXYShowTextA", atm.showText);
    }
    void TearDown() override {
        if (module_)
            FreeLibrary(module_);
        PlatformTest::TearDown();
    }

    HMODULE module_ = nullptr;
    Entries atm;
};

// The segments of an outline the type manager reported, in 26.6 with y up, as FreeType's
// decomposition gives them ('M', 'L', 'C'); closes are counted apart.
struct Walk {
    std::vector<gdi_test::Segment> segments;
    int closes = 0;
    int calls = 0;
    int stopAfter = -1; // the callback of this number (1-based) returns 0

    static FT_Vector point(const ATMFixedPoint *p) { return {p->x / 1024, -p->y / 1024}; }
    static Walk &of(LPVOID data) { return *static_cast<Walk *>(data); }
    BOOL count() { return ++calls == stopAfter ? FALSE : TRUE; }

    static BOOL WINAPI moveTo(const ATMFixedPoint *p, LPVOID data) {
        of(data).segments.push_back({'M', {point(p)}});
        return of(data).count();
    }
    static BOOL WINAPI lineTo(const ATMFixedPoint *p, LPVOID data) {
        of(data).segments.push_back({'L', {point(p)}});
        return of(data).count();
    }
    static BOOL WINAPI curveTo(const ATMFixedPoint *c1, const ATMFixedPoint *c2,
                               const ATMFixedPoint *end, LPVOID data) {
        of(data).segments.push_back({'C', {point(c1), point(c2), point(end)}});
        return of(data).count();
    }
    static BOOL WINAPI closePath(LPVOID data) {
        ++of(data).closes;
        return of(data).count();
    }
};

} // namespace atm_test
