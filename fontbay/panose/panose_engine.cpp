// Opening and closing the engine, its fallback default font and its error boxes.
#include "fontbay/panose/panose_engine.h"

#include <cstring>

#include "fontbay/panose/engine_resources.h"
#include "fontbay/panose/panose_lookup.h"
#include "fontbay/panose/panose_result.h"
#include "fontbay/panose/text_field.h"
#include "win32/gdi32.h"
#include "win32/global_block.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

// The face name of the stock variable-pitch system font; empty when it cannot be had.
void stock_face_name(char (&face)[LF_FACESIZE]) {
    face[0] = 0;
    LOGFONTA font{};
    HGDIOBJ stock = GetStockObject(ANSI_VAR_FONT);
    if (stock && GetObjectA(stock, sizeof font, &font) == int(sizeof font))
        PanoseCopyField(face, font.lfFaceName);
}

void set_fm_default(PanoseEngine &engine, const char *name) {
    PanoseCopyField(engine.fmDefaultName, name);
    PanoseBuildLabel(engine.fmDefaultName, kPanoseStringFMDefaultSuffix, engine.fmDefaultLabel,
                     sizeof engine.fmDefaultLabel);
    PanoseLookupByName(engine.fmDefaultName, engine.fmDefaultNumber);
}

// Whether the settings are to be saved at a close in this mode.
bool wants_save(HGLOBAL settings, uint16_t mode) {
    if (mode == kPanoseCloseSave)
        return true;
    if (mode != kPanoseCloseSaveIfChanged)
        return false;
    tvx::LockedBlock locked(settings);
    return !locked || locked.as<PanoseSettings>()->any_modified(); // unreadable: try, and fail
}

// Steps of an open that can fail; what they made is released by the caller.
bool open_settings(PanoseEngine &engine, const char *settingsPath) {
    engine.settings = PanoseLoadOrCreateSettings(&engine, settingsPath);
    tvx::LockedBlock settings(engine.settings);
    if (!settings)
        return false;
    settings.as<PanoseSettings>()->clear_modified(); // the image is what the file holds
    return true;
}

} // namespace

PanoseEngineAccess::PanoseEngineAccess(HGLOBAL engine, bool withSettings)
    : handle_(engine), withSettings_(withSettings) {
    if (!engine || GlobalSize(engine) < sizeof(PanoseEngine))
        return;
    engine_ = static_cast<PanoseEngine *>(GlobalLock(engine));
    if (!engine_ || !withSettings)
        return;
    outerSettings_ = engine_->settingsLocked;
    HGLOBAL image = engine_->settings;
    if (image && GlobalSize(image) >= sizeof(PanoseSettings))
        settings_ = static_cast<PanoseSettings *>(GlobalLock(image));
    engine_->settingsLocked = settings_ ? settings_ : outerSettings_;
}

PanoseEngineAccess::~PanoseEngineAccess() {
    if (settings_) {
        engine_->settingsLocked = outerSettings_;
        GlobalUnlock(engine_->settings);
    }
    if (engine_)
        GlobalUnlock(handle_);
}

uint16_t PanoseEngineOpen(HGLOBAL *out, const char *settingsPath, uint16_t openValue) {
    if (!out)
        return kPanoseFailure;
    *out = nullptr;
    tvx::GlobalBlock block = tvx::GlobalBlock::allocate(kPanoseBlockFlags, sizeof(PanoseEngine));
    if (!block)
        return kPanoseOutOfMemory;
    tvx::LockedBlock locked(block.get());
    if (!locked)
        return kPanoseFailure;
    auto &engine = *locked.as<PanoseEngine>();
    if (LoadPanoseDatabase() != kPanoseSuccess)
        return kPanoseFailure;
    if (!open_settings(engine, settingsPath) ||
        PanoseMatchInit(&engine.match, sizeof engine.match) <= 0) {
        FreeExceptionsFile(engine.settings);
        ReleasePanoseDatabase();
        return kPanoseFailure;
    }
    engine.openValue = openValue;

    char face[LF_FACESIZE];
    stock_face_name(face);
    set_fm_default(engine, face);
    PanoseLoadString(kPanoseStringTemporary, engine.temporaryWord, sizeof engine.temporaryWord);
    PanoseLoadString(kPanoseStringPermanent, engine.permanentWord, sizeof engine.permanentWord);
    *out = block.release();
    return kPanoseSuccess;
}

uint16_t PanoseEngineClose(HGLOBAL handle, uint16_t mode) {
    uint16_t result = kPanoseSuccess;
    {
        PanoseEngineAccess access(handle, false);
        if (!access)
            return kPanoseFailure;
        auto &engine = access.engine();
        if (wants_save(engine.settings, mode) && WriteExceptionsFile(engine.settings) != 0)
            result = kPanoseSettingsNotSaved;
        PanoseMatchEnd(&engine.match);
        FreeExceptionsFile(engine.settings);
        engine.settings = nullptr;
    }
    GlobalFree(handle);
    ReleasePanoseDatabase();
    return result;
}

uint16_t PanoseSetFMDefaultFont(HGLOBAL handle, const char *name) {
    PanoseEngineAccess access(handle, false);
    if (!access)
        return kPanoseFailure;
    set_fm_default(access.engine(), name);
    return kPanoseSuccess;
}

PanoseRunDefault PanosePrefsDefaultForRun(const PanoseEngine &engine,
                                          const PanosePreferences &preferences) {
    if (engine.prefsDefaultMissing)
        return {engine.fmDefaultName, engine.fmDefaultNumber};
    return {preferences.defaultName, preferences.defaultNumber};
}

uint16_t PanoseGetErrorWord(HGLOBAL handle) {
    PanoseEngineAccess access(handle, false);
    return access ? access.engine().errorWord : 0;
}

uint16_t ShowPanoseError(HGLOBAL handle, bool clear) {
    PanoseEngineAccess access(handle, false);
    if (!access)
        return kPanoseFailure;
    auto &engine = access.engine();
    const uint16_t code = engine.errorWord;
    if (code == 0)
        return kPanoseSuccess;
    char caption[256], text[256];
    if (PanoseLoadString(kPanoseErrorCaptionBase + code, caption, sizeof caption) == 0 ||
        PanoseLoadString(kPanoseErrorCaptionBase + code + 1, text, sizeof text) == 0)
        return kPanoseFailure;
    MessageBoxA(GetActiveWindow(), text, caption, MB_OK | MB_ICONWARNING);
    if (clear)
        engine.errorWord = 0;
    return kPanoseSuccess;
}
