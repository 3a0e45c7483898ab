// The PANOSE engine object and its calls: open (database, settings file, match context, the
// font manager's fallback default), close (saving the settings), and the error words the
// dialogs show. Every object is a global-memory block, locked only for the call that uses it.
#pragma once

#include <cstdint>

#include "fontbay/panose/garray.h"
#include "fontbay/panose/panose_match.h"
#include "fontbay/panose/settings_file.h"
#include "win32/types.h"

// Close modes.
inline constexpr uint16_t kPanoseCloseSave = 16;          // always save the settings file
inline constexpr uint16_t kPanoseCloseSaveIfChanged = 17; // save it when a modified flag is set

inline constexpr size_t kPanoseStatusWordMax = 15;

struct PanoseEngine {
    HGLOBAL settings;               // the settings image
    PanoseSettings *settingsLocked; // while a call has it locked
    uint16_t openValue;             // as given at open, kept
    uint16_t errorWord;             // a PanoseError for the dialogs
    GArray *resultList;             // these three while the results dialog runs
    GArray *availableList;
    GArray *missingList;
    PanoseMatchContext match;
    uint16_t order[kGArrayMaxElements]; // the list dialogs' sorted row order
    // The font manager's fallback default.
    char fmDefaultName[64];
    char fmDefaultLabel[96]; // the name followed by " (Tavix default)"
    uint8_t fmDefaultNumber[kPanoseDigits];
    // Nonzero while the preferences' default font is not installed: for this run the fallback
    // default stands in for it (the stored name stays until the user picks another).
    uint32_t prefsDefaultMissing;
    // The results dialog's status words.
    char temporaryWord[kPanoseStatusWordMax + 1];
    char permanentWord[kPanoseStatusWordMax + 1];
};

// The engine object locked for one call, and with `withSettings` its settings image as well
// (engine().settingsLocked points at it meanwhile). Both are unlocked with the holder.
class PanoseEngineAccess {
public:
    explicit PanoseEngineAccess(HGLOBAL engine, bool withSettings = true);
    ~PanoseEngineAccess();
    PanoseEngineAccess(const PanoseEngineAccess &) = delete;
    PanoseEngineAccess &operator=(const PanoseEngineAccess &) = delete;

    // Whether everything asked for is locked.
    explicit operator bool() const { return engine_ && (!withSettings_ || settings_); }
    PanoseEngine &engine() const { return *engine_; }
    PanoseSettings &settings() const { return *settings_; }

private:
    HGLOBAL handle_;
    bool withSettings_;
    PanoseSettings *outerSettings_ = nullptr; // an enclosing holder's, put back at the end
    PanoseEngine *engine_ = nullptr;
    PanoseSettings *settings_ = nullptr;
};

// Opens an engine into *engine: kPanoseSuccess; kPanoseOutOfMemory when the object cannot be
// had; kPanoseFailure (everything released, *engine null) when the database or the settings
// fail. A null path means "panose100.bin" in the Windows folder. A settings file that exists
// but cannot be read is kept beside it as "panose100.bin.bad" and a fresh one is made.
uint16_t PanoseEngineOpen(HGLOBAL *engine, const char *settingsPath, uint16_t openValue);
// Closes the engine, saving the settings file as the mode says; the engine is gone in every
// case but a handle that cannot be locked (kPanoseFailure). kPanoseSettingsNotSaved when the
// save failed: the old file stays.
uint16_t PanoseEngineClose(HGLOBAL engine, uint16_t mode);

// Takes `name` as the font manager's fallback default: its label with string 6977 and its
// PANOSE number. kPanoseFailure for an engine that cannot be locked.
uint16_t PanoseSetFMDefaultFont(HGLOBAL engine, const char *name);

// The preferences' default font as this run uses it: the stored one, or the fallback default
// while the stored one is not installed.
struct PanoseRunDefault {
    const char *name;
    const uint8_t *number;
};
PanoseRunDefault PanosePrefsDefaultForRun(const PanoseEngine &engine,
                                          const PanosePreferences &preferences);

// The engine's error word.
uint16_t PanoseGetErrorWord(HGLOBAL engine);
// Shows the error word as a warning box owned by the active window (nothing for 0), clearing
// it when asked. kPanoseFailure when the engine cannot be locked or a string is missing.
uint16_t ShowPanoseError(HGLOBAL engine, bool clear);
