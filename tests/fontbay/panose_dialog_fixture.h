// The PANOSE dialogs' fixture: a font manager over two generated families with its engine open,
// the settings file seeded before the engine reads it and read back after it saved, and the
// readers of help requests and message boxes.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "font_manager_fixture.h"
#include "fontbay/fontbay.h"
#include "fontbay/panose/dialog_frame.h"
#include "fontbay/panose/settings_file.h"
#include "tvxplat/msgbox.h"
#include "tvxplat/ui_driver.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/ini.h"
#include "tvxutl/uimisc.h"

namespace fontbay::testing {

// What the settings file holds.
struct SavedSettings {
    PanosePreferences preferences{};
    std::vector<PanoseException> exceptions;
    std::vector<PanoseSpelling> spellings;
};

inline PanoseException exception_of(const char *missing, const char *second, const char *substitute,
                                    uint8_t kind, const char *substituteSecond = "") {
    PanoseException e{};
    lstrcpynA(e.missingName, missing, sizeof e.missingName);
    lstrcpynA(e.missingSecondName, second, sizeof e.missingSecondName);
    lstrcpynA(e.substituteName, substitute, sizeof e.substituteName);
    lstrcpynA(e.substituteSecondName, substituteSecond, sizeof e.substituteSecondName);
    e.kind = kind;
    return e;
}

// The index of the first item of a list or combo box that contains `part`, or -1.
inline int item_containing(HWND dialog, int id, const std::string &part) {
    auto items = tvx::testing::list_items(dialog, id);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].find(part) != std::string::npos)
            return int(i);
    return -1;
}

class PanoseDialogTest : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        install_family("SANS", u"Tvx Sans");
        install("TARN.TTF", {u"Tarn Serif"});
        tvx::utl::reset_help_records();
        TvxMsgBoxReset();
    }
    void TearDown() override {
        TvxMsgBoxReset();
        FontManagerTest::TearDown();
    }

    // The font manager with Tvx Sans as its default and the engine open.
    static void start() {
        ASSERT_EQ(XFMInitFontManager(), 1);
        ASSERT_EQ(XFMSetDefaultFont(FMFindFontId("Tvx Sans", ANSI_CHARSET), kRegular), 1);
        ASSERT_EQ(XFMIsPanoseMappingEnabled(), 1);
    }
    // The last shutdown: the engine closes and saves what changed.
    static void finish() { reset_font_manager(); }

    static std::string settings_path() {
        char custom[MAX_PATH] = "";
        INIGetCustomDir(custom, sizeof custom);
        return std::string(custom) + "\\" + kPanoseSettingsFileName;
    }

    // A fresh settings file, changed by `edit` before the engine reads it.
    static void seed(const std::function<void(PanoseSettings &)> &edit) {
        HGLOBAL image = CreateExceptionsFile(nullptr, settings_path().c_str());
        ASSERT_NE(image, nullptr);
        auto *settings = static_cast<PanoseSettings *>(GlobalLock(image));
        {
            GArrayLock exceptions(settings->exceptions), spellings(settings->spellings);
            edit(*settings);
        }
        GlobalUnlock(image);
        ASSERT_EQ(WriteExceptionsFile(image), 0);
        FreeExceptionsFile(image);
    }
    static void seed_exceptions(const std::vector<PanoseException> &exceptions) {
        seed([&](PanoseSettings &s) {
            for (const PanoseException &e : exceptions) {
                uint8_t bytes[kPanoseExceptionSize];
                PanoseEncodeException(e, bytes);
                ASSERT_EQ(s.exceptions.append(bytes), PanoseError::None);
            }
        });
    }

    // The spelling rules in place of the defaults.
    static void seed_spellings(const std::vector<PanoseSpelling> &spellings) {
        seed([&](PanoseSettings &s) {
            while (s.spellings.count() > 0)
                ASSERT_TRUE(s.spellings.remove(0));
            for (const PanoseSpelling &rule : spellings) {
                uint8_t bytes[kPanoseSpellingSize];
                PanoseEncodeSpelling(rule, bytes);
                ASSERT_EQ(s.spellings.append(bytes), PanoseError::None);
            }
        });
    }

    static SavedSettings saved() {
        SavedSettings out;
        HGLOBAL image = ReadExceptionsFile(settings_path().c_str());
        EXPECT_NE(image, nullptr) << "the settings file reads back";
        if (!image)
            return out;
        auto *s = static_cast<PanoseSettings *>(GlobalLock(image));
        out.preferences = s->preferences;
        {
            GArrayLock exceptions(s->exceptions), spellings(s->spellings);
            for (uint16_t i = 0; i < s->exceptions.index_bound(); ++i)
                if (const uint8_t *e = s->exceptions.element_in_use(i))
                    out.exceptions.push_back(PanoseDecodeException(e));
            for (uint16_t i = 0; i < s->spellings.index_bound(); ++i)
                if (const uint8_t *e = s->spellings.element_in_use(i))
                    out.spellings.push_back(PanoseDecodeSpelling(e));
        }
        GlobalUnlock(image);
        FreeExceptionsFile(image);
        return out;
    }
    static std::string file_bytes() { return read_file(settings_path()); }

    // The texts of the boxes shown since the last reset.
    static std::vector<std::string> box_captions() {
        std::vector<std::string> captions;
        for (const auto &box : tvx::message_boxes())
            captions.push_back(box.caption);
        return captions;
    }
    static std::string help_file() {
        char file[MAX_PATH] = "";
        UTLGetHelpFileName(file, sizeof file);
        return file;
    }
    static DWORD help_context(UINT dialog, int control) {
        return (dialog + 0x8000u) * 65536u + DWORD(control);
    }
};

} // namespace fontbay::testing
