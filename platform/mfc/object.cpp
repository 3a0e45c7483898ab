// CObject and run-time classes.
#include "mfc/afx.h"

// Links run-time class records into chains that end at this one, whose base is null, and routes
// object storage through the framework's allocator.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, NULL, NULL};

CObject *CRuntimeClass::CreateObject() {
    return m_pfnCreateObject ? m_pfnCreateObject() : NULL;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass *pBaseClass) const {
    // The walk starts at the class itself, so a class counts as derived from itself.
    for (const CRuntimeClass *c = this; c; c = c->m_pBaseClass)
        if (c == pBaseClass)
            return TRUE;
    return FALSE;
}

CRuntimeClass *CObject::GetRuntimeClass() const {
    return &classCObject;
}

CObject::~CObject() = default;

void *PASCAL CObject::operator new(size_t size) {
    return tvx::mfc::allocate(size);
}

void *PASCAL CObject::operator new(size_t size, const std::nothrow_t &) noexcept {
    return tvx::mfc::try_allocate(size);
}

void PASCAL CObject::operator delete(void *p) noexcept {
    tvx::mfc::release(p);
}

// Called by the language when a constructor throws after the nothrow new succeeded.
void PASCAL CObject::operator delete(void *p, const std::nothrow_t &) noexcept {
    tvx::mfc::release(p);
}

BOOL CObject::IsKindOf(const CRuntimeClass *pClass) const {
    return pClass && GetRuntimeClass()->IsDerivedFrom(pClass);
}
