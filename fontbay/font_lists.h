// The font list exports: owner-drawn list boxes and combo boxes of a host's dialogs filled with
// the catalogue's fonts (item data = font id; a negative id draws font -id as unavailable), their
// entries drawn, compared and searched, and type-ahead over a process-wide prefix.
#pragma once

#include "fontbay/face_lists.h"
#include "fontbay/fontbay.h"
#include "tvxutl/list.h"
#include "win32/winuser.h"

class CComboBox;

// The type-ahead prefix: at most 31 typed characters and the terminator.
constexpr int kFNTPrefixSize = 32;

extern "C" {

// ---- filling. The control is (dialog, control id, combo: 1 combo box, 0 list box). The fills
// empty the control first and select the font that was selected before, when it is still there;
// a failed add ends the fill. Each returns the number of entries added (a failed add counted).

// = FNTFillFontListEx(..., document 0).
TVX_EXPORT int WINAPI FNTFillFontList(HWND dialog, int id, int combo, int symbol, int noType1);
// Symbol or non-symbol faces, Type 1 faces unless noType1, no barcode faces; document fonts
// only of `document`.
TVX_EXPORT int WINAPI FNTFillFontListEx(HWND dialog, int id, int combo, int symbol, int noType1,
                                        int document);
// = FNTFillFontListOnOptionsEx(..., document 0, ...).
TVX_EXPORT int WINAPI FNTFillFontListOnOptions(HWND dialog, int id, int combo,
                                               const FMListRequest *options, int vertical,
                                               int rightToLeft);
// The faces a list request selects (barcode faces too); right-to-left lists only right-to-left
// faces, else vertical only Far East faces, else the vertical families are left out. 0 for a
// null request.
TVX_EXPORT int WINAPI FNTFillFontListOnOptionsEx(HWND dialog, int id, int combo, int document,
                                                 const FMListRequest *options, int vertical,
                                                 int rightToLeft);
// The same added to a combo object's list, without emptying it; a failed add goes on.
TVX_EXPORT int WINAPI FNTFillFontComboUsingOptions(CComboBox *combo, const FMListRequest *options,
                                                   int unused, int vertical, int rightToLeft,
                                                   int document);
// The non-symbol, non-barcode fonts of a utility-library list of 4-byte font ids; 0 when the
// list cannot be read.
TVX_EXPORT int WINAPI FNTFillDocFontList(HWND dialog, int id, int combo, HLIST fontIds);
// Takes every document font out of the combo's list and adds those of `document` that the
// request selects. 1.
TVX_EXPORT int WINAPI FNTUpdateDocFonts(CComboBox *combo, const FMListRequest *options, int unused,
                                        int document);
// How many faces the request selects that are no document font or one of `document`.
TVX_EXPORT int WINAPI FNTCountFontsUsingOptions(int document, const FMListRequest *options);

// ---- selection and searches
// 1 when the entry of that font id was found and selected.
TVX_EXPORT int WINAPI FNTSelectFont(HWND dialog, int id, int combo, FMFontId font);
// The item data of the selection, -1 for none.
TVX_EXPORT FMFontId WINAPI FNTGetSelectedFont(HWND dialog, int id, int combo);
// The item data of the first entry (-1 for an empty control).
TVX_EXPORT FMFontId WINAPI FNTGetFirstFontInList(HWND dialog, int id, int combo);
// 1 with the selected font's typeface name (at most 31 characters and NUL) in `name`; else 0.
TVX_EXPORT int WINAPI FNTGetSelectedFontName(HWND dialog, int id, int combo, LPSTR name);
// The index of the next entry after the selection whose name starts with `c`, or -1.
TVX_EXPORT int WINAPI FNTGetItemMatchingChar(HWND dialog, int id, int combo, int c);
// The index of the first entry whose name starts with `prefix` (read up to its terminator, at
// most 32 characters, each narrowed to its low byte), or -1.
TVX_EXPORT int WINAPI FNTGetItemMatchingStr(HWND dialog, int id, int combo, const WCHAR *prefix);

// ---- type-ahead
// One typed character (8: backspace) of a combo box: the index the prefix now selects, or -1.
// A prefix that no longer matches the selection starts anew.
TVX_EXPORT int WINAPI FNTCharToItem(int c, HWND combo, int id);
TVX_EXPORT void WINAPI FNTInitFontListPrefix(void);
// Copies the prefix with its terminator (kFNTPrefixSize characters at most).
TVX_EXPORT void WINAPI FNTGetFontListPrefix(WCHAR *buffer);
// The procedure a host subclasses a font combo with: type-ahead at WM_CHARTOITEM and at the
// backspace key, the comparison of its own entries, and DLGC_WANTCHARS; everything else goes to
// `previous`.
TVX_EXPORT LRESULT WINAPI FNTComboboxWndProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam,
                                             int id, WNDPROC previous, int faceNames);

// ---- comparison and drawing
// The order of two entries by name (with the face name when asked), equal names Type 1 first;
// while a search runs, 0 when the entry starts with the searched text.
TVX_EXPORT int WINAPI FNTCompareFontEntryItems(const COMPAREITEMSTRUCT *compare, int faceNames);
// Draws a WM_DRAWITEM entry: the kind's icon, "(Not Found) " for a missing font, the name, the
// face name when asked, the document mark; the focus rectangle of a combo box.
TVX_EXPORT void WINAPI FNTDrawFontListEntry(const DRAWITEMSTRUCT *draw, int faceNames);
// The same with the part of the shown entry that `prefix` matches highlighted.
TVX_EXPORT void WINAPI FNTDrawFontListEntryPartHilited(const DRAWITEMSTRUCT *draw, int hilite,
                                                       const WCHAR *prefix, int faceNames);
// Draws a font's entry in a rectangle of a DC, with a separator bar along its bottom when asked.
// 0, or -1 for a font whose face cannot be read.
TVX_EXPORT int WINAPI FNTDrawFontListItem(HDC dc, FMFontId font, const RECT *rect, int selected,
                                          int disabled, int separator);
// The same in the menu font, the part `prefix` matches highlighted (none with hiliteAlways).
TVX_EXPORT int WINAPI FNTDrawFontListItemPartHilited(HDC dc, FMFontId font, const RECT *rect,
                                                     int selected, int disabled,
                                                     const WCHAR *prefix, int hilite,
                                                     int hiliteAlways, int separator);
// The height of the dialog font.
TVX_EXPORT int WINAPI FNTGetFontListEntryHeight(int unused);
// 1 when the font is a symbol face (the caller removes the argument).
TVX_EXPORT int FNTIsSymbolFont(FMFontId font);

} // extern "C"
