// The engine object: what opening sets up, opens that fail part way, the save that closing
// makes in each mode, and the error boxes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "fontbay/panose/panose_engine.h"
#include "fontbay/panose/panose_lookup.h"
#include "tests/fontbay/panose/panose_test_support.h"
#include "win32/global_block.h"
#include "tvxplat/memory.h"
#include "win32/user32.h"

namespace {

using panose_test::kSettingsPath;

using Engine = panose_test::PanoseEngineTest;

TEST_F(Engine, OpeningSetsUpTheSettingsTheDatabaseAndTheDefaults) {
    // The second argument comes back unchanged as openValue, which shows that the value is stored
    // in the engine and not consumed by the open.
    open(nullptr, 0x1234);
    EXPECT_TRUE(file_exists(kSettingsPath)) << "a null path is the Windows folder's file";
    EXPECT_TRUE(PanoseDatabaseFileIsOpen());
    EXPECT_EQ(TvxGlobalLockCount(engine_), 0u) << "unlocked between calls";
    with_engine([](PanoseEngine &e, PanoseSettings &s) {
        EXPECT_EQ(e.openValue, 0x1234);
        EXPECT_EQ(e.errorWord, 0);
        EXPECT_EQ(e.match.magic, kPanoseMatchMagic);
        EXPECT_STREQ(e.fmDefaultName, "MS Sans Serif") << "the stock variable-pitch font's face";
        EXPECT_STREQ(e.fmDefaultLabel, "MS Sans Serif (Tavix default)");
        EXPECT_STREQ(e.temporaryWord, "Temp");
        EXPECT_STREQ(e.permanentWord, "Perm");
        EXPECT_FALSE(s.any_modified()) << "a freshly made file is what the image holds";
        EXPECT_EQ(s.spellings.count(), 18);
        // Inside the callback the settings block is held by exactly one lock. A second would mean
        // some call had locked it and not let go.
        EXPECT_EQ(TvxGlobalLockCount(e.settings), 1u);
    });
    EXPECT_EQ(close(kPanoseCloseSaveIfChanged), kPanoseSuccess);
    EXPECT_FALSE(PanoseDatabaseFileIsOpen()) << "closing releases the databases";
}

TEST_F(Engine, TheFontManagersDefaultCanBeReplaced) {
    open();
    EXPECT_EQ(PanoseSetFMDefaultFont(engine_, "Arial-Bold"), kPanoseSuccess);
    with_engine([](PanoseEngine &e, PanoseSettings &) {
        EXPECT_STREQ(e.fmDefaultLabel, "Arial-Bold (Tavix default)");
        // Only a name was passed to the setter. The number stored with it is the one the database
        // has for Arial-Bold, so the lookup is part of the call.
        EXPECT_EQ(PanoseNumber(std::to_array(e.fmDefaultNumber)),
                  (PanoseNumber{2, 11, 7, 4, 2, 2, 2, 2, 2, 4}));
    });
    EXPECT_EQ(PanoseSetFMDefaultFont(nullptr, "Arial"), kPanoseFailure);
}

// Counts the allocations and locks of a good open, then fails each in turn: an open that fails
// leaves no block, no lock, no database and no engine behind.
TEST_F(Engine, AnOpenThatFailsReleasesEverything) {
    // Starting from a damaged file puts the set-aside step into the first counted open as well, so
    // its calls are among those counted.
    write_file(kSettingsPath, "damaged"); // the open keeps it aside and makes a fresh file
    for (int kind : {TVX_FAULT_GLOBAL_ALLOC, TVX_FAULT_GLOBAL_LOCK}) {
        // The counter runs on from earlier calls, so only the difference across one open gives the
        // number of calls to fail.
        const int before = TvxFaultCount(kind);
        open();
        const int calls = TvxFaultCount(kind) - before;
        ASSERT_GT(calls, 3);
        close(0);
        int failures = 0;
        for (int n = 1; n <= calls; ++n) {
            // Each attempt starts without a settings file, so every open has to build one and the
            // result does not depend on what the previous attempt left behind.
            DeleteFileA(kSettingsPath);
            TvxFaultFailNth(kind, n, FALSE);
            // Starts as a handle that is not null, so finding null afterwards proves that the
            // failed open cleared it.
            HGLOBAL engine = reinterpret_cast<HGLOBAL>(1);
            const uint16_t result = PanoseEngineOpen(&engine, kSettingsPath, 0);
            // Switches the fault off before anything else runs. If the open finished before the
            // nth call, the fault would otherwise strike the close or a later step.
            TvxFaultFailNth(kind, 0, FALSE);
            const std::string step = std::to_string(kind) + "/" + std::to_string(n);
            if (result == kPanoseSuccess) { // an append of the defaults stops filling, no more
                EXPECT_EQ(PanoseEngineClose(engine, 0), kPanoseSuccess) << step;
                continue;
            }
            ++failures;
            // Only the very first allocation reports lack of memory. A later allocation, or any
            // lock, that fails the open gives the general failure code.
            EXPECT_EQ(result, kind == TVX_FAULT_GLOBAL_ALLOC && n == 1 ? kPanoseOutOfMemory
                                                                       : kPanoseFailure)
                << step;
            EXPECT_EQ(engine, nullptr) << step;
            EXPECT_EQ(TvxGlobalLiveBlocks(), live_) << step;
            EXPECT_FALSE(PanoseDatabaseFileIsOpen()) << step;
        }
        // Keeps the loop from passing emptily: if nearly every faulted open succeeded, the checks
        // on what a failure leaves behind would hardly run.
        EXPECT_GT(failures, 2) << kind;
    }
}

TEST_F(Engine, AnUnreadableFileThatCannotBeSetAsideFailsTheOpen) {
    write_file(kSettingsPath, "damaged");
    // Setting the damaged file aside is a file move, so failing the first move stops the open
    // before a fresh file can take the old one's place.
    TvxFaultFailNth(TVX_FAULT_FILE_MOVE, 1, FALSE);
    HGLOBAL engine = nullptr;
    EXPECT_EQ(PanoseEngineOpen(&engine, kSettingsPath, 0), kPanoseFailure);
    EXPECT_EQ(engine, nullptr);
    EXPECT_EQ(read_file(kSettingsPath), "damaged");
    EXPECT_EQ(PanoseEngineOpen(nullptr, kSettingsPath, 0), kPanoseFailure);
}

TEST_F(Engine, ClosingSavesAsTheModeSays) {
    // The change is a plain function pointer, which works because the lambdas capture nothing. A
    // null pointer means the settings are left as they were opened.
    const struct Case {
        const char *name;
        uint16_t mode;
        void (*change)(PanoseSettings &);
        bool saved;
    } cases[] = {
        {"mode 16 without changes", kPanoseCloseSave, nullptr, true},
        {"mode 17 without changes", kPanoseCloseSaveIfChanged, nullptr, false},
        {"mode 17, preferences changed", kPanoseCloseSaveIfChanged,
         [](PanoseSettings &s) { s.set_tolerance(10); }, true},
        {"mode 17, the exceptions changed", kPanoseCloseSaveIfChanged,
         [](PanoseSettings &s) { s.exceptions.modified = 1; }, true},
        {"mode 17, a spelling removed", kPanoseCloseSaveIfChanged,
         [](PanoseSettings &s) { s.spellings.remove(0); }, true},
        {"another mode, preferences changed", 0, [](PanoseSettings &s) { s.set_tolerance(10); },
         false},
    };
    for (const auto &c : cases) {
        open();
        if (c.change)
            with_engine([&](PanoseEngine &, PanoseSettings &s) { c.change(s); });
        // Written after the change and before the close, so the file's text tells the two outcomes
        // apart: a save replaces it and no save leaves it.
        write_file(kSettingsPath, "stands in for the file");
        EXPECT_EQ(close(c.mode), kPanoseSuccess) << c.name;
        EXPECT_EQ(read_file(kSettingsPath) != "stands in for the file", c.saved) << c.name;
        EXPECT_EQ(TvxGlobalLiveBlocks(), live_) << c.name;
        // Without this the next case would open the marker text, which is no settings file, and go
        // through the set-aside path.
        DeleteFileA(kSettingsPath);
    }
}

TEST_F(Engine, AFailedSaveAtCloseKeepsTheFileAndStillCloses) {
    open();
    with_engine([](PanoseEngine &, PanoseSettings &s) { s.set_tolerance(10); });
    // Read after the change but before the close. The change lives in memory only, so this is the
    // state the file must still have when the save fails.
    const std::string old = read_file(kSettingsPath);
    // The save reaches the real file by a move. Failing that move loses the new settings but
    // leaves the old file whole, and the close still frees the engine and reports
    // kPanoseSettingsNotSaved.
    TvxFaultFailNth(TVX_FAULT_FILE_MOVE, 1, FALSE);
    EXPECT_EQ(close(kPanoseCloseSaveIfChanged), kPanoseSettingsNotSaved);
    EXPECT_EQ(read_file(kSettingsPath), old);
    EXPECT_EQ(TvxGlobalLiveBlocks(), live_);
    EXPECT_FALSE(PanoseDatabaseFileIsOpen());
}

TEST_F(Engine, ABadHandleIsNotClosed) {
    EXPECT_EQ(PanoseEngineClose(nullptr, kPanoseCloseSave), kPanoseFailure);
    // A valid global block, but too small to be an engine. The close must turn it down without
    // freeing it, because the block still belongs to `small`.
    tvx::GlobalBlock small = tvx::GlobalBlock::allocate(GHND, 16);
    EXPECT_EQ(PanoseEngineClose(small.get(), kPanoseCloseSave), kPanoseFailure);
    EXPECT_NE(GlobalSize(small.get()), 0u) << "not freed";
    open();
    // The close cannot save or release anything without locking the engine first, so it gives up
    // and leaves the handle usable for a later close.
    TvxFaultFailNth(TVX_FAULT_GLOBAL_LOCK, 1, FALSE);
    EXPECT_EQ(PanoseEngineClose(engine_, kPanoseCloseSave), kPanoseFailure);
    EXPECT_NE(GlobalSize(engine_), 0u) << "an engine that cannot be locked stays";
}

TEST_F(Engine, ErrorWordsShowTheirCaptionAndText) {
    const struct Case {
        PanoseError error;
        const char *caption;
        const char *text;
    } cases[] = {
        {PanoseError::BlankFontName, "Blank font name", "Font names may not be left blank."},
        {PanoseError::ExceptionConflict, "Exception conflict",
         "A matching exception already exists for this font."},
        {PanoseError::DuplicateMacintoshName, "Duplicate Macintosh name",
         "An alternate spelling rule for this Macintosh font name already exists."},
        {PanoseError::DuplicateWindowsName, "Duplicate Windows name",
         "An alternate spelling rule for this Windows font name already exists."},
        {PanoseError::NoMemory, "Memory allocation failure",
         "An error occurred allocating memory."},
        {PanoseError::ListFull, "List full", "No more entries can be added to the required list."},
    };
    open();
    for (const auto &c : cases) {
        // Clears the recorded boxes, so each case finds only the two it caused: one from the call
        // that keeps the error word and one from the call that clears it.
        TvxMsgBoxReset();
        with_engine([&](PanoseEngine &e, PanoseSettings &) { e.errorWord = uint16_t(c.error); });
        EXPECT_EQ(ShowPanoseError(engine_, false), kPanoseSuccess) << c.caption;
        EXPECT_EQ(PanoseGetErrorWord(engine_), uint16_t(c.error)) << "kept unless asked";
        EXPECT_EQ(ShowPanoseError(engine_, true), kPanoseSuccess) << c.caption;
        EXPECT_EQ(PanoseGetErrorWord(engine_), 0) << c.caption;
        auto boxes = tvx::message_boxes();
        ASSERT_EQ(boxes.size(), 2u) << c.caption;
        EXPECT_EQ(boxes[0].caption, c.caption);
        EXPECT_EQ(boxes[0].text, c.text);
        EXPECT_EQ(boxes[0].style, MB_OK | MB_ICONWARNING);
    }
    TvxMsgBoxReset();
    EXPECT_EQ(ShowPanoseError(engine_, true), kPanoseSuccess) << "no error";
    // A code without strings fails before any box appears, and the word stays even though clearing
    // was asked for. The empty box list below covers this call and the call without an error
    // before it.
    with_engine([](PanoseEngine &e, PanoseSettings &) { e.errorWord = 40; });
    EXPECT_EQ(ShowPanoseError(engine_, true), kPanoseFailure) << "a code without strings";
    EXPECT_EQ(PanoseGetErrorWord(engine_), 40);
    EXPECT_TRUE(tvx::message_boxes().empty());
    EXPECT_EQ(ShowPanoseError(nullptr, true), kPanoseFailure);
}

} // namespace
