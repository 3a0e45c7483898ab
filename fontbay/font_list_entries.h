// What the font list code shares between filling, searching and drawing: the text of an entry,
// its icon cell, the search flag that tells the comparison its first item is a search text, and
// the prefix narrowed and compared as bytes.
#pragma once

#include <optional>
#include <string>

#include "fontbay/fontbay.h"

namespace fontbay {

// Bytes of an entry text with its terminator: entries of dialogs and of combo items drawn on a DC.
constexpr size_t kDialogEntrySize = 131;
constexpr size_t kComboItemSize = 96;

// The face of an entry's item data (its absolute value); nothing when it cannot be read.
std::optional<FMFaceInfo> entry_face(LONG_PTR itemData);
// "(Not Found) " when unavailable or stood in for, the name, " (face name)" when asked, and the
// document mark; at most size - 1 characters.
std::string entry_text(const FMFaceInfo &face, bool faceNames, size_t size);
// The x offset of the face's icon cell in the list bitmap strip.
int icon_cell_x(const FMFaceInfo &face);

// The low bytes of `text` up to its terminator, at most `limit` of them.
std::string narrow_prefix(const WCHAR *text, size_t limit);
// How many leading characters of `text` the prefix matches (its length), ignoring case; 0 when
// it is empty or does not match.
size_t matched_prefix_length(const std::string &prefix, const std::string &text);

// A rectangle grown by 1 pixel on every side (focus rectangles, the combo item's clip).
inline RECT grown(const RECT &r) {
    return RECT{r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
}

// The paging, Home, End and arrow keys, which end a type-ahead prefix.
bool key_ends_prefix(UINT key);

// Set while a search sends its find request.
bool searching();
class SearchScope {
public:
    SearchScope();
    ~SearchScope();
    SearchScope(const SearchScope &) = delete;
    SearchScope &operator=(const SearchScope &) = delete;
};

} // namespace fontbay
