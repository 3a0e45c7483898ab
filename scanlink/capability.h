// WTwnCapability: one TWAIN capability of one data source. It owns the container that its
// TW_CAPABILITY points to, reads and writes the four container kinds, and sends MSG_GET and
// MSG_SET through the session's link.
//
// Container operations return 0, 1 (out of memory, or a block that cannot be locked), 2 (no
// container), 3 (another container kind) or 9 (a container that fails the checks of
// containers.h); Get and Set return the internal result codes.
#pragma once

#include "source_link.h"
#include "twain/twain.h"
#include "win32/global_block.h"

class WTwnCapability {
public:
    WTwnCapability(WTwnSourceLink &source, TW_UINT16 capability);
    virtual ~WTwnCapability();
    WTwnCapability(const WTwnCapability &) = delete;
    WTwnCapability &operator=(const WTwnCapability &) = delete;

    // The container kind; TWON_DONTCARE16 while there is none.
    TW_UINT16 ConType() const { return capability_.ConType; }
    // The capability id and the container (which belongs to the wrapper). The record is
    // packed, so its fields are handed out by value.
    TW_UINT16 CapabilityId() const { return capability_.Cap; }
    HGLOBAL Container() const { return capability_.hContainer; }

    // A new zero-filled shareable 6-byte copy of a one value (item type and item).
    int GetOneValue(tvx::GlobalBlock &out) const;
    // Makes the container a one value: the present container is reused when it is large
    // enough, else a 6-byte one is made.
    int SetOneValue(const TW_ONEVALUE &value);
    // Replaces the container by a copy of `array`, item size x count + 8 bytes.
    int SetArray(const TW_ARRAY *array);
    // Makes the container a range: reused when large enough, else a 22-byte one is made.
    int SetRange(const TW_RANGE &range);
    // A new zero-filled shareable copy of an enumeration, item size x count + 16 bytes.
    int GetEnumeration(tvx::GlobalBlock &out) const;
    // Replaces the container by a copy of `enumeration`, item size x count + 16 bytes.
    int SetEnumeration(const TW_ENUMERATION *enumeration);

    // Asks the source for the capability (MSG_GET); the source's container replaces the
    // wrapper's.
    int Get();
    // Sends the wrapper's container (MSG_SET). When the source did not take the exact value
    // (TWRC_CHECKSTATUS, or TWCC_BADVALUE) it is read back and adopted, so that the wrapper
    // holds what the source really uses; 17 when it cannot be read back.
    int Set();
    // Takes the capability id and a copy of the container of a record that the source filled
    // in (none: the wrapper is left without one), then frees that container.
    int Adopt(TW_CAPABILITY &capability);

private:
    // Checks that the container is of `kind` and passes the container checks, then hands it to
    // `copy` and returns its result.
    template <typename Copy> int ReadContainer(TW_UINT16 kind, Copy copy) const;
    // Makes sure the container has at least `bytes` bytes, keeping one that has.
    int ReserveContainer(SIZE_T bytes);
    // Replaces the container by a new one of `bytes` bytes filled from `record`, `used` bytes.
    int ReplaceContainer(SIZE_T bytes, const void *record, SIZE_T used);
    // A one value or range: `bytes` of `record` into a container at least that large.
    int SetFixed(TW_UINT16 kind, const void *record, SIZE_T bytes);
    // An array or enumeration of `count` items: a new container with a copy of `record`.
    int SetList(TW_UINT16 kind, const void *record, TW_UINT16 itemType, TW_UINT32 count);
    int StatusResult(bool setting);
    void FreeContainer();

    TW_CAPABILITY capability_;
    WTwnSourceLink &source_;
};
