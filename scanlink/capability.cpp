// The capability wrapper: container copies in and out, and MSG_GET / MSG_SET with the
// condition codes turned into internal results.
#include "capability.h"

#include <cstring>
#include <utility>

#include "containers.h"
#include "result_codes.h"

using namespace twn;
using tvx::GlobalBlock;
using tvx::LockedBlock;

namespace {

constexpr UINT kOwnBlock = GMEM_MOVEABLE | GMEM_ZEROINIT;
constexpr UINT kHandedOutBlock = GMEM_SHARE | GMEM_ZEROINIT;

// What a failed capability operation means, by condition code.
int capability_failure(TW_UINT16 code) {
    switch (code) {
    case TWCC_BADCAP:
    case TWCC_CAPUNSUPPORTED:
    case TWCC_CAPBADOPERATION:
    case TWCC_CAPSEQERROR:
        return kNegotiationFailed;
    case TWCC_SEQERROR:
        return kWrongState;
    case TWCC_BADDEST:
        return kBadDestination;
    case TWCC_OPERATIONERROR:
        return kOperationError;
    default:
        return kUnexpected;
    }
}

// Bytes of a list container's items after its header.
SIZE_T list_bytes(SIZE_T itemOffset, TW_UINT16 itemType, TW_UINT32 count) {
    return itemOffset + SIZE_T(tvx::twain::item_size(itemType)) * count;
}

// Copies `used` bytes of a checked container into a new block of `bytes` for a caller.
int copy_out(const void *container, SIZE_T bytes, SIZE_T used, GlobalBlock &out) {
    GlobalBlock copy = GlobalBlock::allocate(kHandedOutBlock, bytes);
    if (!copy)
        return kOutOfMemory;
    {
        LockedBlock to(copy.get());
        if (!to)
            return kOutOfMemory;
        std::memcpy(to.data(), container, used);
    }
    out = std::move(copy);
    return kSuccess;
}

} // namespace

WTwnCapability::WTwnCapability(WTwnSourceLink &source, TW_UINT16 capability)
    : capability_{capability, TWON_DONTCARE16, nullptr}, source_(source) {}

WTwnCapability::~WTwnCapability() {
    FreeContainer();
}

void WTwnCapability::FreeContainer() {
    if (capability_.hContainer)
        GlobalFree(capability_.hContainer);
    capability_.hContainer = nullptr;
}

int WTwnCapability::ReserveContainer(SIZE_T bytes) {
    if (capability_.hContainer && GlobalSize(capability_.hContainer) >= bytes)
        return kSuccess;
    HGLOBAL block = GlobalAlloc(kOwnBlock, bytes);
    if (!block)
        return kOutOfMemory;
    FreeContainer();
    capability_.hContainer = block;
    return kSuccess;
}

int WTwnCapability::ReplaceContainer(SIZE_T bytes, const void *record, SIZE_T used) {
    GlobalBlock block = GlobalBlock::allocate(kOwnBlock, bytes);
    if (!block)
        return kOutOfMemory;
    {
        LockedBlock view(block.get());
        if (!view)
            return kOutOfMemory;
        std::memcpy(view.data(), record, used);
    }
    FreeContainer();
    capability_.hContainer = block.release();
    return kSuccess;
}

template <typename Copy> int WTwnCapability::ReadContainer(TW_UINT16 kind, Copy copy) const {
    if (capability_.ConType != kind)
        return kWrongContainer;
    if (!capability_.hContainer)
        return kNoContainer;
    LockedBlock view(capability_.hContainer);
    if (!view)
        return kOutOfMemory;
    if (CheckContainer(kind, view.data(), GlobalSize(capability_.hContainer)))
        return kUnexpected;
    return copy(view.data());
}

int WTwnCapability::GetOneValue(GlobalBlock &out) const {
    return ReadContainer(TWON_ONEVALUE, [&](const void *container) {
        return copy_out(container, kOneValueBytes, kOneValueBytes, out);
    });
}

int WTwnCapability::GetEnumeration(GlobalBlock &out) const {
    return ReadContainer(TWON_ENUMERATION, [&](const void *container) {
        auto *e = static_cast<const TW_ENUMERATION *>(container);
        auto bytes = EnumerationBytes(e->ItemType, e->NumItems);
        if (!bytes)
            return int(kOutOfMemory);
        return copy_out(e, *bytes, list_bytes(kEnumerationItemOffset, e->ItemType, e->NumItems),
                        out);
    });
}

int WTwnCapability::SetFixed(TW_UINT16 kind, const void *record, SIZE_T bytes) {
    if (int r = ReserveContainer(bytes))
        return r;
    LockedBlock view(capability_.hContainer);
    if (!view)
        return kOutOfMemory;
    std::memcpy(view.data(), record, bytes);
    capability_.ConType = kind;
    return kSuccess;
}

int WTwnCapability::SetList(TW_UINT16 kind, const void *record, TW_UINT16 itemType,
                            TW_UINT32 count) {
    bool array = kind == TWON_ARRAY;
    auto bytes = array ? ArrayBytes(itemType, count) : EnumerationBytes(itemType, count);
    if (!bytes)
        return kOutOfMemory;
    SIZE_T used = list_bytes(array ? kArrayItemOffset : kEnumerationItemOffset, itemType, count);
    if (int r = ReplaceContainer(*bytes, record, used))
        return r;
    capability_.ConType = kind;
    return kSuccess;
}

int WTwnCapability::SetOneValue(const TW_ONEVALUE &value) {
    return SetFixed(TWON_ONEVALUE, &value, kOneValueBytes);
}

int WTwnCapability::SetRange(const TW_RANGE &range) {
    return SetFixed(TWON_RANGE, &range, kRangeBytes);
}

int WTwnCapability::SetArray(const TW_ARRAY *array) {
    if (!array)
        return kUnexpected;
    return SetList(TWON_ARRAY, array, array->ItemType, array->NumItems);
}

int WTwnCapability::SetEnumeration(const TW_ENUMERATION *enumeration) {
    if (!enumeration)
        return kUnexpected;
    return SetList(TWON_ENUMERATION, enumeration, enumeration->ItemType, enumeration->NumItems);
}

int WTwnCapability::StatusResult(bool setting) {
    TW_UINT16 code = 0;
    if (int r = source_.GetSourceStatus(code))
        return r;
    if (code == TWCC_LOWMEMORY && !setting)
        return kOutOfMemory;
    return capability_failure(code);
}

int WTwnCapability::Get() {
    // The source makes the container it answers with; the old one would be lost.
    FreeContainer();
    capability_.ConType = TWON_DONTCARE16;
    TW_UINT16 rc = source_.SendToSource(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &capability_);
    if (rc == TWRC_SUCCESS)
        return kSuccess;
    if (rc == TWRC_FAILURE)
        return StatusResult(false);
    return kUnexpected;
}

int WTwnCapability::Set() {
    TW_UINT16 rc = source_.SendToSource(DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability_);
    if (rc == TWRC_SUCCESS)
        return kSuccess;
    if (rc == TWRC_FAILURE) {
        TW_UINT16 code = 0;
        if (int r = source_.GetSourceStatus(code))
            return r;
        if (code != TWCC_BADVALUE)
            return capability_failure(code);
    } else if (rc != TWRC_CHECKSTATUS) {
        return kUnexpected;
    }
    TW_CAPABILITY actual{capability_.Cap, TWON_DONTCARE16, nullptr};
    rc = source_.SendToSource(DG_CONTROL, DAT_CAPABILITY, MSG_GET, &actual);
    if (rc != TWRC_SUCCESS) {
        GlobalBlock leftover(actual.hContainer);
        return kReadBackFailed;
    }
    return Adopt(actual);
}

int WTwnCapability::Adopt(TW_CAPABILITY &capability) {
    capability_.Cap = capability.Cap;
    HGLOBAL handed = capability.hContainer; // a packed field: copied, never referenced
    capability.hContainer = nullptr;
    GlobalBlock theirs(handed);
    if (!theirs) {
        FreeContainer();
        capability_.ConType = TWON_DONTCARE16;
        return kSuccess;
    }
    LockedBlock view(theirs.get());
    if (!view)
        return kOutOfMemory;
    if (CheckContainer(capability.ConType, view.data(), theirs.size()))
        return kUnexpected;
    switch (capability.ConType) {
    case TWON_ARRAY:
        return SetArray(view.as<TW_ARRAY>());
    case TWON_ENUMERATION:
        return SetEnumeration(view.as<TW_ENUMERATION>());
    case TWON_ONEVALUE:
        return SetOneValue(*view.as<TW_ONEVALUE>());
    case TWON_RANGE:
        return SetRange(*view.as<TW_RANGE>());
    default:
        return kUnexpected;
    }
}
