// A platform test with a window class of its own: registered with the test's procedure before
// each test, removed with every window after it.
#pragma once

#include "tvxplat/testing.h"
#include "tvxplat/ui.h"
#include "win32/windows.h"

namespace tvx::testing {

template <WNDPROC Proc> class WindowClassTest : public PlatformTest {
protected:
    static constexpr const char *kClass = "TvxTestWindow";

    void SetUp() override {
        PlatformTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = kClass;
        RegisterClassA(&wc);
    }
    void TearDown() override {
        tvx::ui::reset();
        UnregisterClassA(kClass, nullptr);
        PlatformTest::TearDown();
    }
    static HWND make() {
        return CreateWindowExA(0, kClass, "w", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    }
};

} // namespace tvx::testing
