// Capability containers as the source manager reads and writes them: the four TWAIN container
// kinds decoded from and encoded into global-memory blocks, item by item, never by casting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "twain/twain.h"
#include "win32/kernel32.h"

namespace tvx::twain {

// One item. Numeric items keep their value in `word`: integers sign- or zero-extended by their
// type, a FIX32 with Whole in the high half. A TWTY_FRAME item is `frame`.
struct CapItem {
    TW_UINT32 word = 0;
    TW_FRAME frame{};
};

struct CapRange {
    TW_UINT32 minValue = 0, maxValue = 0, stepSize = 0, defaultValue = 0, currentValue = 0;
};

struct CapContainer {
    TW_UINT16 conType = TWON_ONEVALUE;
    TW_UINT16 itemType = TWTY_UINT16;
    std::vector<CapItem> items; // one value: one item; array and enumeration: every item
    TW_UINT32 currentIndex = 0; // enumeration
    TW_UINT32 defaultIndex = 0; // enumeration
    CapRange range;             // range
};

// The integer item types (TWTY_BOOL among them): not FIX32, a frame, a string or an unknown one.
bool is_integral(TW_UINT16 itemType);

// The value of an integral item (signed types as signed), of a FIX32 item as a real number.
int64_t item_integer(const CapItem &item, TW_UINT16 itemType);
double item_real(const CapItem &item, TW_UINT16 itemType);
CapItem integer_item(int64_t value);
CapItem real_item(double value); // as FIX32
CapItem frame_item(const TW_FRAME &frame);

// Reads a container of kind `conType` that an application handed over. Fails on a missing or
// unlockable block, a block too small for its record and items, an unknown kind, or an item
// type this manager does not take. An enumeration's indexes are kept as given: whether they
// name items is the capability's question.
std::optional<CapContainer> read_container(TW_UINT16 conType, HGLOBAL block);

// A new movable, zero-filled global block holding the container (the caller owns it); null
// when memory runs out or the container cannot be written.
HGLOBAL write_container(const CapContainer &container);

// A one value container of one item.
CapContainer one_value(TW_UINT16 itemType, const CapItem &item);

} // namespace tvx::twain
