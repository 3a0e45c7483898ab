// Font list entries: their text and icon, their order, and their drawing into an owner-drawn
// control's item or a rectangle of a DC.
#include <algorithm>
#include <cstring>

#include "fontbay/error_box.h"
#include "fontbay/face_lookup.h"
#include "fontbay/font_list_entries.h"
#include "fontbay/font_lists.h"
#include "fontbay/font_manager_state.h"
#include "mfc/afxwin.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxutl/dialogs.h"
#include "tvxutl/uimisc.h"
#include "win32/gdi32.h"
#include "win32/user32.h"

namespace fontbay {
namespace {

constexpr UINT kNotFoundString = 28677; // "(Not Found) "
constexpr int kCellWidth = 20, kCellHeight = 12;
constexpr int kDeviceCellX = 40, kAtmCellX = 20, kTemporaryCellShift = 60;
constexpr int kSeparatorWidth = 200, kSeparatorHeight = 3;
constexpr size_t kSearchTextLength = 32;

// One plain flag and not a counter, so scopes must not nest: the first SearchScope to end clears
// it for an outer one too. FNTCompareFontEntryItems reads it to decide whether its first item is a
// pointer or a font id.
bool search_flag = false;

// Appends only what still fits. With limit 95 and 12 characters present, at most 83 more go in.
// The comparison before the subtraction keeps the unsigned room from wrapping when the string is
// already at or over the limit.
void append_bounded(std::string &to, const char *text, size_t limit) {
    size_t room = limit > to.size() ? limit - to.size() : 0;
    to.append(text, strnlen(text, room));
}

// Takes its argument by value because CharUpperA rewrites the buffer in place; the caller's string
// keeps its case.
std::string upper(std::string text) {
    CharUpperA(text.data());
    return text;
}

// A name of a face record as a string (the record's arrays need not be terminated).
std::string name_of(const char (&name)[32]) {
    // The bound is the array size, so a name that fills all 32 bytes without a NUL yields 32
    // characters and the read stops there.
    return std::string(name, strnlen(name, sizeof name));
}

} // namespace

bool searching() {
    return search_flag;
}

bool key_ends_prefix(UINT key) {
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}
SearchScope::SearchScope() {
    // SendMessage returns only after the control has finished, so WM_COMPAREITEM requests raised
    // by a find arrive while the flag is still set.
    search_flag = true;
}
SearchScope::~SearchScope() {
    search_flag = false;
}

std::optional<FMFaceInfo> entry_face(LONG_PTR itemData) {
    FMFaceInfo face;
    // The sign only marks an entry as unavailable: item data -7 reads face 7, and the drawing
    // functions test the sign themselves to grey the entry.
    LONG_PTR id = itemData < 0 ? -itemData : itemData;
    // The range test comes before the cast, since narrowing a larger value to a font id could turn
    // it into the id of a different face.
    if (id > INT32_MAX || !FMFillFaceInfo(FMFontId(id), &face))
        return std::nullopt;
    return face;
}

std::string entry_text(const FMFaceInfo &face, bool faceNames, size_t size) {
    // The size counts the terminator, so 96 allows 95 characters; a size of 0 gives an empty text
    // instead of wrapping around.
    size_t limit = size ? size - 1 : 0;
    std::string text;
    // A face that is available but stood in for gets the mark as well. The mark goes first, so a
    // tight limit cuts the end of the name and the later parts, not the mark.
    if (!(face.flags & FM_FACE_AVAILABLE) || (face.flags & FM_FACE_STOOD_IN)) {
        // Zero-filled so that a string that fails to load adds nothing, and the entry then begins
        // with its name.
        char notFound[64] = {};
        LoadStringA(FMGetResourceInstance(), kNotFoundString, notFound, sizeof notFound);
        append_bounded(text, notFound, limit);
    }
    append_bounded(text, name_of(face.typefaceName).c_str(), limit);
    std::string faceName = name_of(face.faceName);
    if (faceNames && !faceName.empty())
        append_bounded(text, (" (" + faceName + ")").c_str(), limit);
    // A negative link id shows " [*]", a link that can be read shows its typeface name in
    // brackets, and one that cannot be read leaves the entry without a document mark.
    if (face.flags & FM_FACE_DOCUMENT) {
        FMFaceInfo link;
        if (face.linkId < 0)
            append_bounded(text, " [*]", limit);
        else if (FMFillFaceInfo(face.linkId, &link))
            append_bounded(text, (" [" + name_of(link.typefaceName) + "]").c_str(), limit);
    }
    return text;
}

int icon_cell_x(const FMFaceInfo &face) {
    // The device flag wins over the kind. A permanent device face sits at 40, a face of kind 0 at
    // 20 and others at 0; without the permanent flag each moves right by 60, so a temporary device
    // face is at 100.
    int x = (face.flags & FM_FACE_DEVICE) ? kDeviceCellX : face.kind == 0 ? kAtmCellX : 0;
    return (face.flags & FM_FACE_PERMANENT) ? x : x + kTemporaryCellShift;
}

std::string narrow_prefix(const WCHAR *text, size_t limit) {
    std::string narrow;
    // A null text gives an empty string. Cutting to the low byte maps different characters
    // together: U+0041 and U+0141 both become 'A'.
    for (size_t i = 0; text && i < limit && text[i]; ++i)
        narrow.push_back(char(text[i] & 0xFF));
    return narrow;
}

size_t matched_prefix_length(const std::string &prefix, const std::string &text) {
    if (prefix.empty() || prefix.size() > text.size())
        return 0;
    // The text is cut to the prefix's byte length before both sides are put in upper case, so
    // "ari" against "Arial" compares "ARI" with "ARI" and returns 3. The size test above means a
    // prefix longer than the text never matches.
    return upper(text.substr(0, prefix.size())) == upper(prefix) ? prefix.size() : 0;
}

namespace {

// The entry drawn: plain (hilited < 0) or with that many leading characters highlighted.
void draw_text_and_cell(HDC dc, const FMFaceInfo &face, const std::string &text, const RECT &rect,
                        bool selected, bool disabled, int hilited) {
    int cache = FMGlobals::the().bitmapCache;
    // -1 and 0 are different requests: -1 takes the plain routine, while 0 takes the
    // part-highlighting one with no leading characters marked.
    if (hilited < 0)
        UTLDrawLBItemBitmapsAndText(dc, cache, icon_cell_x(face), 0, kCellWidth, kCellHeight,
                                    text.c_str(), &rect, selected, disabled);
    else
        UTLDrawLBItemBitmapsAndTextPartHilited(dc, cache, icon_cell_x(face), 0, kCellWidth,
                                               kCellHeight, text.c_str(), &rect, selected, disabled,
                                               hilited);
}

// How an entry is highlighted: the prefix's length when it matches the text, 0 when
// highlighting without a match is asked for, else the plain form (-1).
int hilite_count(const std::string &prefix, const std::string &text, bool matchAllowed,
                 bool zeroAllowed) {
    if (matchAllowed) {
        // The prefix is matched against the text as shown, so typing "Ar" does not match "(Not
        // Found) Arial". A length of 0 falls through to the choice between 0 and -1.
        if (size_t n = matched_prefix_length(prefix, text))
            return int(n);
    }
    return zeroAllowed ? 0 : -1;
}

void draw_entry(const DRAWITEMSTRUCT *draw, bool faceNames, bool partHilited, bool hilite,
                const WCHAR *prefix) {
    if (!draw || !draw->hDC)
        return;
    bool combo = draw->CtlType == ODT_COMBOBOX;
    bool drawn = draw->itemAction & (ODA_DRAWENTIRE | ODA_SELECT);
    // An item id of -1 stands for no item, as in an empty combo box; then only the focus rectangle
    // below is considered.
    if (drawn && int(draw->itemID) >= 0) {
        auto face = entry_face(LONG_PTR(draw->itemData));
        if (!face)
            return;
        std::string text = entry_text(*face, faceNames, kDialogEntrySize);
        int saved = 0;
        if (combo && draw->rcItem.left > 0) {
            RECT clip = grown(draw->rcItem);
            // SaveDC keeps the caller's clip region, which IntersectClipRect can only narrow. The
            // matching RestoreDC brings it back, and a saved value of 0 means there is nothing to
            // restore.
            saved = SaveDC(draw->hDC);
            IntersectClipRect(draw->hDC, clip.left, clip.top, clip.right, clip.bottom);
        }
        bool inField = draw->itemState & ODS_COMBOBOXEDIT;
        std::string typed = narrow_prefix(prefix, kFNTPrefixSize);
        // Only the combo's selection field can show a highlighted prefix; items of the dropped
        // list get -1. In the field, a prefix that does not match gives 0 with hilite set and -1
        // without it.
        int hilited = partHilited ? hilite_count(typed, text, inField, hilite && inField) : -1;
        bool disabled = (draw->itemState & ODS_DISABLED) || LONG_PTR(draw->itemData) < 0;
        draw_text_and_cell(draw->hDC, *face, text, draw->rcItem, draw->itemState & ODS_SELECTED,
                           disabled, hilited);
        if (saved)
            RestoreDC(draw->hDC, saved);
    }
    // DrawFocusRect works by XOR, so on a pure focus change the same call draws the rectangle or
    // erases it, and ODS_FOCUS need not be asked. A combo item that has just been repainted gets
    // the rectangle only while it has the focus.
    bool focusOnly = draw->itemAction == ODA_FOCUS;
    if (focusOnly || (drawn && combo && (draw->itemState & ODS_FOCUS))) {
        RECT focus = grown(draw->rcItem);
        DrawFocusRect(draw->hDC, &focus);
    }
}

void draw_separator(HDC dc, const RECT &rect) {
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, brush);
    // The bar has a fixed width whatever the rectangle's, and covers its last three rows: with
    // bottom at 20 it fills rows 17 to 19, over anything already drawn there. It must therefore
    // come after the entry.
    PatBlt(dc, rect.left, rect.bottom - kSeparatorHeight, kSeparatorWidth, kSeparatorHeight,
           PATCOPY);
    // The brush has to leave the DC before it is deleted, because GDI objects must not be deleted
    // while selected.
    SelectObject(dc, old);
    DeleteObject(brush);
}

// The font an item on a DC is drawn in: the menu font, or for a Far East face in another
// character set a font of that set named by the entry.
class ItemFont {
public:
    // Selects the font for the object's lifetime, so the DC must outlive it. If the metrics or the
    // font cannot be had, font_ stays null, the DC keeps its current font and the destructor does
    // nothing.
    ItemFont(HDC dc, const FMFaceInfo &face, const std::string &text) : dc_(dc) {
        NONCLIENTMETRICSA metrics{};
        metrics.cbSize = sizeof metrics;
        if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            return;
        LOGFONTA font = metrics.lfMenuFont;
        if (I18NIsFarEastCharset(face.charset) && face.charset != font.lfCharSet) {
            // Built from zero instead of from the menu font, so the fields not set here are left
            // to the font mapper. The zeroing also supplies the terminator, since strncpy copies
            // at most LF_FACESIZE - 1 characters.
            LOGFONTA made{};
            made.lfHeight = font.lfHeight;
            made.lfWeight = font.lfWeight; // the menu font's weight
            made.lfItalic = font.lfItalic;
            made.lfUnderline = font.lfUnderline;
            made.lfStrikeOut = font.lfStrikeOut;
            made.lfCharSet = face.charset;
            made.lfPitchAndFamily = face.pitchAndFamily;
            made.lfQuality = PROOF_QUALITY;
            std::strncpy(made.lfFaceName, text.c_str(), LF_FACESIZE - 1);
            font = made;
        }
        font_ = CreateFontIndirectA(&font);
        if (font_)
            old_ = SelectObject(dc_, font_);
    }
    ~ItemFont() {
        if (!font_)
            return;
        SelectObject(dc_, old_);
        DeleteObject(font_);
    }
    ItemFont(const ItemFont &) = delete;
    ItemFont &operator=(const ItemFont &) = delete;

private:
    HDC dc_;
    HFONT font_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

} // namespace
} // namespace fontbay

using namespace fontbay;

extern "C" {

TVX_EXPORT int WINAPI FNTCompareFontEntryItems(const COMPAREITEMSTRUCT *compare, int faceNames) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!compare)
        return 0;
    // Both conditions are needed: an ordinary insertion compares with the flag down, and an item
    // with a real index holds a font id even during a search. Only when both hold is itemData1
    // read as a pointer to text.
    bool search = searching() && compare->itemID1 == UINT(-1);
    auto second = entry_face(LONG_PTR(compare->itemData2));
    std::optional<FMFaceInfo> first;
    std::string name1;
    if (search) {
        const char *text = reinterpret_cast<const char *>(compare->itemData1);
        name1 = text ? std::string(text, strnlen(text, kSearchTextLength)) : std::string();
    } else {
        first = entry_face(LONG_PTR(compare->itemData1));
        // Entries whose face cannot be read sort before readable ones and equal to each other,
        // which keeps the order consistent.
        if (!first)
            return second ? -1 : 0;
        name1 = name_of(first->typefaceName);
    }
    if (!second)
        return 1;
    std::string name2 = name_of(second->typefaceName);
    if (search) {
        // Equality here means "starts with", which is what lets a find stop at "Arial" for "ar".
        // Without a match the upper-case order is returned; an empty search text counts as no
        // match.
        if (matched_prefix_length(name1, name2))
            return 0;
        int order = lstrcmpA(upper(name1).c_str(), upper(name2).c_str());
        return order < 0 ? -1 : order > 0 ? 1 : 0;
    }
    // The two names are joined without a separator, so "Arial" with face name "Bold" compares as
    // "ArialBold".
    if (faceNames) {
        name1 += name_of(first->faceName);
        name2 += name_of(second->faceName);
    }
    int order = lstrcmpA(name1.c_str(), name2.c_str());
    if (order != 0)
        return order < 0 ? -1 : 1;
    // Reached only for two readable entries outside a search, so first is set. Of two equal names,
    // the one with the lower kind comes first.
    return first->kind < second->kind ? -1 : first->kind > second->kind ? 1 : 0;
}

TVX_EXPORT void WINAPI FNTDrawFontListEntry(const DRAWITEMSTRUCT *draw, int faceNames) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    draw_entry(draw, faceNames != 0, false, false, nullptr);
}

TVX_EXPORT void WINAPI FNTDrawFontListEntryPartHilited(const DRAWITEMSTRUCT *draw, int hilite,
                                                       const WCHAR *prefix, int faceNames) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    draw_entry(draw, faceNames != 0, true, hilite != 0, prefix);
}

TVX_EXPORT int WINAPI FNTDrawFontListItem(HDC dc, FMFontId font, const RECT *rect, int selected,
                                          int disabled, int separator) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto face = entry_face(font);
    // A missing DC or rectangle gives the same -1 as a face that cannot be read, and nothing is
    // drawn.
    if (!face || !dc || !rect)
        return -1;
    std::string text = entry_text(*face, false, kComboItemSize);
    draw_text_and_cell(dc, *face, text, *rect, selected, disabled || font < 0, -1);
    if (separator)
        draw_separator(dc, *rect);
    return 0;
}

TVX_EXPORT int WINAPI FNTDrawFontListItemPartHilited(HDC dc, FMFontId font, const RECT *rect,
                                                     int selected, int disabled,
                                                     const WCHAR *prefix, int hilite,
                                                     int hiliteAlways, int separator) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    auto face = entry_face(font);
    if (!face || !dc || !rect)
        return -1;
    std::string text = entry_text(*face, false, kComboItemSize);
    std::string typed = narrow_prefix(prefix, kFNTPrefixSize);
    // Without hilite the result is -1 and the entry is drawn plainly, whatever hiliteAlways says.
    // With both set, a prefix that does not match gives 0 instead of -1.
    int hilited = hilite_count(typed, text, hilite != 0, hilite && hiliteAlways);
    {
        // The inner block ends the font's life right after the text, so the DC has its own font
        // back before the separator is drawn and the function returns.
        ItemFont itemFont(dc, *face, text);
        draw_text_and_cell(dc, *face, text, *rect, selected, disabled || font < 0, hilited);
    }
    if (separator)
        draw_separator(dc, *rect);
    return 0;
}

TVX_EXPORT int WINAPI FNTGetFontListEntryHeight(int) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return CTLCLASS_GetDialogFontHeight();
}

TVX_EXPORT int FNTIsSymbolFont(FMFontId font) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // A negative id is judged by the font it stands for; an unreadable face counts as no symbol
    // font.
    auto face = entry_face(font);
    return face && (face->flags & FM_FACE_SYMBOL) ? 1 : 0;
}

} // extern "C"
