// Font list controls: filling list boxes and combo boxes from the catalogue, selecting and
// searching their entries, and the type-ahead prefix of combo boxes.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fontbay/face_lookup.h"
#include "fontbay/font_list_entries.h"
#include "fontbay/font_lists.h"
#include "mfc/afxwnd.h"

using namespace fontbay;

namespace {

constexpr int kPrefixChars = kFNTPrefixSize - 1;
// The same bound that FNTCompareFontEntryItems applies when it reads the search text, so the
// comparison sees the whole of it.
constexpr size_t kSearchChars = 32;
constexpr WCHAR kBackspace = 8;

// One buffer serves all combo boxes that use these functions, with no lock around it. It stays
// terminated, and a zero first character means that no prefix is being typed.
WCHAR prefix[kFNTPrefixSize] = {};

size_t prefix_length() {
    // Passing the buffer to the char16_t traits compiles only where WCHAR is char16_t.
    return std::char_traits<char16_t>::length(prefix);
}

// The messages of one kind of control.
struct ControlMessages {
    // Both tables below are filled by position, so a member added or moved here has to be added or
    // moved in each of them.
    UINT reset, add, find, findExact, getCurSel, setCurSel, getItemData, deleteItem;
};
constexpr ControlMessages kComboMessages{CB_RESETCONTENT,    CB_ADDSTRING,   CB_FINDSTRING,
                                         CB_FINDSTRINGEXACT, CB_GETCURSEL,   CB_SETCURSEL,
                                         CB_GETITEMDATA,     CB_DELETESTRING};
constexpr ControlMessages kListMessages{LB_RESETCONTENT,    LB_ADDSTRING,   LB_FINDSTRING,
                                        LB_FINDSTRINGEXACT, LB_GETCURSEL,   LB_SETCURSEL,
                                        LB_GETITEMDATA,     LB_DELETESTRING};

// A list box or combo box of a dialog.
struct FontControl {
    HWND window;
    // Refers to one of the two constant tables, which live as long as the program, so copies of a
    // FontControl stay valid.
    const ControlMessages &messages;

    FontControl(HWND dialog, int id, int combo)
        : window(dialog ? GetDlgItem(dialog, id) : nullptr),
          messages(combo ? kComboMessages : kListMessages) {}
    FontControl(HWND control, bool combo)
        : window(control), messages(combo ? kComboMessages : kListMessages) {}

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        // A missing window answers -1, the value of CB_ERR and LB_ERR, so the callers treat a
        // wrong dialog or control id like any failed message.
        return window ? SendMessageA(window, message, wParam, lParam) : -1;
    }
    int selection() const { return int(send(messages.getCurSel)); }
    FMFontId item_data(int index) const { return FMFontId(send(messages.getItemData, index)); }
    FMFontId selected_font() const {
        int index = selection();
        return index < 0 ? -1 : item_data(index);
    }
    bool select_font(FMFontId font) const {
        // The last parameter is a font id, not text, as the entries are stored by id. No
        // SearchScope is opened: if the control asks for a comparison, the id must be read as an
        // entry and not followed as a pointer.
        int index = int(send(messages.findExact, WPARAM(-1), LPARAM(font)));
        if (index < 0)
            return false;
        return send(messages.setCurSel, index) >= 0;
    }
    int find(int after, const char *text) const {
        // Must be alive while the find message runs, because the comparison learns only from this
        // flag that itemData1 points to text. The search starts behind `after`; -1 starts at the
        // first entry.
        SearchScope scope;
        int index = int(send(messages.find, WPARAM(after), reinterpret_cast<LPARAM>(text)));
        return index < 0 ? -1 : index;
    }
};

// Adds the faces a walk reports, leaving out the document fonts of other documents.
struct FillWalk {
    // The walk keeps a reference to the control and is itself passed by address as the callback's
    // user value, so both must stay on the stack until the enumeration returns.
    const FontControl &control;
    int document;
    bool checkDocument;
    bool stopOnFailedAdd;
    int added = 0;

    // false when the walk is to end.
    bool add(const FMFaceInfo &face) {
        // With document 5, a document face of document 7 is skipped and the walk goes on. The
        // document id counts only for faces that carry the document flag.
        if (checkDocument && (face.flags & FM_FACE_DOCUMENT) && face.documentId != document)
            return true;
        LRESULT result = control.send(control.messages.add, 0, LPARAM(face.fontId));
        // Counted before the result is looked at, so an add that fails is part of the total even
        // when it ends the walk.
        ++added;
        return !(result < 0 && stopOnFailedAdd); // CB_ERR, CB_ERRSPACE, LB_ERR, LB_ERRSPACE
    }
    static int CALLBACK callback(FMFaceInfo *face, LPARAM user) {
        return reinterpret_cast<FillWalk *>(user)->add(*face) ? 1 : 0;
    }
};

int vertical_mode(int vertical, int rightToLeft) {
    // Right-to-left takes precedence: (vertical 1, rightToLeft 1) gives 2, (1, 0) gives 1 and (0,
    // 0) gives 0.
    return rightToLeft ? 2 : vertical ? 1 : 0;
}

// Empties the control, runs the walk and selects the font that was selected before.
template <class Walk> int refill(const FontControl &control, Walk walk) {
    // Without a window the walk is not run at all, so no faces are enumerated and the count is 0.
    if (!control.window)
        return 0;
    // Read before the reset, which discards the selection along with the entries. The font is
    // found again by id because its index may differ after the refill; if it is gone, nothing is
    // selected.
    FMFontId remembered = control.selected_font();
    control.send(control.messages.reset);
    int added = walk();
    if (remembered != -1)
        control.select_font(remembered);
    return added;
}

int match_prefix(HWND combo, int id) {
    // An empty prefix is answered here without a search, so FNTCharToItem gets -1 once the last
    // character has been deleted.
    if (!prefix[0])
        return -1;
    // The search goes through the parent and the control id, so `id` has to be the combo's own id
    // in its parent window.
    HWND parent = GetParent(combo);
    return FNTGetItemMatchingStr(parent, id, 1, prefix);
}

} // namespace

extern "C" {

TVX_EXPORT int WINAPI FNTFillFontList(HWND dialog, int id, int combo, int symbol, int noType1) {
    return FNTFillFontListEx(dialog, id, combo, symbol, noType1, 0);
}

TVX_EXPORT int WINAPI FNTFillFontListEx(HWND dialog, int id, int combo, int symbol, int noType1,
                                        int document) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FontControl control(dialog, id, combo);
    return refill(control, [&] {
        FillWalk walk{control, document, true, true};
        // Exactly one of the first two switches is set, so symbol and non-symbol faces do not
        // share a list. The count comes back through walk, whose address travels as the user
        // value.
        FMEnumFacesFiltered(&FillWalk::callback, reinterpret_cast<LPARAM>(&walk), symbol ? 1 : 0,
                            symbol ? 0 : 1, 1, noType1 ? 0 : 1, 0, 0);
        return walk.added;
    });
}

TVX_EXPORT int WINAPI FNTFillFontListOnOptions(HWND dialog, int id, int combo,
                                               const FMListRequest *options, int vertical,
                                               int rightToLeft) {
    return FNTFillFontListOnOptionsEx(dialog, id, combo, 0, options, vertical, rightToLeft);
}

TVX_EXPORT int WINAPI FNTFillFontListOnOptionsEx(HWND dialog, int id, int combo, int document,
                                                 const FMListRequest *options, int vertical,
                                                 int rightToLeft) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Tested before refill, so a missing request leaves the control's entries and selection as
    // they were instead of emptying it.
    if (!options || !options->options)
        return 0;
    FontControl control(dialog, id, combo);
    return refill(control, [&] {
        FillWalk walk{control, document, true, true};
        FMFillFaceList(&FillWalk::callback, reinterpret_cast<LPARAM>(&walk), options, 1, 0,
                       vertical_mode(vertical, rightToLeft));
        return walk.added;
    });
}

TVX_EXPORT int WINAPI FNTFillFontComboUsingOptions(CComboBox *combo, const FMListRequest *options,
                                                   int, int vertical, int rightToLeft,
                                                   int document) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!combo || !combo->GetSafeHwnd() || !options || !options->options)
        return 0;
    FontControl control(combo->GetSafeHwnd(), true);
    // Adds straight to the list without refill, so existing entries stay and nothing looks for a
    // font that is already there. The last false lets the walk continue after a failed add.
    FillWalk walk{control, document, true, false};
    FMFillFaceList(&FillWalk::callback, reinterpret_cast<LPARAM>(&walk), options, 1, 0,
                   vertical_mode(vertical, rightToLeft));
    return walk.added;
}

TVX_EXPORT int WINAPI FNTFillDocFontList(HWND dialog, int id, int combo, HLIST fontIds) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FontControl control(dialog, id, combo);
    int count = LISTSize(fontIds);
    // An empty or unusable list returns before refill, which leaves the control's present entries
    // in place.
    if (!fontIds || count <= 0)
        return 0;
    return refill(control, [&] {
        // The list is the caller's choice of document fonts: no document is left out.
        FillWalk walk{control, 0, false, true};
        // The list's items hold a font id in their first four bytes; an item may be wider, and
        // the list copies it whole, so it lands in a buffer that holds any item.
        std::vector<uint8_t> item(LIST_MAX_ITEM_SIZE);
        for (int i = 0; i < count; ++i) {
            // A failed read ends the loop, while an id without a face, or a face of the wrong
            // sort, is only skipped. The entries added up to then stay and are counted.
            if (!LISTGetIth(fontIds, i, item.data()))
                break;
            int32_t font = 0;
            std::memcpy(&font, item.data(), sizeof font);
            FMFaceInfo face;
            if (!FMFillFaceInfo(font, &face) || !(face.flags & FM_FACE_NONSYMBOL) ||
                (face.flags & FM_FACE_BARCODE))
                continue;
            if (!walk.add(face))
                break;
        }
        return walk.added;
    });
}

TVX_EXPORT int WINAPI FNTUpdateDocFonts(CComboBox *combo, const FMListRequest *options, int,
                                        int document) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // With no document fonts present the list is left untouched and the call still reports 1.
    if (!combo || !combo->GetSafeHwnd() || !XFMDocumentFontsPresent(0))
        return 1;
    FontControl control(combo->GetSafeHwnd(), true);
    // Captures nothing, so that it converts to the plain callback pointer; the control arrives
    // through the user value. It returns 1 even when the font is not in the list, so the walk
    // reaches the remaining faces.
    auto remove = [](FMFaceInfo *face, LPARAM user) -> int {
        auto *c = reinterpret_cast<const FontControl *>(user);
        int index = int(c->send(CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(face->fontId)));
        if (index >= 0)
            c->send(CB_DELETESTRING, WPARAM(index));
        return 1;
    };
    FMEnumFacesFiltered(remove, reinterpret_cast<LPARAM>(&control), 1, 1, 1, 1, 1, 1);
    // The removal is already done here, so without a usable request the call only takes entries
    // out. Removing first also means that fonts of `document` listed before come back through the
    // walk below and are not doubled.
    if (!options || !options->options)
        return 1;
    FillWalk walk{control, document, true, false};
    FMFillFaceList(&FillWalk::callback, reinterpret_cast<LPARAM>(&walk), options, 1, 1, 0);
    return 1;
}

TVX_EXPORT int WINAPI FNTCountFontsUsingOptions(int document, const FMListRequest *options) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!options || !options->options)
        return 0;
    struct Count {
        int document;
        int faces = 0;
    } count{document};
    auto tally = [](FMFaceInfo *face, LPARAM user) -> int {
        auto *c = reinterpret_cast<Count *>(user);
        // The same test as in FillWalk::add. The two have to change together if the count is to
        // agree with what a fill lists.
        if (!(face->flags & FM_FACE_DOCUMENT) || face->documentId == c->document)
            ++c->faces;
        return 1;
    };
    FMFillFaceList(tally, reinterpret_cast<LPARAM>(&count), options, 1, 0, 0);
    return count.faces;
}

TVX_EXPORT int WINAPI FNTSelectFont(HWND dialog, int id, int combo, FMFontId font) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return FontControl(dialog, id, combo).select_font(font) ? 1 : 0;
}

TVX_EXPORT FMFontId WINAPI FNTGetSelectedFont(HWND dialog, int id, int combo) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return FontControl(dialog, id, combo).selected_font();
}

TVX_EXPORT FMFontId WINAPI FNTGetFirstFontInList(HWND dialog, int id, int combo) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return FontControl(dialog, id, combo).item_data(0);
}

TVX_EXPORT int WINAPI FNTGetSelectedFontName(HWND dialog, int id, int combo, LPSTR name) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    if (!name)
        return 0;
    FMFontId font = FontControl(dialog, id, combo).selected_font();
    // The -1 for "no selection" must be caught first: entry_face ignores the sign and would answer
    // with face 1.
    auto face = font == -1 ? std::nullopt : entry_face(font);
    if (!face)
        return 0;
    // At most kFMNameSize - 1 characters are copied and the terminator is added after them, so the
    // caller's buffer needs kFMNameSize bytes.
    size_t length = strnlen(face->typefaceName, kFMNameSize - 1);
    std::memcpy(name, face->typefaceName, length);
    name[length] = '\0';
    return 1;
}

TVX_EXPORT int WINAPI FNTGetItemMatchingChar(HWND dialog, int id, int combo, int c) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    FontControl control(dialog, id, combo);
    const char text[2] = {char(c & 0xFF), '\0'};
    // Starting behind the selection makes repeated presses of one key step through the matching
    // entries: with entry 4 selected the search begins at 5. With nothing selected, the -1 starts
    // it at the top.
    return control.find(control.selection(), text);
}

TVX_EXPORT int WINAPI FNTGetItemMatchingStr(HWND dialog, int id, int combo, const WCHAR *text) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    std::string narrow = narrow_prefix(text, kSearchChars);
    return FontControl(dialog, id, combo).find(-1, narrow.c_str());
}

TVX_EXPORT int WINAPI FNTCharToItem(int c, HWND combo, int id) {
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    // Detects a prefix left over from an earlier state, such as a selection changed by mouse or
    // typing that moved to another combo. It also means the returned index has to become the
    // selection, or the next character starts a new prefix.
    if (prefix[0] && match_prefix(combo, id) != int(SendMessageA(combo, CB_GETCURSEL, 0, 0)))
        prefix[0] = 0;
    size_t length = prefix_length();
    bool placed = false;
    if (c == kBackspace) {
        // Backspace shortens the prefix by one and does nothing on an empty one. `placed` stays
        // false, so a shortened prefix without a match is not cut a second time below.
        if (length)
            prefix[length - 1] = 0;
    } else if (length < size_t(kPrefixChars)) {
        // A full prefix of 31 characters skips this branch: the new character is dropped and the
        // result is the match of the old prefix.
        prefix[length] = WCHAR(c);
        prefix[length + 1] = 0;
        placed = true;
    }
    int found = match_prefix(combo, id);
    if (found == -1 && placed) {
        // A character that leads nowhere is taken back. With "Ar" typed and Arial selected, a "z"
        // makes "Arz", which finds nothing, so the prefix returns to "Ar" and the index of Arial
        // is returned again.
        prefix[prefix_length() - 1] = 0;
        found = match_prefix(combo, id);
    }
    return found;
}

TVX_EXPORT void WINAPI FNTInitFontListPrefix(void) {
    prefix[0] = 0;
}

TVX_EXPORT void WINAPI FNTGetFontListPrefix(WCHAR *buffer) {
    if (buffer)
        std::memcpy(buffer, prefix, (prefix_length() + 1) * sizeof(WCHAR));
}

TVX_EXPORT LRESULT WINAPI FNTComboboxWndProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam,
                                             int id, WNDPROC previous, int faceNames) {
    auto pass_on = [&]() -> LRESULT {
        // The window is checked at the time of the call because the WM_COMMAND sent for a
        // backspace runs the parent's code, which may destroy the combo. Without a previous
        // procedure the answer is 0.
        return previous && IsWindow(combo)
                   ? CallWindowProcA(previous, combo, message, wParam, lParam)
                   : 0;
    };
    switch (message) {
    case WM_CHARTOITEM:
        // The low word holds the typed character. The returned index tells the control which item
        // to act on, and -1 leaves it to its default handling.
        return FNTCharToItem(LOWORD(wParam), combo, id);
    case WM_COMPAREITEM: {
        auto *compare = reinterpret_cast<const COMPAREITEMSTRUCT *>(lParam);
        // Comparisons for other controls go to the previous procedure, since their item data need
        // not be font ids.
        if (compare && wParam == compare->CtlID)
            return FNTCompareFontEntryItems(compare, faceNames);
        return pass_on();
    }
    case WM_GETDLGCODE:
        // Adds to the previous answer instead of replacing it, so the combo keeps its own key
        // handling and also receives typed characters inside a dialog.
        return pass_on() | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_BACK: {
            // Taken before the prefix changes, as the fallback when the shortened prefix finds
            // nothing.
            int old = int(SendMessageA(combo, CB_GETCURSEL, 0, 0));
            int found = FNTCharToItem(kBackspace, combo, id);
            // When the last character has been deleted the selection stays where it is and the
            // parent is not told of a change.
            if (prefix[0]) {
                SendMessageA(combo, CB_SETCURSEL, WPARAM(found >= 0 ? found : old), 0);
                // CB_SETCURSEL does not notify the parent itself, so the selection change is
                // reported by hand, as if the user had made it.
                SendMessageA(GetParent(combo), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                             reinterpret_cast<LPARAM>(combo));
            }
            break;
        }
        default:
            // These keys move the selection without typing, so the next character has to begin a
            // new prefix. Like backspace, the key still goes on to the previous procedure
            // afterwards.
            if (key_ends_prefix(UINT(wParam)))
                FNTInitFontListPrefix();
            break;
        }
        return pass_on();
    default: // WM_CHAR goes on: the combo asks WM_CHARTOITEM for a typed character
        return pass_on();
    }
}

} // extern "C"
