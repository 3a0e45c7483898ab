// A bitmap editor with nodix registered and loaded, for the tests of the plug-in frame.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hosts/bitmap_editor.h"
#include "tvxplat/clock.h"
#include "tvxplat/registry.h"
#include "tvxplat/testing.h"
#include "win32/winuser.h"

namespace toolplugins_test {

inline const char *nodix_module() {
    return NODIX_MODULE;
}

inline const char *tintpick_module() {
    return TINTPICK_MODULE;
}

class EditorTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        editor = std::make_unique<tvx::hosts::BitmapEditor>();
    }
    void TearDown() override {
        editor.reset();
        TvxRegistryDenyAccess(nullptr, FALSE);
        TvxCrtSetTime(-1);
        PlatformTest::TearDown();
    }
    // The display's pixels of the view's top-left 120 x 200 points.
    std::vector<COLORREF> screen() const {
        HDC dc = GetDC(editor->viewWindow());
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 120; ++x)
                pixels.push_back(GetPixel(dc, x, y));
        ReleaseDC(editor->viewWindow(), dc);
        return pixels;
    }

    std::unique_ptr<tvx::hosts::BitmapEditor> editor;
};

// nodix registered, loaded and given a document; the trace starts empty.
class NodixTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_EQ(editor->registerPlugin(nodix_module()), S_OK);
        ASSERT_EQ(editor->loadComponents(), 1);
        nodix = editor->findComponent("Nodix");
        ASSERT_NE(nodix, nullptr);
        ASSERT_TRUE(editor->newDocument(64, 48, 96.0));
        editor->trace().clear();
    }

    ITavixCmn_Component *component() const { return nodix->component; }

    const tvx::hosts::LoadedComponent *nodix = nullptr;
};

// tintpick registered and loaded next to nodix, and given a document; the trace starts empty.
class TintpickTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_EQ(editor->registerPlugin(nodix_module()), S_OK);
        ASSERT_EQ(editor->registerPlugin(tintpick_module()), S_OK);
        ASSERT_EQ(editor->loadComponents(), 2);
        tintpick = editor->findComponent("Tintpick");
        ASSERT_NE(tintpick, nullptr);
        ASSERT_TRUE(editor->newDocument(64, 48, 96.0));
        editor->trace().clear();
    }

    ITavixCmn_Component *component() const { return tintpick->component; }

    const tvx::hosts::LoadedComponent *tintpick = nullptr;
};

} // namespace toolplugins_test
