// Font-mapping sessions: a document's fonts set one by one, mapped in one pass (the catalogue,
// the device, the nearest style a found face offers, the PANOSE engine, the default font) and
// read back with how each was mapped.
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "fontbay/atm_binding.h"
#include "fontbay/document_fonts.h"
#include "fontbay/face_lookup.h"
#include "fontbay/font_manager_state.h"
#include "fontbay/panose/panose_number.h"
#include "fontbay/panose/selected_font.h"
#include "fontbay/panose_hooks.h"
#include "mfc/afxwin.h"
#include "win32/bytes.h"

using namespace fontbay;

namespace {

// Entry flag bits.
constexpr DWORD kEntryHasStyle = 0x1;
constexpr DWORD kEntryHasPanose = 0x2;
constexpr DWORD kEntryPermanent = 0x4; // set as a pass starts; the engine's result flag after
constexpr int kEntryKindShift = 3;
// The kind fills bits 3 and 4, so the mask is 0x18 and a kind must lie between 0 and 3.
constexpr DWORD kEntryKindMask = 0x3 << kEntryKindShift;

// The older fields of a style word (underline, strike-out, superscript/subscript kinds).
constexpr FMStyleWord kOlderStyleFields = 0x1FFC0000;

// A LOGFONT name field has 32 bytes, one of them for the terminator, which leaves 31 characters.
constexpr int kFaceNameMax = LF_FACESIZE - 1;

// The device check's font: its size and the precision the original check asked for.
constexpr LONG kCheckHeight = 1000;
constexpr BYTE kCheckClipPrecision = 0x80; // CLIP_EMBEDDED
constexpr BYTE kCheckQuality = 2;          // PROOF_QUALITY
// The check reads the first 68 bytes of the 'OS/2' table: the version-0 fields up to fsSelection.
constexpr DWORD kOs2Tag = DWORD('O') | DWORD('S') << 8 | DWORD('/') << 16 | DWORD('2') << 24;
constexpr DWORD kOs2CheckSize = 68;
constexpr size_t kOs2WeightClassOffset = 4;
constexpr size_t kOs2SelectionOffset = 62;
constexpr uint16_t kOs2SelectionItalic = 0x1;

// One requested font and its result. XFMSetMapFont fills in the request and a mapping pass fills
// in the result. kNoFont in resultFontId marks an entry as still unmapped, and both the engine
// step and finish rely on that mark.
struct FMMapEntry {
    DWORD flags = 0;
    char name[64] = {};
    BYTE charset = 0;
    char secondName[32] = {};
    FMStyleWord requestedStyle = 0;
    BYTE panose[kPanoseDigits] = {};
    FMFontId resultFontId = kNoFont;
    // Nonzero while a nearest style offered by a found face is on record. finish then reports it
    // in place of the low bits of requestedStyle.
    FMStyleWord styleHint = 0;
    FMStyleWord resultStyle = 0;

    bool has_style() const { return (flags & kEntryHasStyle) != 0; }
    int kind() const { return int((flags & kEntryKindMask) >> kEntryKindShift); }
    // Replaces the kind bits and leaves the style, PANOSE and permanent flags alone: flags 0x5
    // with kind 2 become 0x15. The kind is not masked here, so a value above 3 would spill into
    // higher bits.
    void set_result(FMFontId id, FMStyleWord style, int kind) {
        resultFontId = id;
        resultStyle = style;
        flags = (flags & ~kEntryKindMask) | (DWORD(kind) << kEntryKindShift);
    }
    void set_permanent(bool on) { flags = on ? flags | kEntryPermanent : flags & ~kEntryPermanent; }
};

// The name and style a lookup uses for an entry.
struct Lookup {
    char name[64];
    FMStyleWord style;
};

} // namespace

// The position in entries is the index that hosts receive and that the engine hands back in its
// rows. Entries are only ever appended, so an index stays valid until the session is deleted,
// which frees the entries too.
struct FMMapSession {
    std::vector<std::unique_ptr<FMMapEntry>> entries;

    // Gives null for an index out of range. The negative test must come before the cast to size_t,
    // which would turn -1 into a huge number.
    FMMapEntry *entry(int index) const {
        return index >= 0 && size_t(index) < entries.size() ? entries[size_t(index)].get()
                                                            : nullptr;
    }
};

namespace {

// Cuts the text to size - 1 characters and ends it with a null; a null source gives an empty
// string. A 64-byte field thus keeps 63 characters.
void copy_text(char *to, size_t size, const char *from) {
    lstrcpynA(to, from ? from : "", int(size));
}

// Starts from kNoFont and style 0, so these are what the entry gets if XFMGetDefaultFont writes
// nothing.
void default_font_as_mapping(FMMapEntry &entry) {
    FMFontId id = kNoFont;
    FMStyleWord style = 0;
    XFMGetDefaultFont(&id, &style);
    entry.set_result(id, style, FM_MAPPED_FM_DEFAULT);
}

struct DeviceFace {
    char name[LF_FACESIZE];
    FMStyleWord style;
    bool found;
};

int CALLBACK take_first_face(const LOGFONTA *logfont, const TEXTMETRICA *, DWORD, LPARAM param) {
    auto &face = *reinterpret_cast<DeviceFace *>(param);
    copy_text(face.name, sizeof face.name, logfont->lfFaceName);
    face.style = FMStyleFromWeight(logfont);
    face.found = true;
    // Returning 0 ends the enumeration, so a later face cannot overwrite the first.
    return 0;
}

// The first face GDI enumerates for the family on the screen DC. A name too long for a LOGFONT
// is asked cut, and counts as unknown unless GDI answers with that very name.
bool FMEnumDeviceFonts(const char *name, DeviceFace &face) {
    // Clearing first makes found false when there is no screen DC or the callback never runs.
    face = {};
    HDC dc = GetDC(nullptr);
    if (!dc)
        return false;
    LOGFONTA logfont = {};
    // With DEFAULT_CHARSET the enumeration covers the family in whatever character sets it has.
    logfont.lfCharSet = DEFAULT_CHARSET;
    copy_text(logfont.lfFaceName, sizeof logfont.lfFaceName, name);
    EnumFontFamiliesExA(dc, &logfont, take_first_face, reinterpret_cast<LPARAM>(&face), 0);
    ReleaseDC(nullptr, dc);
    if (face.found && std::strlen(name) > size_t(kFaceNameMax) && std::strcmp(face.name, name) != 0)
        face.found = false;
    return face.found;
}

// The lookup name and style of an entry: its own with a style; else what GDI reports for the
// family (only the low style bits replaced). False when GDI knows no such family.
bool lookup_for(const FMMapEntry &entry, Lookup &lookup) {
    // When the result is false, lookup.name has not been filled in and must not be used.
    lookup.style = entry.requestedStyle;
    if (entry.has_style()) {
        copy_text(lookup.name, sizeof lookup.name, entry.name);
        return true;
    }
    DeviceFace face;
    if (!FMEnumDeviceFonts(entry.name, face))
        return false;
    copy_text(lookup.name, sizeof lookup.name, face.name);
    // The fields outside kStyleBits still come from the request; only the low bits follow the face
    // GDI reported.
    lookup.style = (lookup.style & ~kStyleBits) | (face.style & kStyleBits);
    return true;
}

// Font file tables store their numbers high byte first, so the bytes 0x02 0xBC read as 700.
uint16_t big_endian_word(const uint8_t *at) {
    return uint16_t(at[0] << 8 | at[1]);
}

// The font GDI selects on a display information context for the name, weight and slant is the
// named one in that weight and slant.
bool display_has_font(const char *name, FMStyleWord style) {
    HDC ic = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
    if (!ic)
        return false;
    LOGFONTA logfont = {};
    logfont.lfHeight = kCheckHeight;
    // Sets the weight and slant in the LOGFONT from the style; the checks below compare the
    // selected font with these same two fields.
    FMWeightFromStyle(&style, &logfont);
    logfont.lfCharSet = DEFAULT_CHARSET;
    logfont.lfClipPrecision = kCheckClipPrecision;
    logfont.lfQuality = kCheckQuality;
    copy_text(logfont.lfFaceName, sizeof logfont.lfFaceName, name);
    bool present = false;
    {
        // The inner block ends the life of font before DeleteDC, so its destructor still runs
        // while the context exists.
        SelectedFont font(ic, logfont);
        char selected[LF_FACESIZE] = "";
        TEXTMETRICA metrics = {};
        // GDI answers a request for an unknown font with a substitute, so a successful selection
        // proves nothing by itself. The name, weight and slant of what was really selected must
        // all agree.
        present = font.selected() && GetTextFaceA(ic, LF_FACESIZE, selected) > 0 &&
                  std::strcmp(selected, name) == 0 && GetTextMetricsA(ic, &metrics) &&
                  metrics.tmWeight == logfont.lfWeight &&
                  (metrics.tmItalic != 0) == (logfont.lfItalic != 0);
        uint8_t os2[kOs2CheckSize];
        // This second test can only turn a yes into a no. A font whose table cannot be read in
        // full keeps the answer from the metrics.
        if (present && GetFontData(ic, kOs2Tag, 0, os2, kOs2CheckSize) == kOs2CheckSize) {
            LONG weight = logfont.lfWeight;
            // GDI can embolden or slant a plain face and report the result in its metrics, while
            // the table still describes the font itself. Asked for 700, a face of weight class 400
            // gives 400 & 700 = 144, which is not 700, so it is turned down.
            present = (big_endian_word(os2 + kOs2WeightClassOffset) & weight) == weight &&
                      (!logfont.lfItalic ||
                       (big_endian_word(os2 + kOs2SelectionOffset) & kOs2SelectionItalic));
        }
    }
    DeleteDC(ic);
    return present;
}

// The device check: the type manager first, then the display. A font found is added as a
// document font of the owner, marked by how it was found; its id, or -1.
FMFontId add_device_font(const Lookup &lookup, BYTE charset, int owner) {
    if (std::strlen(lookup.name) > size_t(kFaceNameMax))
        return kNoFont; // no LOGFONT holds the name: no device can report it as asked
    // A font the type manager has is its font; while Type 1 fonts are off nothing is added then.
    int kind = kKindGdi;
    // The order decides the mark: a font known to both the type manager and the display is added
    // as kKindAtm, and the display is not asked.
    if (FMAtmHasFont(lookup.name, lookup.style))
        kind = kKindAtm;
    else if (!display_has_font(lookup.name, lookup.style))
        return kNoFont;
    return FMAddDocumentFontChecked(lookup.name, charset, lookup.style, owner, &kind);
}

// Settings that hold for a whole pass. With owner 0 no device font is added and the engine is told
// that there is no owner. catalogueChanged may be null when the caller does not want the answer.
struct PassOptions {
    int quiet;
    HWND parentWindow;
    int subset;
    int owner;
    int *catalogueChanged;
};

// Runs one pass in three steps. map_entry looks up each entry by name and queues those it cannot
// place for the PANOSE engine, take_engine_results writes the engine's rows back by entry index,
// and finish gives what is left a last lookup or the default font. Make a new object for each
// pass: availableReady_ and sentToEngine_ are never reset, and the session must outlive the
// object.
class MappingPass {
public:
    MappingPass(FMMapSession &session, const PassOptions &options)
        : session_(session), options_(options) {}

    // Gives 0, or -2 when the engine step returns -2. In that case finish is skipped, so entries
    // still waiting keep kNoFont and no final style is worked out.
    int run() {
        if (options_.catalogueChanged)
            *options_.catalogueChanged = 0;
        panoseAllowed_ = PanoseIsMappingAllowed() != 0;
        // Engine rows name their entry by index alone, so rows left from another session would
        // land on the wrong fonts.
        PanoseFreeMappingLists();
        for (size_t i = 0; i < session_.entries.size(); ++i)
            map_entry(int(i), *session_.entries[i]);
        // Other nonzero engine results do not end the pass; the waiting entries still hold kNoFont
        // and are settled by finish.
        if (sentToEngine_ && take_engine_results() == -2)
            return -2;
        for (auto &entry : session_.entries)
            finish(*entry);
        return 0;
    }

private:
    void map_entry(int index, FMMapEntry &entry) {
        entry.flags |= kEntryPermanent;
        Lookup lookup;
        if (lookup_for(entry, lookup)) {
            // A hint is asked for only while none is stored, so one kept from an earlier pass over
            // the same session is not overwritten.
            FMStyleWord *hint = entry.styleHint == 0 ? &entry.styleHint : nullptr;
            FMFontId id = find(lookup, entry.charset, hint);
            // The device is asked only for a document's pass over the whole catalogue, since a
            // font found there is added in that owner's name.
            if (id < 0 && options_.owner != 0 && !options_.subset) {
                id = add_device_font(lookup, entry.charset, options_.owner);
                if (id >= 0 && options_.catalogueChanged)
                    *options_.catalogueChanged = 1;
            }
            if (id >= 0) {
                // A styled entry found as asked must report its own style, so a hint is dropped.
                // An entry without a style keeps it, because finish would otherwise fall back on
                // requestedStyle.
                if (entry.has_style())
                    entry.styleHint = 0;
                entry.set_result(id, lookup.style, FM_MAPPED_AS_NAMED);
                return;
            }
            if (retry_with_hint(entry, lookup))
                return;
        }
        send_to_engine(index, entry);
    }

    // Searches with the subset and owner of this pass. A negative id means that nothing was found,
    // and a null hint says that the caller wants no nearest style.
    FMFontId find(const Lookup &lookup, BYTE charset, FMStyleWord *hint) const {
        return FMFindMappableFont(lookup.name, charset, &lookup.style, options_.subset,
                                  options_.owner, hint);
    }

    // The found face lacks the style: the nearest style it offers. The hint stays, so that the
    // result reports the style the face offers.
    bool retry_with_hint(FMMapEntry &entry, Lookup lookup) {
        if (!entry.has_style() || entry.styleHint == 0)
            return false;
        // The lookup is a copy, so the caller's stays as it was. A request for 0x1000 with the
        // hint 0x40 is searched again as 0x40.
        lookup.style = (lookup.style & ~kStyleBits) | (entry.styleHint & kStyleBits);
        FMFontId id = find(lookup, entry.charset, nullptr);
        if (id >= 0) {
            entry.set_result(id, lookup.style, FM_MAPPED_AS_NAMED);
            return true;
        }
        // No face was taken in the hinted style, so finish must not report that style.
        entry.styleHint = 0;
        return false;
    }

    void send_to_engine(int index, FMMapEntry &entry) {
        // take_engine_results takes kNoFont to mean that the entry awaits its row. An id left from
        // an earlier pass would make it choose the default font instead.
        entry.resultFontId = kNoFont;
        // The list of available fonts is prepared when the first entry needs it, and at most once
        // in a pass. If that fails, panoseAllowed_ goes off and this entry and the later ones get
        // the default font.
        if (panoseAllowed_ && !availableReady_) {
            availableReady_ = PanoseEnsureAvailableFonts(options_.subset) != 0;
            panoseAllowed_ = availableReady_;
        }
        if (!panoseAllowed_) {
            default_font_as_mapping(entry);
            return;
        }
        char name[kPanoseFontNameMax + 1];
        if (entry.has_style())
            PanoseBuildFontName(entry.name, entry.requestedStyle, name, sizeof name);
        else
            copy_text(name, sizeof name, entry.name);
        // Null tells the engine that the host gave no digits; passing the zeroed array would look
        // like a real PANOSE number.
        const uint8_t *panose = (entry.flags & kEntryHasPanose) ? entry.panose : nullptr;
        // An entry the engine does not accept keeps kNoFont and is left to finish.
        if (PanoseAddMissingFont(name, entry.charset, entry.secondName, panose, index))
            sentToEngine_ = true;
    }

    // Hands a nonzero engine result straight back without reading any rows.
    int take_engine_results() {
        int result =
            PanoseMapMissingFonts(options_.parentWindow, options_.quiet, options_.owner != 0);
        if (result != 0)
            return result;
        PanoseMappedFont row;
        while (PanoseGetMappedFont(&row)) {
            FMMapEntry *entry = session_.entry(row.index);
            if (!entry)
                continue;
            // The entry already has an id, for instance from an earlier row with the same index.
            // It then gets the default font rather than either match.
            if (entry->resultFontId != kNoFont) {
                default_font_as_mapping(*entry);
                continue;
            }
            entry->set_permanent(row.permanent != 0);
            FMFontId id = row.fontId;
            // For a match that is not permanent, the document gets an alias: the requested name,
            // pointing at the engine's font. The entry then reports the alias id. Without an alias
            // it keeps the engine's own id, as it does when the calling application is 1.
            if (!row.permanent && FMIsValidFontId(id) && XFMGetCallingApplication() != 1) {
                FMFontId alias = FMAddDocumentFontAlias(entry->name, entry->charset, row.style, id,
                                                        options_.owner);
                if (alias >= 0) {
                    id = alias;
                    if (options_.catalogueChanged)
                        *options_.catalogueChanged = 1;
                }
            }
            entry->set_result(id, row.style, row.kind);
            // finish builds the reported style from requestedStyle, so an entry without one takes
            // the engine's. kEntryHasStyle stays off, and same_request still matches the entry as
            // one without a style.
            if (!entry->has_style())
                entry->requestedStyle = row.style;
        }
        return 0;
    }

    // The last look at an entry still unmapped, and the style it reports.
    void finish(FMMapEntry &entry) {
        if (entry.resultFontId == kNoFont) {
            Lookup lookup;
            // The catalogue may have grown since map_entry looked, through a device font or an
            // alias added for another entry.
            FMFontId id =
                lookup_for(entry, lookup) ? find(lookup, entry.charset, nullptr) : kNoFont;
            if (FMIsValidFontId(id))
                entry.set_result(id, entry.resultStyle, FM_MAPPED_AS_NAMED);
            else
                default_font_as_mapping(entry);
        }
        // This replaces whatever style set_result stored, the default font's included. A request
        // of 0x1000 with the hint 0x40 reports 0x40, while the older fields still come from the
        // request.
        FMStyleWord low = entry.styleHint ? entry.styleHint : entry.requestedStyle;
        entry.resultStyle = (entry.requestedStyle & kOlderStyleFields) | (low & kStyleBits);
    }

    FMMapSession &session_;
    PassOptions options_;
    bool panoseAllowed_ = false;
    bool availableReady_ = false;
    bool sentToEngine_ = false;
};

// Results: 0 when the pass ran to its end, -1 without a session, -2 when the engine step ended it.
int map_fonts(FMMapSessionHandle session, const PassOptions &options) {
    if (!session)
        return -1;
    return MappingPass(*session, options).run();
}

// Names are compared exactly, case included. PANOSE digits and second name are not compared, so a
// repeated request keeps those of the first call.
bool same_request(const FMMapEntry &entry, const char *name, BYTE charset,
                  const FMStyleWord *style) {
    if (std::strcmp(entry.name, name) != 0 || entry.charset != charset)
        return false;
    if (entry.has_style() != (style != nullptr))
        return false;
    return !style || entry.requestedStyle == *style;
}

} // namespace

extern "C" {

// Gives null when memory runs out. The caller owns the session and must hand it to XFMEndMapFonts.
TVX_EXPORT FMMapSessionHandle WINAPI XFMBeginMapFonts(void) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return new (std::nothrow) FMMapSession;
}

// Returns the index under which the mapping is read back later, or -1 on failure. Equal requests
// share one entry and one index.
TVX_EXPORT int WINAPI XFMSetMapFont(FMMapSessionHandle session, const char *name, int charset,
                                    const FMStyleWord *style, const BYTE *panose,
                                    const char *secondName) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!session || !name)
        return -1;
    // Stored names are cut to 63 characters, so the new name must be cut the same way before
    // comparing, or a long name would never match its own entry.
    char cut[sizeof FMMapEntry::name];
    copy_text(cut, sizeof cut, name);
    const BYTE charsetByte = BYTE(charset);
    for (size_t i = 0; i < session->entries.size(); ++i)
        if (same_request(*session->entries[i], cut, charsetByte, style))
            return int(i);
    // No exception may leave a function that hosts call through a C interface. When memory runs
    // out, the session keeps the entries it had.
    try {
        auto entry = std::make_unique<FMMapEntry>();
        copy_text(entry->name, sizeof entry->name, cut);
        copy_text(entry->secondName, sizeof entry->secondName, secondName);
        entry->charset = charsetByte;
        if (style) {
            entry->flags |= kEntryHasStyle;
            entry->requestedStyle = *style;
        }
        if (panose) {
            entry->flags |= kEntryHasPanose;
            // The caller's array must hold at least kPanoseDigits bytes.
            std::memcpy(entry->panose, panose, kPanoseDigits);
        }
        session->entries.push_back(std::move(entry));
    } catch (const std::bad_alloc &) {
        return -1;
    }
    return int(session->entries.size() - 1);
}

// Maps against the whole catalogue with no owner, so no device fonts are added.
TVX_EXPORT int WINAPI XFMMapFonts(FMMapSessionHandle session, int quiet, HWND parentWindow) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return map_fonts(session, {quiet, parentWindow, 0, 0, nullptr});
}

TVX_EXPORT int WINAPI XFMMapFontsEx(FMMapSessionHandle session, int quiet, HWND parentWindow,
                                    int owner, int *catalogueChanged) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return map_fonts(session, {quiet, parentWindow, 0, owner, catalogueChanged});
}

TVX_EXPORT int WINAPI XFMMapFontsToSubset(FMMapSessionHandle session, int quiet,
                                          HWND parentWindow) {
    return XFMMapFontsToSubsetEx(session, quiet, parentWindow, 0, nullptr);
}

TVX_EXPORT int WINAPI XFMMapFontsToSubsetEx(FMMapSessionHandle session, int quiet,
                                            HWND parentWindow, int owner, int *catalogueChanged) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // The engine's list of available fonts is built from the subset for this pass only.
    PanoseFreeAvailableFonts();
    int result = map_fonts(session, {quiet, parentWindow, 1, owner, catalogueChanged});
    // A later pass over the whole catalogue must not find the subset's list, so it is dropped
    // whatever the result was.
    PanoseFreeAvailableFonts();
    return result;
}

TVX_EXPORT int WINAPI XFMGetFontMapping(FMMapSessionHandle session, int index, FMFontId *id,
                                        FMStyleWord *style) {
    return XFMGetFontMappingEx(session, index, id, style, nullptr);
}

// Reads back what the last pass stored, so it is of use only after a mapping call. The return
// value 0 has two meanings: no such entry, with nothing written, or a kind above
// FM_MAPPED_SUBSTITUTE, with the outputs filled in.
TVX_EXPORT int WINAPI XFMGetFontMappingEx(FMMapSessionHandle session, int index, FMFontId *id,
                                          FMStyleWord *style, int *kind) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const FMMapEntry *entry = session ? session->entry(index) : nullptr;
    if (!entry)
        return 0;
    if (id)
        *id = entry->resultFontId;
    if (style)
        *style = entry->resultStyle;
    if (kind)
        *kind = entry->kind();
    return entry->kind() <= FM_MAPPED_SUBSTITUTE ? 1 : 0;
}

// Accepts a null session, as delete does, and also drops the engine's lists. The handle must not
// be used afterwards.
TVX_EXPORT int WINAPI XFMEndMapFonts(FMMapSessionHandle session) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    delete session;
    PanoseFreeMappingLists();
    return 1;
}

TVX_EXPORT int WINAPI XFMMapFont(const char *name, int charset, const FMStyleWord *style,
                                 const BYTE *panose, FMFontId *id, FMStyleWord *styleOut,
                                 int unused) {
    return XFMMapFontEx(name, charset, style, panose, id, styleOut, unused, nullptr);
}

// Maps one font through a session of its own, quietly and without a parent window. The result 1
// means that the pass ran, even if it ended in the default font; defaultUsed tells the two apart.
// On 0 none of the outputs is written.
TVX_EXPORT int WINAPI XFMMapFontEx(const char *name, int charset, const FMStyleWord *style,
                                   const BYTE *panose, FMFontId *id, FMStyleWord *styleOut, int,
                                   int *defaultUsed) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FMMapSessionHandle session = XFMBeginMapFonts();
    if (!session)
        return 0;
    int ok = 0;
    if (XFMSetMapFont(session, name, charset, style, panose, nullptr) >= 0 &&
        XFMMapFonts(session, 1, nullptr) == 0) {
        // The session is new, so its one entry has index 0.
        int mapped = XFMGetFontMapping(session, 0, id, styleOut);
        if (defaultUsed)
            *defaultUsed = mapped == 0 ? 1 : 0;
        ok = 1;
    }
    // Reached on success and failure alike, so the session is freed either way.
    XFMEndMapFonts(session);
    return ok;
}

} // extern "C"
