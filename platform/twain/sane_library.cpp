// libsane's life cycle and device list.
#include "sane_library.h"

namespace tvx::twain {

namespace {

// Counts the live SaneUse objects: going from 0 to 1 runs sane_init, going from 1 to 0 runs
// sane_exit.
int users = 0;
bool initialised = false;

} // namespace

SaneUse::SaneUse() {
    if (users++ == 0) {
        SANE_Int version = 0;
        initialised = sane_init(&version, nullptr) == SANE_STATUS_GOOD;
    }
    // Later holders share the first one's result. After a failed sane_init, ok() is false for each
    // of them, and no new attempt comes until the count has been back to 0.
    ok_ = initialised;
}

SaneUse::~SaneUse() {
    if (--users == 0 && initialised) {
        sane_exit();
        initialised = false;
    }
}

std::vector<SaneDeviceInfo> list_sane_devices() {
    std::vector<SaneDeviceInfo> devices;
    const SANE_Device **list = nullptr;
    // The array ends with a null pointer and belongs to SANE, so it is not freed here; the strings
    // are copied because a later call may invalidate them.
    if (!initialised || sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return devices;
    auto text = [](SANE_String_Const s) { return std::string(s ? s : ""); };
    for (size_t i = 0; list[i]; ++i)
        devices.push_back({text(list[i]->name), text(list[i]->vendor), text(list[i]->model),
                           text(list[i]->type)});
    return devices;
}

TW_UINT16 condition_of(SANE_Status status) {
    switch (status) {
    case SANE_STATUS_GOOD:
        return TWCC_SUCCESS;
    case SANE_STATUS_NO_MEM:
        return TWCC_LOWMEMORY;
    case SANE_STATUS_DEVICE_BUSY:
        return TWCC_MAXCONNECTIONS;
    case SANE_STATUS_INVAL:
        return TWCC_BADVALUE;
    case SANE_STATUS_UNSUPPORTED:
        return TWCC_BADPROTOCOL;
    default:
        return TWCC_OPERATIONERROR;
    }
}

} // namespace tvx::twain
