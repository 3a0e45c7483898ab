// The bitmap editor's service lookup: a plug-in makes a CBzlCom and asks it for the host's
// services by number. The lookup itself (QueryInterface) is the host's; the constructors are
// written inline and every tool plug-in carries them (hosts/tool_members.inl).
#pragma once

#include <cstddef>
#include <new>

#include "win32/types.h"

// Service numbers of IBzlUnknown::QueryInterface.
#define BZL_APP_SERVICES 100   // IBzlAppServices
#define BZL_ACTIVE_VIEW 101    // IBzlView of the active view
#define BZL_DATA_SERVICES 103  // IDataServices
#define BZL_NUDGE_SERVICES 104 // INudgeServices

class IBzlUnknown {
public:
    // Stores the service into *out and returns nonzero; 0 (and null stored) when the host has
    // no such service.
    virtual int QueryInterface(int number, void **out) = 0;

protected:
    ~IBzlUnknown() = default;
};

class IBzlCom : public IBzlUnknown {
protected:
    ~IBzlCom() = default;
};

class TVX_EXPORT_CLASS CBzlCom final : public virtual IBzlCom {
public:
    CBzlCom();
    CBzlCom(const CBzlCom &other);
    CBzlCom &operator=(const CBzlCom &other);

    int QueryInterface(int number, void **out) override;

    // Objects of the host's classes live in the host's memory.
    static void *operator new(size_t size);
    static void *operator new(size_t size, const std::nothrow_t &) noexcept;
    static void operator delete(void *block) noexcept;
};
