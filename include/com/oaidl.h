// Automation's types and interfaces: BSTR, VARIANT, SAFEARRAY, DISPPARAMS, IDispatch and the
// type information interfaces with their records, in the platform's slot order. A VARIANT that
// carries a pointer is VT_I8.
#pragma once

#include "com/unknwn.h"

// To the compiler a BSTR is a plain OLECHAR pointer, so it won't catch an ordinary string passed
// in its place. By Automation's convention the byte length sits just before the first character,
// the text may contain zeros, and a null BSTR counts as an empty string.
typedef OLECHAR *BSTR;
typedef BSTR *LPBSTR;
typedef unsigned short VARTYPE;
typedef short VARIANT_BOOL;
// Days since midnight on 30 December 1899, with the time of day as the fraction: 1.5 is noon on 31
// December 1899. Before that date the fraction still counts forward within the day, so -1.25 is
// 06:00 on 29 December 1899.
typedef double DATE;
typedef LONG DISPID;
typedef DISPID MEMBERID;
typedef DWORD HREFTYPE;

// True is -1, all sixteen bits set, so the bitwise complement of one value is the other. A C++
// true stored directly becomes 1, which does not compare equal to VARIANT_TRUE; comparing with
// VARIANT_FALSE avoids the trap.
#define VARIANT_TRUE ((VARIANT_BOOL)-1)
#define VARIANT_FALSE ((VARIANT_BOOL)0)

// Currency is an integer scaled by 10,000, which keeps four decimal places exact: 12.34 is held as
// 123400.
typedef union tagCY {
    LONGLONG int64;
} CY;

// The low twelve bits name the base type and the high bits modify it. A BSTR passed by reference
// is VT_BYREF | VT_BSTR = 0x4008, and masking with VT_TYPEMASK gives back 8; an array of VT_I4 is
// 0x2003. Testing vt against a bare type therefore misses the array and by-reference forms.
enum VARENUM {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I2 = 2,
    VT_I4 = 3,
    VT_R4 = 4,
    VT_R8 = 5,
    VT_CY = 6,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_DISPATCH = 9,
    VT_ERROR = 10,
    VT_BOOL = 11,
    VT_VARIANT = 12,
    VT_UNKNOWN = 13,
    VT_DECIMAL = 14,
    VT_I1 = 16,
    VT_UI1 = 17,
    VT_UI2 = 18,
    VT_UI4 = 19,
    VT_I8 = 20,
    VT_UI8 = 21,
    VT_INT = 22,
    VT_UINT = 23,
    VT_VOID = 24,
    VT_HRESULT = 25,
    VT_PTR = 26,
    VT_SAFEARRAY = 27,
    VT_CARRAY = 28,
    VT_USERDEFINED = 29,
    VT_LPSTR = 30,
    VT_LPWSTR = 31,
    VT_ARRAY = 0x2000,
    VT_BYREF = 0x4000,
    VT_RESERVED = 0x8000,
    VT_TYPEMASK = 0xFFF,
};

// Declared ahead because VARIANT holds IDispatch pointers before that interface is defined, and
// ITypeInfo and ITypeLib refer to each other.
struct IDispatch;
struct ITypeInfo;
struct ITypeLib;
struct ITypeComp;

// Valid indices run from lLbound to lLbound + cElements - 1: five elements with lower bound 1 are
// indexed 1 to 5. The lower bound may be negative.
typedef struct tagSAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
} SAFEARRAYBOUND, *LPSAFEARRAYBOUND;

// One descriptor with its bounds; rgsabound holds the dimensions from the last to the first, as
// the platform keeps them (rgsabound[0] is the bound of dimension cDims).
typedef struct tagSAFEARRAY {
    USHORT cDims;
    USHORT fFeatures;
    ULONG cbElements;
    // A count, not a flag: each lock needs its own unlock, and Automation refuses to destroy or
    // resize the array with DISP_E_ARRAYISLOCKED while it is above zero.
    ULONG cLocks;
    PVOID pvData;
    // Declared with one entry but really cDims entries long, so sizeof(SAFEARRAY) covers a single
    // dimension; a three-dimensional descriptor needs room for two more bounds.
    SAFEARRAYBOUND rgsabound[1];
} SAFEARRAY, *LPSAFEARRAY;

// The first bits describe where the array lives and whether it may be resized; the type bits, such
// as FADF_BSTR and FADF_UNKNOWN, tell the destroying code that elements must be freed or released,
// not just dropped with the memory.
#define FADF_AUTO 0x0001
#define FADF_STATIC 0x0002
#define FADF_EMBEDDED 0x0004
#define FADF_FIXEDSIZE 0x0010
#define FADF_RECORD 0x0020
#define FADF_HAVEIID 0x0040
#define FADF_HAVEVARTYPE 0x0080
#define FADF_BSTR 0x0100
#define FADF_UNKNOWN 0x0200
#define FADF_DISPATCH 0x0400
#define FADF_VARIANT 0x0800

struct tagVARIANT;
typedef struct tagVARIANT VARIANT, *LPVARIANT, VARIANTARG, *LPVARIANTARG;

// The tag vt decides which union member is meaningful: VT_I4 means lVal, while VT_BYREF | VT_I4
// means plVal, which points at the caller's variable. Four 16-bit fields come first, so the union
// starts at offset 8. A BSTR, interface or array held by value belongs to the variant, whereas
// by-reference data does not.
struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        CY cyVal;
        DATE date;
        BSTR bstrVal;
        IUnknown *punkVal;
        IDispatch *pdispVal;
        SAFEARRAY *parray;
        BYTE *pbVal;
        SHORT *piVal;
        LONG *plVal;
        LONGLONG *pllVal;
        FLOAT *pfltVal;
        DOUBLE *pdblVal;
        VARIANT_BOOL *pboolVal;
        SCODE *pscode;
        CY *pcyVal;
        DATE *pdate;
        BSTR *pbstrVal;
        IUnknown **ppunkVal;
        IDispatch **ppdispVal;
        SAFEARRAY **pparray;
        VARIANT *pvarVal;
        PVOID byref;
        CHAR cVal;
        USHORT uiVal;
        ULONG ulVal;
        ULONGLONG ullVal;
        INT intVal;
        UINT uintVal;
        CHAR *pcVal;
        USHORT *puiVal;
        ULONG *pulVal;
        ULONGLONG *pullVal;
        INT *pintVal;
        UINT *puintVal;
        // Two pointers make this the widest member, so it sets the size of the union and of the
        // whole VARIANT.
        struct {
            PVOID pvRecord;
            PVOID pRecInfo;
        } brecVal;
    };
};

// These macros are plain member accesses: they neither check nor set vt. V_I4(&v) = 5 must go with
// V_VT(&v) = VT_I4, or readers will interpret the bits by the old tag.
#define V_VT(X) ((X)->vt)
// Yields the flag bit itself, 0x4000, not 1, so test it for nonzero.
#define V_ISBYREF(X) (V_VT(X) & VT_BYREF)
#define V_ISARRAY(X) (V_VT(X) & VT_ARRAY)
#define V_I2(X) ((X)->iVal)
#define V_I4(X) ((X)->lVal)
#define V_I8(X) ((X)->llVal)
#define V_R8(X) ((X)->dblVal)
#define V_BOOL(X) ((X)->boolVal)
#define V_BSTR(X) ((X)->bstrVal)
#define V_UNKNOWN(X) ((X)->punkVal)
#define V_DISPATCH(X) ((X)->pdispVal)
#define V_ARRAY(X) ((X)->parray)
#define V_BYREF(X) ((X)->byref)
#define V_VARIANTREF(X) ((X)->pvarVal)

// Flags of VariantChangeType.
#define VARIANT_NOVALUEPROP 0x01
// Makes a boolean converted to a string read "True" or "False" instead of "-1" or "0".
#define VARIANT_ALPHABOOL 0x02
#define VARIANT_NOUSEROVERRIDE 0x04
#define VARIANT_LOCALBOOL 0x10

// ---- dispatch

#define DISPID_UNKNOWN (-1)
#define DISPID_VALUE 0
// Used as the name of an argument, not of a member: in a property put it marks the new value in
// rgdispidNamedArgs.
#define DISPID_PROPERTYPUT (-3)
#define DISPID_NEWENUM (-4)
// The same value as DISPID_UNKNOWN, -1. Passed to ITypeInfo::GetDocumentation it asks about the
// type itself, not one of its members.
#define MEMBERID_NIL DISPID_UNKNOWN

// Bits that may be combined: a caller that cannot tell a method from a property read passes
// DISPATCH_METHOD | DISPATCH_PROPERTYGET = 3, so test them with a mask, not equality.
#define DISPATCH_METHOD 0x1
#define DISPATCH_PROPERTYGET 0x2
#define DISPATCH_PROPERTYPUT 0x4
#define DISPATCH_PROPERTYPUTREF 0x8

// With positional arguments only, argument i, counted from 0, is rgvarg[cArgs - 1 - i]: for f(10,
// 20, 30), rgvarg[0] holds 30 and rgvarg[2] holds 10. cArgs includes the named arguments, whose
// ids in rgdispidNamedArgs match the first cNamedArgs entries of rgvarg.
typedef struct tagDISPPARAMS {
    VARIANTARG *rgvarg; // the arguments in reverse order; named ones first
    DISPID *rgdispidNamedArgs;
    UINT cArgs;
    UINT cNamedArgs;
} DISPPARAMS;

// Meaningful after Invoke returns DISP_E_EXCEPTION. The error is given in either wCode or scode,
// the other being zero, and the caller frees the three strings.
typedef struct tagEXCEPINFO {
    WORD wCode;
    WORD wReserved;
    BSTR bstrSource;
    BSTR bstrDescription;
    BSTR bstrHelpFile;
    DWORD dwHelpContext;
    PVOID pvReserved;
    // When not null, the strings may not be filled in yet; the caller calls this with the record
    // before reading them.
    HRESULT(STDMETHODCALLTYPE *pfnDeferredFillIn)(struct tagEXCEPINFO *);
    SCODE scode;
} EXCEPINFO, *LPEXCEPINFO;

// The cast makes each code a negative HRESULT, which is what failure tests look at; without it the
// literal would be a large positive number.
#define DISP_E_UNKNOWNINTERFACE ((HRESULT)0x80020001L)
#define DISP_E_MEMBERNOTFOUND ((HRESULT)0x80020003L)
#define DISP_E_PARAMNOTFOUND ((HRESULT)0x80020004L)
#define DISP_E_TYPEMISMATCH ((HRESULT)0x80020005L)
#define DISP_E_UNKNOWNNAME ((HRESULT)0x80020006L)
#define DISP_E_NONAMEDARGS ((HRESULT)0x80020007L)
#define DISP_E_BADVARTYPE ((HRESULT)0x80020008L)
#define DISP_E_EXCEPTION ((HRESULT)0x80020009L)
#define DISP_E_OVERFLOW ((HRESULT)0x8002000AL)
#define DISP_E_BADINDEX ((HRESULT)0x8002000BL)
#define DISP_E_UNKNOWNLCID ((HRESULT)0x8002000CL)
#define DISP_E_ARRAYISLOCKED ((HRESULT)0x8002000DL)
#define DISP_E_BADPARAMCOUNT ((HRESULT)0x8002000EL)
#define DISP_E_PARAMNOTOPTIONAL ((HRESULT)0x8002000FL)

#define TYPE_E_REGISTRYACCESS ((HRESULT)0x8002801CL)
#define TYPE_E_LIBNOTREGISTERED ((HRESULT)0x8002801DL)
#define TYPE_E_INVDATAREAD ((HRESULT)0x80028018L)
#define TYPE_E_UNSUPFORMAT ((HRESULT)0x80028019L)
#define TYPE_E_WRONGTYPEKIND ((HRESULT)0x8002802AL)
#define TYPE_E_ELEMENTNOTFOUND ((HRESULT)0x8002802BL)
#define TYPE_E_CANTLOADLIBRARY ((HRESULT)0x80029C4AL)

// {00020400-0000-0000-C000-000000000046}
inline constexpr IID IID_IDispatch = {
    0x00020400, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020401-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeInfo = {
    0x00020401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020402-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeLib = {
    0x00020402, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
// {00020412-0000-0000-C000-000000000046}
inline constexpr IID IID_ITypeInfo2 = {
    0x00020412, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Late binding takes two steps: GetIDsOfNames turns a name into a DISPID, and Invoke acts on that
// id. The declaration order fixes the vtable slots, with Invoke at slot 6 after IUnknown's three,
// so adding or moving a method breaks binary callers.
struct IDispatch : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo **info) = 0;
    // names[0] is the member and any further entries are its parameter names. A name that isn't
    // found gets DISPID_UNKNOWN in ids, and the call returns DISP_E_UNKNOWNNAME.
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR *names, UINT count,
                                                    LCID lcid, DISPID *ids) = 0;
    // On a type mismatch argumentError receives an index into rgvarg, so it counts from the last
    // argument. riid is reserved and must be IID_NULL.
    virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID lcid, WORD flags,
                                             DISPPARAMS *params, VARIANT *result,
                                             EXCEPINFO *exception, UINT *argumentError) = 0;
};
typedef IDispatch *LPDISPATCH;

// ---- type information

typedef enum tagTYPEKIND {
    TKIND_ENUM = 0,
    TKIND_RECORD,
    TKIND_MODULE,
    TKIND_INTERFACE,
    TKIND_DISPATCH,
    TKIND_COCLASS,
    TKIND_ALIAS,
    TKIND_UNION,
    TKIND_MAX
} TYPEKIND;

// The values equal the DISPATCH_ flags. A property's get and put share one MEMBERID, so lookups by
// id also need this kind to pick the right function.
typedef enum tagINVOKEKIND {
    INVOKE_FUNC = 1,
    INVOKE_PROPERTYGET = 2,
    INVOKE_PROPERTYPUT = 4,
    INVOKE_PROPERTYPUTREF = 8
} INVOKEKIND;

typedef enum tagFUNCKIND {
    FUNC_VIRTUAL,
    FUNC_PUREVIRTUAL,
    FUNC_NONVIRTUAL,
    FUNC_STATIC,
    FUNC_DISPATCH
} FUNCKIND;

typedef enum tagCALLCONV {
    CC_FASTCALL = 0,
    CC_CDECL = 1,
    CC_PASCAL = 2,
    CC_STDCALL = 4,
} CALLCONV;

typedef enum tagVARKIND { VAR_PERINSTANCE, VAR_STATIC, VAR_CONST, VAR_DISPATCH } VARKIND;

typedef enum tagSYSKIND { SYS_WIN16, SYS_WIN32, SYS_MAC, SYS_WIN64 } SYSKIND;

#define TYPEFLAG_FAPPOBJECT 0x0001
#define TYPEFLAG_FCANCREATE 0x0002
#define TYPEFLAG_FLICENSED 0x0004
#define TYPEFLAG_FPREDECLID 0x0008
#define TYPEFLAG_FHIDDEN 0x0010
#define TYPEFLAG_FCONTROL 0x0020
#define TYPEFLAG_FDUAL 0x0040
#define TYPEFLAG_FNONEXTENSIBLE 0x0080
#define TYPEFLAG_FOLEAUTOMATION 0x0100
#define TYPEFLAG_FRESTRICTED 0x0200
#define TYPEFLAG_FAGGREGATABLE 0x0400
#define TYPEFLAG_FDISPATCHABLE 0x1000

#define PARAMFLAG_NONE 0x00
#define PARAMFLAG_FIN 0x01
#define PARAMFLAG_FOUT 0x02
#define PARAMFLAG_FLCID 0x04
#define PARAMFLAG_FRETVAL 0x08
#define PARAMFLAG_FOPT 0x10
#define PARAMFLAG_FHASDEFAULT 0x20

// On a coclass both bits together, 3, mark the default event interface, which the object calls and
// its clients implement.
#define IMPLTYPEFLAG_FDEFAULT 0x1
#define IMPLTYPEFLAG_FSOURCE 0x2

#define LIBFLAG_FRESTRICTED 0x1
#define LIBFLAG_FCONTROL 0x2
#define LIBFLAG_FHIDDEN 0x4
#define LIBFLAG_FHASDISKIMAGE 0x8

// A recursive description led by vt: a pointer to a BSTR has vt VT_PTR and lptdesc pointing at a
// second record with vt VT_BSTR. An hreftype means something only to the type information it came
// from, whose GetRefTypeInfo resolves it. Simple types leave the union unused.
typedef struct tagTYPEDESC {
    union {
        struct tagTYPEDESC *lptdesc; // VT_PTR, VT_SAFEARRAY
        struct tagARRAYDESC *lpadesc;
        HREFTYPE hreftype; // VT_USERDEFINED
    };
    VARTYPE vt;
} TYPEDESC;

typedef struct tagIDLDESC {
    ULONG_PTR dwReserved;
    USHORT wIDLFlags;
} IDLDESC;

typedef struct tagPARAMDESC {
    // Holds the default value, and is valid only when wParamFlags has PARAMFLAG_FHASDEFAULT.
    struct tagPARAMDESCEX *pparamdescex;
    USHORT wParamFlags;
} PARAMDESC;

typedef struct tagELEMDESC {
    TYPEDESC tdesc;
    union {
        IDLDESC idldesc;
        PARAMDESC paramdesc;
    };
} ELEMDESC;

// The counts bound the zero-based indices of the other calls: cFuncs for GetFuncDesc, cVars for
// GetVarDesc and cImplTypes for GetRefTypeOfImplType. tdescAlias applies only to TKIND_ALIAS.
typedef struct tagTYPEATTR {
    GUID guid;
    LCID lcid;
    DWORD dwReserved;
    MEMBERID memidConstructor;
    MEMBERID memidDestructor;
    LPOLESTR lpstrSchema;
    ULONG cbSizeInstance;
    TYPEKIND typekind;
    WORD cFuncs;
    WORD cVars;
    WORD cImplTypes;
    WORD cbSizeVft;
    WORD cbAlignment;
    WORD wTypeFlags;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    TYPEDESC tdescAlias;
    IDLDESC idldescType;
} TYPEATTR;

typedef struct tagFUNCDESC {
    MEMBERID memid;
    SCODE *lprgscode;
    ELEMDESC *lprgelemdescParam;
    FUNCKIND funckind;
    INVOKEKIND invkind;
    CALLCONV callconv;
    SHORT cParams;
    SHORT cParamsOpt;
    // A byte offset into the vtable, not a slot number: with 8-byte pointers, slot 7 is 56.
    SHORT oVft;
    SHORT cScodes;
    ELEMDESC elemdescFunc;
    WORD wFuncFlags;
} FUNCDESC;

typedef struct tagVARDESC {
    MEMBERID memid;
    LPOLESTR lpstrSchema;
    // varkind selects the member: oInst is a field's offset within an instance, and lpvarValue the
    // value of a constant.
    union {
        ULONG oInst;
        VARIANT *lpvarValue; // VAR_CONST
    };
    ELEMDESC elemdescVar;
    WORD wVarFlags;
    VARKIND varkind;
} VARDESC;

typedef struct tagTLIBATTR {
    GUID guid;
    LCID lcid;
    SYSKIND syskind;
    WORD wMajorVerNum;
    WORD wMinorVerNum;
    WORD wLibFlags;
} TLIBATTR;

typedef struct tagCUSTDATAITEM {
    GUID guid;
    VARIANTARG varValue;
} CUSTDATAITEM;

typedef struct tagCUSTDATA {
    DWORD cCustData;
    CUSTDATAITEM *prgCustData;
} CUSTDATA;

// Descriptions handed out by GetTypeAttr, GetFuncDesc and GetVarDesc stay valid until they are
// released or the type information is.
struct ITypeInfo : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetTypeAttr(TYPEATTR **attributes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **comp) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFuncDesc(UINT index, FUNCDESC **description) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVarDesc(UINT index, VARDESC **description) = 0;
    // names[0] receives the member's name and the rest its parameters' names; count says how many
    // were filled, and the caller frees each one.
    virtual HRESULT STDMETHODCALLTYPE GetNames(MEMBERID id, BSTR *names, UINT maxNames,
                                               UINT *count) = 0;
    // Gives only a handle; pass it to GetRefTypeInfo to reach the base or implemented interface.
    virtual HRESULT STDMETHODCALLTYPE GetRefTypeOfImplType(UINT index, HREFTYPE *type) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetImplTypeFlags(UINT index, INT *flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(LPOLESTR *names, UINT count, MEMBERID *ids) = 0;
    virtual HRESULT STDMETHODCALLTYPE Invoke(PVOID instance, MEMBERID id, WORD flags,
                                             DISPPARAMS *params, VARIANT *result,
                                             EXCEPINFO *exception, UINT *argumentError) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDocumentation(MEMBERID id, BSTR *name, BSTR *doc,
                                                       DWORD *helpContext, BSTR *helpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDllEntry(MEMBERID id, INVOKEKIND kind, BSTR *dll,
                                                  BSTR *name, WORD *ordinal) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetRefTypeInfo(HREFTYPE type, ITypeInfo **info) = 0;
    virtual HRESULT STDMETHODCALLTYPE AddressOfMember(MEMBERID id, INVOKEKIND kind,
                                                      PVOID *address) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID riid,
                                                     PVOID *object) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMops(MEMBERID id, BSTR *mops) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContainingTypeLib(ITypeLib **library, UINT *index) = 0;
    virtual void STDMETHODCALLTYPE ReleaseTypeAttr(TYPEATTR *attributes) = 0;
    virtual void STDMETHODCALLTYPE ReleaseFuncDesc(FUNCDESC *description) = 0;
    virtual void STDMETHODCALLTYPE ReleaseVarDesc(VARDESC *description) = 0;
};
typedef ITypeInfo *LPTYPEINFO;

// Its methods follow ITypeInfo's, starting at slot 22, so an ITypeInfo pointer must be queried for
// IID_ITypeInfo2 before it is used as one.
struct ITypeInfo2 : ITypeInfo {
    virtual HRESULT STDMETHODCALLTYPE GetTypeKind(TYPEKIND *kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeFlags(ULONG *flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFuncIndexOfMemId(MEMBERID id, INVOKEKIND kind,
                                                          UINT *index) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVarIndexOfMemId(MEMBERID id, UINT *index) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCustData(REFGUID guid, VARIANT *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetFuncCustData(UINT index, REFGUID guid, VARIANT *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetParamCustData(UINT function, UINT parameter, REFGUID guid,
                                                       VARIANT *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetVarCustData(UINT index, REFGUID guid, VARIANT *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetImplTypeCustData(UINT index, REFGUID guid,
                                                          VARIANT *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDocumentation2(MEMBERID id, LCID lcid, BSTR *helpString,
                                                        DWORD *helpStringContext,
                                                        BSTR *helpStringDll) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAllCustData(CUSTDATA *data) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAllFuncCustData(UINT index, CUSTDATA *data) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAllParamCustData(UINT function, UINT parameter,
                                                          CUSTDATA *data) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAllVarCustData(UINT index, CUSTDATA *data) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAllImplTypeCustData(UINT index, CUSTDATA *data) = 0;
};

struct ITypeLib : IUnknown {
    // Returns the count directly, unlike IDispatch's method of the same name, which returns an
    // HRESULT and writes the count through a pointer.
    virtual UINT STDMETHODCALLTYPE GetTypeInfoCount() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, ITypeInfo **info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoType(UINT index, TYPEKIND *kind) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeInfoOfGuid(REFGUID guid, ITypeInfo **info) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetLibAttr(TLIBATTR **attributes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetTypeComp(ITypeComp **comp) = 0;
    // Index -1 documents the library itself.
    virtual HRESULT STDMETHODCALLTYPE GetDocumentation(INT index, BSTR *name, BSTR *doc,
                                                       DWORD *helpContext, BSTR *helpFile) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsName(LPOLESTR name, ULONG hash, BOOL *found) = 0;
    // found works both ways: on entry it holds the capacity of infos and ids, on return the number
    // of matches written. The caller releases each ITypeInfo returned.
    virtual HRESULT STDMETHODCALLTYPE FindName(LPOLESTR name, ULONG hash, ITypeInfo **infos,
                                               MEMBERID *ids, USHORT *found) = 0;
    // Takes back the record from GetLibAttr; the library allocated it, so callers must not free it
    // themselves.
    virtual void STDMETHODCALLTYPE ReleaseTLibAttr(TLIBATTR *attributes) = 0;
};
typedef ITypeLib *LPTYPELIB;
