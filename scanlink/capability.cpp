// The capability wrapper: container copies in and out, and MSG_GET / MSG_SET with the
// condition codes turned into internal results.
#include "capability.h"

#include <cstring>
#include <utility>

#include "containers.h"
#include "result_codes.h"

using namespace twn;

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
    return itemOffset + SIZE_T(ItemSize(itemType)) * count;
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

int WTwnCapability::GetOneValue(GlobalBlock &out) const {
    if (capability_.ConType != TWON_ONEVALUE)
        return kWrongContainer;
    if (!capability_.hContainer)
        return kNoContainer;
    LockedBlock view(capability_.hContainer);
    if (!view)
        return kOutOfMemory;
    if (CheckContainer(TWON_ONEVALUE, view.data(), GlobalSize(capability_.hContainer)))
        return kUnexpected;
    return copy_out(view.data(), kOneValueBytes, kOneValueBytes, out);
}

int WTwnCapability::GetEnumeration(GlobalBlock &out) const {
    if (capability_.ConType != TWON_ENUMERATION)
        return kWrongContainer;
    if (!capability_.hContainer)
        return kNoContainer;
    LockedBlock view(capability_.hContainer);
    if (!view)
        return kOutOfMemory;
    if (CheckContainer(TWON_ENUMERATION, view.data(), GlobalSize(capability_.hContainer)))
        return kUnexpected;
    auto *e = view.as<TW_ENUMERATION>();
    auto bytes = EnumerationBytes(e->ItemType, e->NumItems);
    if (!bytes)
        return kOutOfMemory;
    return copy_out(e, *bytes, list_bytes(kEnumerationItemOffset, e->ItemType, e->NumItems), out);
}

int WTwnCapability::SetOneValue(const TW_ONEVALUE &value) {
    if (int r = ReserveContainer(kOneValueBytes))
        return r;
    LockedBlock view(capability_.hContainer);
    if (!view)
        return kOutOfMemory;
    auto *one = view.as<TW_ONEVALUE>();
    one->ItemType = value.ItemType;
    one->Item = value.Item;
    capability_.ConType = TWON_ONEVALUE;
    return kSuccess;
}

int WTwnCapability::SetRange(const TW_RANGE &range) {
    if (int r = ReserveContainer(kRangeBytes))
        return r;
    LockedBlock view(capability_.hContainer);
    if (!view)
        return kOutOfMemory;
    std::memcpy(view.data(), &range, kRangeBytes);
    capability_.ConType = TWON_RANGE;
    return kSuccess;
}

int WTwnCapability::SetArray(const TW_ARRAY *array) {
    if (!array)
        return kUnexpected;
    auto bytes = ArrayBytes(array->ItemType, array->NumItems);
    if (!bytes)
        return kOutOfMemory;
    SIZE_T used = list_bytes(kArrayItemOffset, array->ItemType, array->NumItems);
    if (int r = ReplaceContainer(*bytes, array, used))
        return r;
    capability_.ConType = TWON_ARRAY;
    return kSuccess;
}

int WTwnCapability::SetEnumeration(const TW_ENUMERATION *enumeration) {
    if (!enumeration)
        return kUnexpected;
    auto bytes = EnumerationBytes(enumeration->ItemType, enumeration->NumItems);
    if (!bytes)
        return kOutOfMemory;
    SIZE_T used = list_bytes(kEnumerationItemOffset, enumeration->ItemType, enumeration->NumItems);
    if (int r = ReplaceContainer(*bytes, enumeration, used))
        return r;
    capability_.ConType = TWON_ENUMERATION;
    return kSuccess;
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
    GlobalBlock theirs(std::exchange(capability.hContainer, nullptr));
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
