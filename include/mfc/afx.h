// The framework's core: objects with run-time classes, exceptions, the memory exception that a
// collection throws when it cannot grow, and the string class.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <new>

#include "win32/windows.h"

#define AFXAPI
#define AFX_CDECL

// A place in a list or map; null is the end.
struct __POSITION {};
typedef __POSITION *POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

class CObject;

// ---- the framework's memory: every object, string and collection block comes from here. An
// allocation counts for heap fault injection; allocate() throws the memory exception when it
// fails, try_allocate() returns null.
namespace tvx::mfc {
TVX_EXPORT void *allocate(size_t bytes);
TVX_EXPORT void *try_allocate(size_t bytes) noexcept;
TVX_EXPORT void release(void *block) noexcept;
} // namespace tvx::mfc

// ---- run-time classes
struct TVX_EXPORT_CLASS CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;
    CObject *(PASCAL *m_pfnCreateObject)();
    CRuntimeClass *m_pBaseClass;

    // A new object of the class, or null when the class is not dynamically creatable.
    CObject *CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass *pBaseClass) const;
};

#define RUNTIME_CLASS(class_name) ((CRuntimeClass *)(&class_name::class##class_name))

#define DECLARE_DYNAMIC(class_name)                                                                \
public:                                                                                            \
    static CRuntimeClass class##class_name;                                                        \
    CRuntimeClass *GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                              \
    DECLARE_DYNAMIC(class_name)                                                                    \
    static CObject *PASCAL CreateObject();

#define TVX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, pfnNew)                            \
    CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name), 0xFFFF,  \
                                                   pfnNew, RUNTIME_CLASS(base_class_name)};        \
    CRuntimeClass *class_name::GetRuntimeClass() const {                                           \
        return RUNTIME_CLASS(class_name);                                                          \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                             \
    TVX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, NULL)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                           \
    CObject *PASCAL class_name::CreateObject() {                                                   \
        return new class_name;                                                                     \
    }                                                                                              \
    TVX_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, class_name::CreateObject)

// ---- the root of the framework's classes. Objects are made with the framework's memory, so a
// failed `new` throws the memory exception (the nothrow form gives null).
class TVX_EXPORT_CLASS CObject {
public:
    virtual CRuntimeClass *GetRuntimeClass() const;
    virtual ~CObject();

    static void *PASCAL operator new(size_t size);
    static void *PASCAL operator new(size_t size, const std::nothrow_t &) noexcept;
    static void *PASCAL operator new(size_t, void *place) noexcept { return place; }
    static void PASCAL operator delete(void *p) noexcept;
    static void PASCAL operator delete(void *p, const std::nothrow_t &) noexcept;
    static void PASCAL operator delete(void *, void *) noexcept {}

    BOOL IsKindOf(const CRuntimeClass *pClass) const;

    static CRuntimeClass classCObject;

protected:
    CObject() {}

private:
    CObject(const CObject &) = delete;
    void operator=(const CObject &) = delete;
};

// ---- exceptions: thrown and caught as pointers (catch (CMemoryException *e) { e->Delete(); }).
class TVX_EXPORT_CLASS CException : public CObject {
    DECLARE_DYNAMIC(CException)
public:
    explicit CException(BOOL bAutoDelete = TRUE);
    virtual ~CException();

    // Deletes the exception unless it is a static one.
    void Delete();
    // Copies the message into the buffer; FALSE (empty buffer) when there is none.
    virtual BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL);
    // Shows the message (or string nMessageID when there is none) in a message box of the given
    // style captioned with the application's name; the box's answer.
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

    BOOL m_bAutoDelete;
};

class TVX_EXPORT_CLASS CMemoryException : public CException {
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    explicit CMemoryException(BOOL bAutoDelete);
    virtual ~CMemoryException();
    BOOL GetErrorMessage(LPSTR lpszError, UINT nMaxError, PUINT pnHelpContext = NULL) override;
};

// Throws the framework's one static memory exception (Delete() leaves it alone).
[[noreturn]] TVX_EXPORT void AFXAPI AfxThrowMemoryException();

// ---- strings of single-byte characters (code page 1252), always terminated. Comparisons are
// byte-wise; the case-insensitive ones and the case changes fold ASCII letters only.
class TVX_EXPORT_CLASS CString {
public:
    CString();
    CString(const CString &stringSrc);
    CString(CString &&stringSrc) noexcept;
    CString(char ch, int nRepeat = 1);
    // A pointer whose high word is zero names a string resource, loaded through the chain.
    CString(LPCSTR lpsz);
    CString(LPCSTR lpch, int nLength);
    CString(LPCWSTR lpsz);
    CString(std::nullptr_t) : CString() {} // a null pointer is an empty string
    ~CString();

    int GetLength() const { return data()->nDataLength; }
    BOOL IsEmpty() const { return GetLength() == 0; }
    void Empty();
    char GetAt(int nIndex) const { return m_pchData[nIndex]; }
    char operator[](int nIndex) const { return m_pchData[nIndex]; }
    void SetAt(int nIndex, char ch);
    operator LPCSTR() const { return m_pchData; }

    const CString &operator=(const CString &stringSrc);
    const CString &operator=(CString &&stringSrc) noexcept;
    const CString &operator=(char ch);
    const CString &operator=(LPCSTR lpsz);
    const CString &operator=(LPCWSTR lpsz);
    const CString &operator=(std::nullptr_t) {
        Empty();
        return *this;
    }
    const CString &operator+=(const CString &string);
    const CString &operator+=(char ch);
    const CString &operator+=(LPCSTR lpsz);

    int Compare(LPCSTR lpsz) const;
    int CompareNoCase(LPCSTR lpsz) const;

    // Parts: out-of-range starts and counts are clipped to the string.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;

    void MakeUpper();
    void MakeLower();
    void MakeReverse();
    // Trimming without an argument removes white space (blank, tab, CR, LF, VT, FF).
    void TrimLeft();
    void TrimLeft(char chTarget);
    void TrimLeft(LPCSTR lpszTargets);
    void TrimRight();
    void TrimRight(char chTarget);
    void TrimRight(LPCSTR lpszTargets);

    int Replace(char chOld, char chNew);
    int Replace(LPCSTR lpszOld, LPCSTR lpszNew);
    int Remove(char chRemove);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, LPCSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    // Positions, or -1 when not found.
    int Find(char ch) const;
    int Find(char ch, int nStart) const;
    int Find(LPCSTR lpszSub) const;
    int Find(LPCSTR lpszSub, int nStart) const;
    int ReverseFind(char ch) const;
    int FindOneOf(LPCSTR lpszCharSet) const;

    // printf-style formatting; the UINT form takes its format from a string resource.
    void AFX_CDECL Format(LPCSTR lpszFormat, ...);
    void AFX_CDECL Format(UINT nFormatID, ...);
    void FormatV(LPCSTR lpszFormat, va_list argList);

    // Loads a string resource through the resource chain; FALSE (string unchanged) when no module
    // of the chain has it.
    BOOL LoadString(UINT nID);

    // Direct access: room for nMinBufLength characters and a terminator; ReleaseBuffer ends the
    // string at nNewLength, or at its first NUL for -1.
    LPSTR GetBuffer(int nMinBufLength);
    void ReleaseBuffer(int nNewLength = -1);
    LPSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();

private:
    struct Data {
        int nDataLength;
        int nAllocLength;
        char *chars() { return reinterpret_cast<char *>(this + 1); }
    };

    Data *data() const { return reinterpret_cast<Data *>(m_pchData) - 1; }
    __attribute__((visibility("hidden"))) static LPSTR empty_chars() noexcept;
    bool is_shared_empty() const { return data()->nAllocLength == 0; }
    void assign(LPCSTR text, size_t length);
    void append(LPCSTR text, size_t length);
    void reserve(size_t length);
    void release() noexcept;
    void set_length(size_t length);

    LPSTR m_pchData;
};

TVX_EXPORT CString AFXAPI operator+(const CString &string1, const CString &string2);
TVX_EXPORT CString AFXAPI operator+(const CString &string, char ch);
TVX_EXPORT CString AFXAPI operator+(char ch, const CString &string);
TVX_EXPORT CString AFXAPI operator+(const CString &string, LPCSTR lpsz);
TVX_EXPORT CString AFXAPI operator+(LPCSTR lpsz, const CString &string);

inline bool AFXAPI operator==(const CString &s1, const CString &s2) {
    return s1.Compare(s2) == 0;
}
inline bool AFXAPI operator==(const CString &s1, LPCSTR s2) {
    return s1.Compare(s2) == 0;
}
inline bool AFXAPI operator==(LPCSTR s1, const CString &s2) {
    return s2.Compare(s1) == 0;
}
inline bool AFXAPI operator!=(const CString &s1, const CString &s2) {
    return s1.Compare(s2) != 0;
}
inline bool AFXAPI operator!=(const CString &s1, LPCSTR s2) {
    return s1.Compare(s2) != 0;
}
inline bool AFXAPI operator!=(LPCSTR s1, const CString &s2) {
    return s2.Compare(s1) != 0;
}
inline bool AFXAPI operator<(const CString &s1, const CString &s2) {
    return s1.Compare(s2) < 0;
}
inline bool AFXAPI operator<(const CString &s1, LPCSTR s2) {
    return s1.Compare(s2) < 0;
}
inline bool AFXAPI operator<(LPCSTR s1, const CString &s2) {
    return s2.Compare(s1) > 0;
}
inline bool AFXAPI operator>(const CString &s1, const CString &s2) {
    return s1.Compare(s2) > 0;
}
inline bool AFXAPI operator>(const CString &s1, LPCSTR s2) {
    return s1.Compare(s2) > 0;
}
inline bool AFXAPI operator>(LPCSTR s1, const CString &s2) {
    return s2.Compare(s1) < 0;
}
inline bool AFXAPI operator<=(const CString &s1, const CString &s2) {
    return s1.Compare(s2) <= 0;
}
inline bool AFXAPI operator<=(const CString &s1, LPCSTR s2) {
    return s1.Compare(s2) <= 0;
}
inline bool AFXAPI operator<=(LPCSTR s1, const CString &s2) {
    return s2.Compare(s1) >= 0;
}
inline bool AFXAPI operator>=(const CString &s1, const CString &s2) {
    return s1.Compare(s2) >= 0;
}
inline bool AFXAPI operator>=(const CString &s1, LPCSTR s2) {
    return s1.Compare(s2) >= 0;
}
inline bool AFXAPI operator>=(LPCSTR s1, const CString &s2) {
    return s2.Compare(s1) <= 0;
}
