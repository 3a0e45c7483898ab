// Capability containers: item codecs and the four container layouts over global blocks.
#include "cap_container.h"

#include "twain/item_size.h"
#include "units.h"
#include "win32/bytes.h"
#include "win32/global_block.h"

namespace tvx::twain {

namespace {

namespace bytes = tvx::bytes;

// A one value and each of a range's five values sit in a 4-byte slot; larger items (a frame)
// make the slot as large as the item.
constexpr size_t kSlotBytes = 4;
// Every container starts with its item type in two bytes, so what follows is not aligned to four;
// this is why fields are read and written through byte helpers.
constexpr size_t kTypeBytes = 2;
// Type, then a 4-byte item count: items start at offset 6.
constexpr size_t kArrayHeader = kTypeBytes + 4;
// Type, then count, current index and default index of 4 bytes each: items start at offset 14.
constexpr size_t kEnumerationHeader = kTypeBytes + 12;
// Always 22 bytes, whatever the item type: 2 for the type and five slots of 4.
constexpr size_t kRangeBytes = kTypeBytes + 5 * kSlotBytes;
// Bounds the size arithmetic: 1,048,576 frames of 16 bytes are 16 MB, far from overflowing even a
// 32-bit size_t.
constexpr size_t kMaxItems = 1 << 20;

// No capability this manager keeps holds a string, so it neither takes nor gives string items.
bool takes_item_type(TW_UINT16 itemType) {
    bool string = itemType >= TWTY_STR32 && itemType <= TWTY_STR255;
    // A size of 0 marks an unknown type. Refusing it here also lets read_list divide by the item
    // size.
    return item_size(itemType) && !string;
}

// The whole part is signed and the fraction always adds to it: -0.5 is Whole -1 with Frac 32768,
// as -1 + 32768/65536 = -0.5.
TW_FIX32 read_fix32(const uint8_t *p) {
    TW_FIX32 fix;
    fix.Whole = bytes::get_i16(p);
    fix.Frac = bytes::get_u16(p + 2);
    return fix;
}

void write_fix32(uint8_t *p, TW_FIX32 fix) {
    bytes::put_u16(p, uint16_t(fix.Whole));
    bytes::put_u16(p + 2, fix.Frac);
}

// Expects a type that takes_item_type accepts and enough bytes at `p`; callers check both. A type
// not listed would give an item of zeros.
CapItem read_item(const uint8_t *p, TW_UINT16 itemType) {
    CapItem item;
    switch (itemType) {
    case TWTY_INT8:
        // Widening through the signed type carries the sign into all 32 bits: the byte 0xFF
        // becomes 0xFFFFFFFF here, but 255 as TWTY_UINT8.
        item.word = TW_UINT32(int32_t(int8_t(p[0])));
        break;
    case TWTY_UINT8:
        item.word = p[0];
        break;
    case TWTY_INT16:
        item.word = TW_UINT32(int32_t(bytes::get_i16(p)));
        break;
    case TWTY_UINT16:
    case TWTY_BOOL:
        item.word = bytes::get_u16(p);
        break;
    case TWTY_INT32:
    case TWTY_UINT32:
        item.word = bytes::get_u32(p);
        break;
    case TWTY_FIX32:
        // The two halves are packed into one word, Whole on top: 1.5 is Whole 1 and Frac 0x8000,
        // giving 0x00018000.
        item.word = fix32_word(read_fix32(p));
        break;
    case TWTY_FRAME:
        item.frame.Left = read_fix32(p);
        item.frame.Top = read_fix32(p + 4);
        item.frame.Right = read_fix32(p + 8);
        item.frame.Bottom = read_fix32(p + 12);
        break;
    }
    return item;
}

void write_item(uint8_t *p, TW_UINT16 itemType, const CapItem &item) {
    // Choosing by size is enough for integers, because signed and unsigned values narrow to the
    // same low bytes: -1 held as 0xFFFFFFFF is written as 0xFFFF for a 2-byte type.
    switch (item_size(itemType)) {
    case 1:
        p[0] = uint8_t(item.word);
        return;
    case 2:
        bytes::put_u16(p, uint16_t(item.word));
        return;
    case 4:
        // A FIX32 has the size of a 32-bit integer but is stored as two halves, so it is split
        // again to mirror read_fix32.
        if (itemType == TWTY_FIX32)
            write_fix32(p, word_fix32(item.word));
        else
            bytes::put_u32(p, item.word);
        return;
    case 16:
        write_fix32(p, item.frame.Left);
        write_fix32(p + 4, item.frame.Top);
        write_fix32(p + 8, item.frame.Right);
        write_fix32(p + 12, item.frame.Bottom);
        return;
    }
}

// A 2-byte integer still occupies 4 bytes, while a frame takes its full 16.
size_t slot_bytes(TW_UINT16 itemType) {
    return std::max(kSlotBytes, size_t(item_size(itemType)));
}

// Bytes of a container, or 0 when it cannot be laid out.
size_t container_bytes(const CapContainer &c) {
    if (!takes_item_type(c.itemType))
        return 0;
    size_t item = item_size(c.itemType);
    switch (c.conType) {
    case TWON_ONEVALUE:
        // Exactly one item is required, which is what lets write_container use items[0] unchecked.
        // A TWTY_UINT16 value takes 2 + 4 = 6 bytes, a frame 2 + 16 = 18.
        return c.items.size() == 1 ? kTypeBytes + slot_bytes(c.itemType) : 0;
    case TWON_RANGE:
        // A range has fixed 4-byte slots, so frames cannot form one.
        return item <= kSlotBytes ? kRangeBytes : 0;
    case TWON_ARRAY:
        // List items are packed at their own size, not in slots: three TWTY_UINT16 items take 6 +
        // 3 * 2 = 12 bytes, or 20 as an enumeration.
        return c.items.size() <= kMaxItems ? kArrayHeader + item * c.items.size() : 0;
    case TWON_ENUMERATION:
        return c.items.size() <= kMaxItems ? kEnumerationHeader + item * c.items.size() : 0;
    }
    return 0;
}

// Serves arrays and enumerations, which differ only in the header; `c` arrives with its conType
// already set and is filled and returned.
std::optional<CapContainer> read_list(const uint8_t *p, size_t size, CapContainer c) {
    size_t header = c.conType == TWON_ARRAY ? kArrayHeader : kEnumerationHeader;
    if (size < header)
        return std::nullopt;
    c.itemType = bytes::get_u16(p);
    if (!takes_item_type(c.itemType))
        return std::nullopt;
    size_t item = item_size(c.itemType);
    TW_UINT32 count = bytes::get_u32(p + 2);
    // Dividing the room by the item size avoids a product that a huge count could overflow. The
    // header test above keeps the subtraction from wrapping. A 12-byte array block of 2-byte items
    // has room for (12 - 6) / 2 = 3; spare bytes at the end are accepted, as a global block may be
    // larger than was asked for.
    if (count > kMaxItems || count > (size - header) / item)
        return std::nullopt;
    if (c.conType == TWON_ENUMERATION) {
        c.currentIndex = bytes::get_u32(p + 6);
        c.defaultIndex = bytes::get_u32(p + 10);
    }
    c.items.reserve(count);
    for (TW_UINT32 i = 0; i < count; ++i)
        c.items.push_back(read_item(p + header + i * item, c.itemType));
    return c;
}

} // namespace

bool is_integral(TW_UINT16 itemType) {
    return takes_item_type(itemType) && itemType != TWTY_FIX32 && itemType != TWTY_FRAME;
}

// The same word reads differently by type: 0xFFFFFFFF is -1 for a signed type and 4294967295 for
// TWTY_UINT32. A FIX32 is rounded to the nearest integer, halves away from zero, so 2.5 gives 3.
int64_t item_integer(const CapItem &item, TW_UINT16 itemType) {
    switch (itemType) {
    case TWTY_INT8:
    case TWTY_INT16:
    case TWTY_INT32:
        return int32_t(item.word);
    case TWTY_FIX32:
        return std::llround(fix32_to_double(word_fix32(item.word)));
    default:
        return item.word;
    }
}

double item_real(const CapItem &item, TW_UINT16 itemType) {
    if (itemType == TWTY_FIX32)
        return fix32_to_double(word_fix32(item.word));
    return double(item_integer(item, itemType));
}

// Keeps the low 32 bits, so -1 is stored as 0xFFFFFFFF and item_integer gives it back when the
// item type is signed.
CapItem integer_item(int64_t value) {
    CapItem item;
    item.word = TW_UINT32(value);
    return item;
}

CapItem real_item(double value) {
    CapItem item;
    item.word = fix32_word(double_to_fix32(value));
    return item;
}

CapItem frame_item(const TW_FRAME &frame) {
    CapItem item;
    item.frame = frame;
    return item;
}

CapContainer one_value(TW_UINT16 itemType, const CapItem &item) {
    CapContainer c;
    c.conType = TWON_ONEVALUE;
    c.itemType = itemType;
    c.items = {item};
    return c;
}

std::optional<CapContainer> read_container(TW_UINT16 conType, HGLOBAL block) {
    if (!block)
        return std::nullopt;
    // The block's real size, not anything written inside it, is the limit for every read below.
    size_t size = GlobalSize(block);
    LockedBlock locked(block);
    const uint8_t *p = locked.as<uint8_t>();
    if (!p)
        return std::nullopt;
    CapContainer c;
    c.conType = conType;
    switch (conType) {
    case TWON_ONEVALUE: {
        if (size < kTypeBytes)
            return std::nullopt;
        c.itemType = bytes::get_u16(p);
        // The type must be known before the slot can be measured, hence two size checks. A 2-byte
        // item still needs a block of 6 bytes.
        if (!takes_item_type(c.itemType) || size < kTypeBytes + slot_bytes(c.itemType))
            return std::nullopt;
        c.items = {read_item(p + kTypeBytes, c.itemType)};
        return c;
    }
    case TWON_RANGE: {
        if (size < kRangeBytes)
            return std::nullopt;
        c.itemType = bytes::get_u16(p);
        if (!takes_item_type(c.itemType) || item_size(c.itemType) > kSlotBytes)
            return std::nullopt;
        // Range values are kept as plain words; whoever uses them must decode them with the
        // container's item type.
        auto value = [&](int i) {
            return read_item(p + kTypeBytes + i * kSlotBytes, c.itemType).word;
        };
        // Slot order is minimum, maximum, step, default, current; write_container must list them
        // the same way.
        c.range = {value(0), value(1), value(2), value(3), value(4)};
        return c;
    }
    case TWON_ARRAY:
        return read_list(p, size, c);
    case TWON_ENUMERATION:
        return read_list(p, size, c);
    }
    return std::nullopt;
}

HGLOBAL write_container(const CapContainer &c) {
    // Everything that cannot be written is refused here, before memory is taken, so the switch
    // below can rely on a known kind, an accepted type and a fitting item count.
    size_t size = container_bytes(c);
    if (!size)
        return nullptr;
    // Zero filling matters: a 1- or 2-byte value written into a 4-byte slot leaves the rest of the
    // slot untouched.
    GlobalBlock block = GlobalBlock::allocate(GHND, size);
    if (!block)
        return nullptr;
    LockedBlock locked(block.get());
    uint8_t *p = locked.as<uint8_t>();
    if (!p)
        return nullptr;
    bytes::put_u16(p, c.itemType);
    size_t item = item_size(c.itemType);
    switch (c.conType) {
    case TWON_ONEVALUE:
        write_item(p + kTypeBytes, c.itemType, c.items[0]);
        break;
    case TWON_RANGE: {
        const TW_UINT32 values[] = {c.range.minValue, c.range.maxValue, c.range.stepSize,
                                    c.range.defaultValue, c.range.currentValue};
        // The values are already encoded words, so integer_item only wraps their bits; for a FIX32
        // range, write_item then splits them into halves.
        for (int i = 0; i < 5; ++i)
            write_item(p + kTypeBytes + i * kSlotBytes, c.itemType, integer_item(values[i]));
        break;
    }
    case TWON_ARRAY:
    case TWON_ENUMERATION: {
        size_t header = c.conType == TWON_ARRAY ? kArrayHeader : kEnumerationHeader;
        bytes::put_u32(p + 2, TW_UINT32(c.items.size()));
        if (c.conType == TWON_ENUMERATION) {
            bytes::put_u32(p + 6, c.currentIndex);
            bytes::put_u32(p + 10, c.defaultIndex);
        }
        for (size_t i = 0; i < c.items.size(); ++i)
            write_item(p + header + i * item, c.itemType, c.items[i]);
        break;
    }
    }
    // Ownership passes to the caller only here; the earlier returns give out no handle.
    return block.release();
}

} // namespace tvx::twain
