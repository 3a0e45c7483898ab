// Font lists: making them, the tag/value argument lists that fill and read their records, and
// freeing them.
#include "fontbay/panose/font_list.h"

#include <cstdarg>
#include <cstring>

#include "fontbay/panose/panose_engine.h"
#include "fontbay/panose/panose_lookup.h"
#include "fontbay/panose/panose_result.h"
#include "fontbay/panose/text_field.h"
#include "win32/global_block.h"

namespace {

// Builds font lists in global memory and moves records in and out through tag/value arguments. A
// list is a GArray header whose blocks hold the records, and PanoseLockedFontList checks and locks
// that header for each access. Adding fills a local record, which starts as permanent and not
// looked up, and appends it only when its tags were good; reading copies a record out before
// handing over its fields. Blocks must be freed before the header that leads to them.
PanoseFontRecord new_record() {
    PanoseFontRecord record{};
    record.panose[0] = kPanoseNotLookedUp;
    record.flags = kPanoseResultPermanent;
    return record;
}

// Fills the record from the tags up to kPanoseTagEnd: 0, kPanoseEmptyTagList or
// kPanoseUnknownTag. A null value leaves its field as it was.
uint16_t take_tags(PanoseFontRecord &record, int tag, va_list args) {
    if (tag == kPanoseTagEnd)
        return kPanoseEmptyTagList;
    // The first tag is a named parameter, so it is tested before va_arg is used. Each value is
    // read as a pointer, so a caller must pass a null as a pointer, not as a plain 0.
    for (; tag != kPanoseTagEnd; tag = va_arg(args, int)) {
        const void *value = va_arg(args, const void *);
        switch (tag) {
        case kPanoseTagName:
            if (value)
                PanoseCopyField(record.name, static_cast<const char *>(value));
            break;
        case kPanoseTagNumber:
            if (value)
                std::memcpy(record.panose, value, kPanoseDigits);
            break;
        case kPanoseTagIndex:
            if (value)
                std::memcpy(&record.index, value, sizeof record.index);
            break;
        case kPanoseTagCharset:
            if (value)
                record.charset = *static_cast<const uint8_t *>(value);
            break;
        case kPanoseTagSecondName:
            if (value)
                PanoseCopyField(record.secondName, static_cast<const char *>(value));
            break;
        default:
            return kPanoseUnknownTag;
        }
    }
    return kPanoseSuccess;
}

// The type of the value sets how many bytes are written: one for the charset, two for the
// distance, four for the index. The output needs no alignment.
template <typename T> void put(void *out, T value) {
    std::memcpy(out, &value, sizeof value);
}

bool is_read_tag(int tag) {
    switch (tag) {
    case kPanoseTagName:
    case kPanoseTagNumber:
    case kPanoseTagIndex:
    case kPanoseTagFlags:
    case kPanoseTagDistance:
    case kPanoseTagStatus:
    case kPanoseTagFontWord:
    case kPanoseTagCharset:
    case kPanoseTagSecondName:
        return true;
    default:
        return false;
    }
}

// Writes the record out through the tags up to kPanoseTagEnd; false at an unknown tag. A null
// output skips its tag.
bool give_tags(const PanoseFontRecord &record, int tag, va_list args) {
    for (; tag != kPanoseTagEnd; tag = va_arg(args, int)) {
        void *out = va_arg(args, void *);
        // Tested ahead of the null output, so an unknown tag ends the reading even when its output
        // is null.
        if (!is_read_tag(tag))
            return false;
        if (!out)
            continue;
        switch (tag) {
        case kPanoseTagName:
            std::memcpy(out, record.name, std::strlen(record.name) + 1);
            break;
        case kPanoseTagNumber:
            std::memcpy(out, record.panose, kPanoseDigits);
            break;
        case kPanoseTagIndex:
            put(out, record.index);
            break;
        case kPanoseTagFlags:
            // Only bit 0 goes out: flags of 5 (permanent and font manager default) give 1.
            put(out, uint8_t(record.flags & kPanoseResultPermanent));
            break;
        case kPanoseTagDistance:
            put(out, record.distance);
            break;
        case kPanoseTagStatus:
            put(out, record.status);
            break;
        case kPanoseTagFontWord:
            put(out, record.fontWord);
            break;
        case kPanoseTagCharset:
            put(out, record.charset);
            break;
        case kPanoseTagSecondName:
            std::memcpy(out, record.secondName, std::strlen(record.secondName) + 1);
            break;
        }
    }
    return true;
}

} // namespace

PanoseLockedFontList::PanoseLockedFontList(HGLOBAL list, bool records)
    : handle_(list), records_(records) {
    // The size is checked before the header is read, then type, element size and capacity. A
    // handle that fails leaves array_ null, with its lock already undone.
    if (!list || GlobalSize(list) < sizeof(GArray))
        return;
    auto *array = static_cast<GArray *>(GlobalLock(list));
    if (!array)
        return;
    if (array->type != kGArrayFontRecords || array->elementSize != sizeof(PanoseFontRecord) ||
        array->capacity == 0) {
        GlobalUnlock(list);
        return;
    }
    array_ = array;
    // If the blocks cannot be locked, array_ stays set: the holder tests false, but its destructor
    // still unlocks the header.
    recordsLocked_ = records && array_->lock();
}

PanoseLockedFontList::~PanoseLockedFontList() {
    if (!array_)
        return;
    // The blocks are unlocked through the header, so the header's own lock goes last.
    if (recordsLocked_)
        array_->unlock();
    GlobalUnlock(handle_);
}

PanoseFontRecord *PanoseLockedFontList::record(uint16_t i) const {
    // The pointer must not outlive this holder, which keeps the blocks locked.
    return array_ ? reinterpret_cast<PanoseFontRecord *>(array_->element_in_use(i)) : nullptr;
}

HGLOBAL PanoseNewFontList(uint16_t room) {
    tvx::GlobalBlock list = tvx::GlobalBlock::allocate(kPanoseBlockFlags, sizeof(GArray));
    tvx::LockedBlock header(list.get());
    if (!header)
        return nullptr;
    // A room of 0 is raised to 1.
    if (!header.as<GArray>()->init(kGArrayFontRecords, sizeof(PanoseFontRecord), room ? room : 1,
                                   kPanoseFontBlockCapacity))
        return nullptr;
    // From here the caller owns the list and frees it with PanoseDeleteFontList.
    return list.release();
}

uint16_t PanoseListAddFont(HGLOBAL engine, HGLOBAL *list, int tag, ...) {
    if (!engine || !list)
        return kPanoseFailure;
    PanoseEngineAccess access(engine, false);
    if (!access)
        return kPanoseOutOfMemory;
    if (!*list && !(*list = PanoseNewFontList(1)))
        return kPanoseOutOfMemory;
    // This temporary holder unlocks the list at the end of the condition, before the list is
    // changed or freed below.
    if (!PanoseLockedFontList(*list))
        return kPanoseFailure; // not a font list: not ours to free

    PanoseFontRecord record = new_record();
    va_list args;
    va_start(args, tag);
    const uint16_t tags = take_tags(record, tag, args);
    va_end(args);
    if (tags != kPanoseSuccess) {
        // A bad tag costs the whole list, including fonts added by earlier calls; the nulled
        // handle makes the next call start a new one.
        PanoseDeleteFontList(*list);
        *list = nullptr;
        return tags;
    }
    // A number given by tag is kept, unless its first byte is the marker itself.
    if (record.panose[0] == kPanoseNotLookedUp)
        PanoseLookupByName(record.name, record.panose);

    PanoseLockedFontList locked(*list);
    if (!locked)
        return kPanoseOutOfMemory;
    if (auto error = locked.array().append(&record); error != PanoseError::None) {
        access.engine().errorWord = PanoseErrorCode(error);
        return PanoseErrorCode(error);
    }
    return kPanoseSuccess;
}

uint16_t PanoseListGetFont(HGLOBAL engine, HGLOBAL list, uint16_t index, int tag, ...) {
    PanoseEngineAccess access(engine, false);
    PanoseLockedFontList locked(list);
    PanoseFontRecord record;
    // The order matters: array() dereferences the header, so the holder must be tested first.
    if (!access || !locked || !locked.array().read(index, &record))
        return kGArrayNoIndex;
    va_list args;
    va_start(args, tag);
    const bool read = give_tags(record, tag, args);
    va_end(args);
    // The last record also returns 0xFFFF, so a caller walking the list must use the outputs
    // before it tests for the end.
    return read ? locked.array().next(index) : kGArrayNoIndex;
}

uint16_t PanoseListFree(HGLOBAL engine, HGLOBAL list) {
    PanoseEngineAccess access(engine, false);
    if (!access || !PanoseLockedFontList(list))
        return kPanoseFailure;
    PanoseDeleteFontList(list);
    return kPanoseSuccess;
}

void PanoseDeleteFontList(HGLOBAL list) {
    {
        // The inner scope ends the lock before GlobalFree is given the handle.
        PanoseLockedFontList locked(list);
        if (!locked)
            return;
        locked.array().free_blocks();
    }
    GlobalFree(list);
}
