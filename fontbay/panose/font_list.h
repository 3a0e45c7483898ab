// The engine's lists of fonts (the available, missing and result lists): arrays of
// PanoseFontRecord kept in memory only, filled and read through tag/value argument lists.
#pragma once

#include <cstdint>

#include "fontbay/panose/garray.h"
#include "fontbay/panose/panose_number.h"
#include "win32/types.h"

struct PanoseFontRecord {
    char name[64];       // engine name: family and style suffix
    char secondName[32]; // catalogue face or display name
    uint8_t charset;
    uint8_t panose[kPanoseDigits]; // first byte kPanoseNotLookedUp: not known yet
    int32_t index;    // available: typeface index | weight code << 16; else the session entry
    int32_t flags;    // PanoseResultFlag bits
    int16_t distance; // PANOSE distance of a result
    int32_t fontWord; // the chosen available record's index value, -1 for the default
    int16_t status;   // PanoseResultStatus
};

// The tags of the argument lists; every value is a pointer.
enum PanoseTag : int {
    kPanoseTagName = 1,        // string, at most 63 characters
    kPanoseTagNumber = 2,      // 10 bytes
    kPanoseTagIndex = 4,       // int32_t
    kPanoseTagFlags = 5,       // byte: flags bit 0 (read only)
    kPanoseTagDistance = 6,    // int16_t (read only)
    kPanoseTagStatus = 7,      // int16_t (read only)
    kPanoseTagFontWord = 12,   // int32_t (read only)
    kPanoseTagCharset = 13,    // byte
    kPanoseTagSecondName = 14, // string, at most 31 characters
    kPanoseTagEnd = 254,
};

enum PanoseResultFlag : int32_t {
    kPanoseResultPermanent = 1,    // the results dialog clears it for a temporary choice
    kPanoseResultPrefsDefault = 2, // the preferences' default font is used
    kPanoseResultFMDefault = 4,    // the font manager's default font is used
    kPanoseResultChanged = 8,      // changed by the user in the results dialog
};

enum PanoseResultStatus : int16_t {
    kPanoseStatusFound = 1,        // as named, by an exception, by charset, or the default
    kPanoseStatusNearest = 2,      // nearest PANOSE neighbour
    kPanoseStatusPrefsDefault = 4, // the preferences' default font
};

// Four blocks of this many records hold the most a list reports.
inline constexpr uint16_t kPanoseFontBlockCapacity = kGArrayMaxElements / kGArrayBlocks;

// Adds a record to *list, making the list when *list is null. Returns 0; kPanoseFailure for a
// null engine; kPanoseOutOfMemory when the engine cannot be locked or the list cannot be made;
// kPanoseEmptyTagList, kPanoseUnknownTag (both free the list and null *list); or the append's
// error word (9, 11), which also goes to the engine and keeps the list as it was.
uint16_t PanoseListAddFont(HGLOBAL engine, HGLOBAL *list, int tag, ...);
// Reads record `index` through the tags and returns the next index, or 0xFFFF when it was the
// last. Tag 1 copies the name into 64 bytes, tag 14 the second name into 32. 0xFFFF, writing
// nothing, for an index that holds no record or a bad engine or list; an unknown tag stops reading
// and gives 0xFFFF.
uint16_t PanoseListGetFont(HGLOBAL engine, HGLOBAL list, uint16_t index, int tag, ...);
// Frees the list and its blocks: 0, or kPanoseFailure when either handle is null or bad.
uint16_t PanoseListFree(HGLOBAL engine, HGLOBAL list);

// A new empty list with room reserved for `room` records; null when it cannot be made.
HGLOBAL PanoseNewFontList(uint16_t room);
// Frees a font list and its blocks; nothing for a handle that is not a font list.
void PanoseDeleteFontList(HGLOBAL list);

// A font list's header locked for the holder's life; with `records`, its blocks too.
class PanoseLockedFontList {
public:
    explicit PanoseLockedFontList(HGLOBAL list, bool records = false);
    ~PanoseLockedFontList();
    PanoseLockedFontList(const PanoseLockedFontList &) = delete;
    PanoseLockedFontList &operator=(const PanoseLockedFontList &) = delete;

    explicit operator bool() const { return array_ && (!records_ || recordsLocked_); }
    GArray &array() const { return *array_; }
    // Record i while the blocks are locked and it exists; null otherwise.
    PanoseFontRecord *record(uint16_t i) const;

private:
    HGLOBAL handle_;
    bool records_;
    bool recordsLocked_ = false;
    GArray *array_ = nullptr;
};
