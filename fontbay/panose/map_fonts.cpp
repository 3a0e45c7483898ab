// The matching cascade: alternate spellings first, then per missing font the steps from the
// font itself down to the font manager's default, each a small search of the available list.
#include "fontbay/panose/map_fonts.h"

#include <cstring>
#include <optional>

#include "fontbay/panose/font_list.h"
#include "fontbay/panose/panose_dialogs.h"
#include "fontbay/panose/panose_engine.h"
#include "fontbay/panose/settings_file.h"
#include "fontbay/panose/text_field.h"
#include "tvxi18n/tvxi18n.h"

namespace {

constexpr uint8_t kDefaultCharset = 1; // DEFAULT_CHARSET: asked for no charset in particular

// The charsets a step looks at: one, or any.
struct CharsetFilter {
    uint8_t charset;
    bool any;

    static CharsetFilter only(uint8_t charset) { return {charset, false}; }
    static CharsetFilter all() { return {0, true}; }
    bool accepts(uint8_t c) const { return any || c == charset; }
};

// The match is exact, byte for byte and case-sensitive: "Arial" and "arial" differ. Neither
// pointer may be null, so find() tests its optional names before calling this.
bool same_text(const char *a, const char *b) {
    return std::strcmp(a, b) == 0;
}

// The candidates of the PANOSE search: the available records, each reported in the wanted
// charset when any charset will do.
struct Candidates {
    const PanoseLockedFontList *list;
    bool anyCharset;
};

// Callback that PanoseBestMatches uses to read candidate i, with the Candidates struct arriving as
// an untyped pointer. A slot without a record yields null, and the charset is written only when
// the caller passes somewhere to put it. With anyCharset set, the wanted charset is itself
// DEFAULT_CHARSET, so reporting that value for each record makes every candidate agree with the
// request.
const uint8_t *candidate_number(const void *candidates, uint16_t i, uint8_t *charset) {
    const auto &c = *static_cast<const Candidates *>(candidates);
    const PanoseFontRecord *record = c.list->record(i);
    if (!record)
        return nullptr;
    if (charset)
        *charset = c.anyCharset ? kDefaultCharset : record->charset;
    return record->panose;
}

// Renames each missing font by the first spelling rule whose source side equals its name; the mode
// decides which side is the source. The records are changed in place, so the caller's missing list
// keeps the new names.
void rename_by_spellings(GArray &spellings, PanoseLockedFontList &missing, int mode) {
    const bool toWindows = mode == kPanoseSpellMacintoshToWindows;
    for (uint16_t i = 0; i < missing.array().index_bound(); ++i) {
        PanoseFontRecord *record = missing.record(i);
        if (!record)
            continue;
        for (uint16_t r = 0; r < spellings.index_bound(); ++r) {
            const uint8_t *element = spellings.element_in_use(r);
            if (!element)
                continue;
            const PanoseSpelling rule = PanoseDecodeSpelling(element);
            const char *from = toWindows ? rule.macintoshName : rule.windowsName;
            if (!same_text(record->name, from))
                continue;
            PanoseCopyField(record->name, toWindows ? rule.windowsName : rule.macintoshName);
            // The name was written through the record pointer rather than through a call on the
            // array, so the array is marked as changed here.
            missing.array().modified = 1;
            // At most one rule applies per font, which keeps rules from chaining. With rules A to
            // B and B to C, a font named A ends as B, not C.
            break;
        }
    }
}

// Works out the result of one missing font at a time against the locked lists.
class Cascade {
public:
    // The preferences' default is worked out once here and reused for every missing font. The
    // engine, the exceptions and the available list are held by reference, so they must stay alive
    // and locked for as long as the cascade is used.
    Cascade(PanoseEngine &engine, const PanoseSettings &settings,
            const PanoseLockedFontList &available)
        : engine_(engine), prefsDefault_(PanosePrefsDefaultForRun(engine, settings.preferences)),
          exceptions_(settings.exceptions), available_(available) {}

    // The steps build their results from fresh(), where index is zero, so the missing font's index
    // is stamped on afterwards. It ties the result to its missing font, while fontWord refers to
    // the available one.
    PanoseFontRecord result_for(const PanoseFontRecord &missing) {
        PanoseFontRecord result = choose(missing);
        result.index = missing.index;
        return result;
    }

private:
    // The order of the steps is the rule here: an available exact match beats even an exception
    // written for that font, and an exception beats the PANOSE search. Some result is always
    // returned, because the last step needs no available font.
    PanoseFontRecord choose(const PanoseFontRecord &m) {
        if (const auto *a = exact(m))
            return found(*a, kPanoseStatusFound);
        if (auto exception = exception_for(m)) {
            switch (exception->kind) {
            case kPanoseExceptionPrefsDefault:
                // Passing false leaves out the "any font of that charset" step, so an exception
                // that asks for the preferences' default goes from that default straight on to the
                // font manager's.
                return default_fonts(m, false);
            case kPanoseExceptionFMDefault:
                return fm_default();
            default:
                // The substitute may be in any charset. If it is not available, control leaves the
                // switch and the PANOSE search gets its turn, as if there had been no exception.
                if (const auto *a = find(exception->substituteName, exception->substituteSecondName,
                                         CharsetFilter::all()))
                    return found(*a, kPanoseStatusFound);
            }
        }
        if (auto nearest = nearest_by_panose(m))
            return *nearest;
        return default_fonts(m, true);
    }

    // The steps after the PANOSE search: the preferences' default in the font's charset, any
    // font of that charset (when asked), the preferences' default in any charset, and last the
    // font manager's default.
    PanoseFontRecord default_fonts(const PanoseFontRecord &m, bool anyOfCharset) {
        // Found in the right charset, the default keeps the second name of the available record;
        // the later step that accepts any charset blanks it instead.
        if (const auto *a = find_in_charset(prefsDefault_.name, nullptr, m.charset))
            return prefs_default(*a, a->secondName);
        // With both names null only the charset is tested, so this is the first listed font of
        // that charset. For a font asked in DEFAULT_CHARSET it can be the first record of the
        // whole list.
        const PanoseFontRecord *any =
            anyOfCharset ? find_in_charset(nullptr, nullptr, m.charset) : nullptr;
        if (any) {
            PanoseFontRecord r = found(*any, kPanoseStatusFound);
            // The font was picked for its charset alone, so its second name is dropped from the
            // result; fontWord still points to the record.
            r.secondName[0] = 0;
            return r;
        }
        // This can only help a font with a specific charset. For DEFAULT_CHARSET the first step
        // has already looked through all charsets for the same name.
        if (const auto *a = find(prefsDefault_.name, nullptr, CharsetFilter::all()))
            return prefs_default(*a, "");
        return fm_default();
    }

    const PanoseFontRecord *exact(const PanoseFontRecord &m) const {
        return find_in_charset(m.name, m.secondName, m.charset);
    }

    // The first record in the charset; failing that, for a font asked in DEFAULT_CHARSET, the
    // first in any charset.
    const PanoseFontRecord *find_in_charset(const char *name, const char *secondName,
                                            uint8_t charset) const {
        // A record that really carries the charset wins over an earlier one that does not. If
        // DEFAULT_CHARSET is asked and the name sits in slot 0 with charset 0 and in slot 3 with
        // charset 1, slot 3 is returned.
        if (const auto *a = find(name, secondName, CharsetFilter::only(charset)))
            return a;
        return charset == kDefaultCharset ? find(name, secondName, CharsetFilter::all()) : nullptr;
    }

    // The first available record in the charsets with that name and second name (either one
    // left out when null).
    const PanoseFontRecord *find(const char *name, const char *secondName,
                                 CharsetFilter charset) const {
        // The loop runs to the index bound and not to the count, since slots in between can be
        // without a record. Among duplicates the lowest slot wins.
        for (uint16_t i = 0; i < available_.array().index_bound(); ++i) {
            const PanoseFontRecord *a = available_.record(i);
            if (a && charset.accepts(a->charset) && (!name || same_text(a->name, name)) &&
                (!secondName || same_text(a->secondName, secondName)))
                return a;
        }
        return nullptr;
    }

    // Both names must match, but the charset is not compared, so one exception serves a font in
    // every charset. The first matching element in list order decides.
    std::optional<PanoseException> exception_for(const PanoseFontRecord &m) const {
        for (uint16_t i = 0; i < exceptions_.index_bound(); ++i) {
            const uint8_t *element = exceptions_.element_in_use(i);
            if (!element)
                continue;
            PanoseException e = PanoseDecodeException(element);
            if (same_text(e.missingName, m.name) && same_text(e.missingSecondName, m.secondName))
                return e;
        }
        return std::nullopt;
    }

    // Asks the matcher for the single best candidate. The threshold and fallback it works with are
    // stored in engine_.match, so PanoseMapFonts sets them before the cascade runs.
    std::optional<PanoseFontRecord> nearest_by_panose(const PanoseFontRecord &m) {
        const Candidates candidates{&available_, m.charset == kDefaultCharset};
        // Distance starts as "no match" because index alone cannot show a failed search: its
        // starting value 0 may well be a real record.
        uint16_t index = 0, distance = kPanoseNoMatch;
        PanoseBestMatches(&engine_.match, &index, &distance, m.panose, 1, &candidates,
                          available_.array().index_bound(), candidate_number, m.panose[0],
                          m.charset);
        const PanoseFontRecord *a = available_.record(index);
        if (distance == kPanoseNoMatch || !a)
            return std::nullopt;
        PanoseFontRecord r = found(*a, kPanoseStatusNearest);
        // Only this step fills in a distance; in other results it stays at the zero from fresh().
        r.distance = int16_t(distance);
        return r;
    }

    // Copies the identity of an available record into a result and stores that record's index in
    // fontWord. The index field is left for result_for().
    static PanoseFontRecord found(const PanoseFontRecord &a, int16_t status) {
        PanoseFontRecord r = fresh();
        std::memcpy(r.name, a.name, sizeof r.name);
        std::memcpy(r.secondName, a.secondName, sizeof r.secondName);
        r.charset = a.charset;
        std::memcpy(r.panose, a.panose, sizeof r.panose);
        r.fontWord = a.index;
        r.status = status;
        return r;
    }

    // The preferences' default font, standing on available record a.
    PanoseFontRecord prefs_default(const PanoseFontRecord &a, const char *secondName) const {
        PanoseFontRecord r = fresh();
        // The result mixes two sources: name and PANOSE number come from the preferences, charset
        // and fontWord from the available record.
        PanoseCopyField(r.name, prefsDefault_.name);
        PanoseCopyField(r.secondName, secondName);
        r.charset = a.charset;
        std::memcpy(r.panose, prefsDefault_.number, sizeof r.panose);
        r.fontWord = a.index;
        r.flags |= kPanoseResultPrefsDefault;
        r.status = kPanoseStatusPrefsDefault;
        return r;
    }

    // The end of the cascade, which cannot fail. No available record stands behind it, so fontWord
    // is -1 and the charset is the current one. The status is the same as for a font that was
    // found; the flag tells the two apart.
    PanoseFontRecord fm_default() const {
        PanoseFontRecord r = fresh();
        PanoseCopyField(r.name, engine_.fmDefaultName);
        r.charset = uint8_t(I18NGetCurrentCharset());
        std::memcpy(r.panose, engine_.fmDefaultNumber, sizeof r.panose);
        r.fontWord = -1;
        r.flags |= kPanoseResultFMDefault;
        r.status = kPanoseStatusFound;
        return r;
    }

    // Common start of every result: all fields zero, names empty, and the permanent flag set.
    // Later flags must be added with |= to keep it.
    static PanoseFontRecord fresh() {
        PanoseFontRecord r{};
        r.flags = kPanoseResultPermanent;
        return r;
    }

    PanoseEngine &engine_;
    const PanoseRunDefault prefsDefault_;
    const GArray &exceptions_;
    const PanoseLockedFontList &available_;
};

// Appends one result per missing font; false when one cannot be stored.
bool map_all(Cascade &cascade, const PanoseLockedFontList &missing, HGLOBAL resultList) {
    // This lock lasts only for the function, so the list is unlocked again before the caller
    // returns it, deletes it or shows it.
    PanoseLockedFontList results(resultList);
    if (!results)
        return false;
    for (uint16_t i = 0; i < missing.array().index_bound(); ++i) {
        const PanoseFontRecord *m = missing.record(i);
        if (!m)
            continue;
        const PanoseFontRecord result = cascade.result_for(*m);
        // Stops at the first failed append. The partly filled list is left to the caller, which
        // deletes it.
        if (results.array().append(&result) != PanoseError::None)
            return false;
    }
    return true;
}

// "Always" ignores the preferences. "If wanted" needs both the preference and a record in slot 0
// of the available list; any other mode means no dialog.
bool wants_results_dialog(int dialogMode, const PanoseSettings &settings,
                          const PanoseLockedFontList &available) {
    if (dialogMode == kPanoseResultsAlways)
        return true;
    return dialogMode == kPanoseResultsIfWanted && settings.preferences.showResults &&
           available.record(0) != nullptr;
}

// The results dialog over the pass's lists, which the engine object carries meanwhile.
uint16_t show_results(PanoseEngine &engine, HGLOBAL engineHandle, HGLOBAL resultList,
                      PanoseLockedFontList &available, PanoseLockedFontList &missing,
                      HWND parentWindow, int ownerFlag) {
    PanoseLockedFontList results(resultList, true);
    if (!results)
        return kPanoseFailure;
    engine.resultList = &results.array();
    engine.availableList = &available.array();
    engine.missingList = &missing.array();
    const uint16_t shown = ShowMatchingResults(parentWindow, engineHandle, ownerFlag);
    // The pointers refer to lock objects of this call and its caller, and results is destroyed on
    // return, so they must not stay in the engine after the dialog closes.
    engine.resultList = engine.availableList = engine.missingList = nullptr;
    return shown;
}

} // namespace

// Runs in a fixed order: lock the inputs, create the result list, apply the spellings, set up the
// matcher, map every font, then perhaps show the dialog. A returned list belongs to the caller;
// once the list exists, each path that returns null deletes it first.
HGLOBAL PanoseMapFonts(HGLOBAL engineHandle, HGLOBAL availableList, HGLOBAL missingList,
                       HWND parentWindow, int spellingMode, int dialogMode, int ownerFlag,
                       int *cancelled) {
    // Cleared ahead of the early returns, so the caller can tell a cancelled dialog from a failure
    // on every path.
    if (cancelled)
        *cancelled = 0;
    PanoseEngineAccess access(engineHandle);
    PanoseLockedFontList available(availableList, true);
    PanoseLockedFontList missing(missingList, true);
    if (!access || !available || !missing || available.array().count() == 0 ||
        missing.array().count() == 0)
        return nullptr;
    PanoseEngine &engine = access.engine();
    PanoseSettings &settings = access.settings();
    // Both arrays stay locked until the function returns, because the cascade reads the exceptions
    // by reference for each font.
    GArrayLock exceptions(settings.exceptions), spellings(settings.spellings);
    if (!exceptions || !spellings)
        return nullptr;

    // Created before the spellings run, so a failure here leaves the missing list's names
    // untouched.
    HGLOBAL results = PanoseNewFontList(missing.array().count());
    if (!results)
        return nullptr;
    // Must come before the cascade, since the exact match and the exceptions compare the renamed
    // names. A mode that is neither of the two renames nothing.
    if (spellingMode == kPanoseSpellWindowsToMacintosh ||
        spellingMode == kPanoseSpellMacintoshToWindows)
        rename_by_spellings(settings.spellings, missing, spellingMode);
    PanoseSetThreshold(&engine.match, settings.preferences.tolerance);
    PanoseSetFallback(&engine.match, 0);

    Cascade cascade(engine, settings, available);
    if (!map_all(cascade, missing, results)) {
        PanoseDeleteFontList(results);
        return nullptr;
    }
    if (!wants_results_dialog(dialogMode, settings, available))
        return results;
    const uint16_t shown =
        show_results(engine, engineHandle, results, available, missing, parentWindow, ownerFlag);
    if (shown == kPanoseSuccess)
        return results;
    // Only a cancelled dialog sets the flag. A dialog that failed also loses the results, but
    // leaves the flag at 0. The renamed missing fonts stay renamed in both cases.
    if (shown == kPanoseCancelled && cancelled)
        *cancelled = 1;
    PanoseDeleteFontList(results);
    return nullptr;
}
