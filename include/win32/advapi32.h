// advapi32: the registry.
#pragma once

#include "win32/kernel32.h"

extern "C" {

// The inner cast to LONG makes the constant negative, so widening to a 64-bit ULONG_PTR
// sign-extends it: 0x80000000 becomes 0xFFFFFFFF80000000. Without that cast the upper half would
// be zero and the handle would compare unequal to one built this way.
#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)((LONG)0x80000000))
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)((LONG)0x80000001))
#define HKEY_LOCAL_MACHINE ((HKEY)(ULONG_PTR)((LONG)0x80000002))
#define HKEY_USERS ((HKEY)(ULONG_PTR)((LONG)0x80000003))

#define REG_NONE 0
#define REG_SZ 1
#define REG_EXPAND_SZ 2
#define REG_BINARY 3
#define REG_DWORD 4
#define REG_MULTI_SZ 7

#define REG_OPTION_NON_VOLATILE 0x00000000
// This value and the next are results, not options: RegCreateKeyExA reports one of them through
// `disposition`.
#define REG_CREATED_NEW_KEY 0x00000001
#define REG_OPENED_EXISTING_KEY 0x00000002

#define KEY_QUERY_VALUE 0x0001
#define KEY_SET_VALUE 0x0002
#define KEY_CREATE_SUB_KEY 0x0004
#define KEY_ENUMERATE_SUB_KEYS 0x0008
#define KEY_NOTIFY 0x0010
#define KEY_CREATE_LINK 0x0020
// Combined mask: 0x20000 | query 0x1 | enumerate 0x8 | notify 0x10 = 0x20019. KEY_WRITE likewise
// is 0x20000 | 0x2 | 0x4, so neither includes the other's specific rights.
#define KEY_READ 0x20019
#define KEY_WRITE 0x20006
#define KEY_EXECUTE KEY_READ
// The low part 0x3F is the sum of the six single rights above, 0x01 to 0x20.
#define KEY_ALL_ACCESS 0xF003F

typedef DWORD REGSAM;

TVX_EXPORT LONG WINAPI RegOpenKeyExA(HKEY key, LPCSTR subKey, DWORD options, REGSAM sam,
                                     PHKEY result);
TVX_EXPORT LONG WINAPI RegCreateKeyExA(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR cls,
                                       DWORD options, REGSAM sam, LPSECURITY_ATTRIBUTES sa,
                                       PHKEY result, LPDWORD disposition);
TVX_EXPORT LONG WINAPI RegCreateKeyA(HKEY key, LPCSTR subKey, PHKEY result);
TVX_EXPORT LONG WINAPI RegCloseKey(HKEY key);
// `size` counts bytes and works both ways: the buffer's capacity going in, the data's length
// coming out, so set it again before each call.
TVX_EXPORT LONG WINAPI RegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type,
                                        LPBYTE data, LPDWORD size);
TVX_EXPORT LONG WINAPI RegSetValueExA(HKEY key, LPCSTR name, DWORD reserved, DWORD type,
                                      const BYTE *data, DWORD size);
// The default value of a subkey, as a string.
TVX_EXPORT LONG WINAPI RegQueryValueA(HKEY key, LPCSTR subKey, LPSTR data, PLONG size);
TVX_EXPORT LONG WINAPI RegSetValueA(HKEY key, LPCSTR subKey, DWORD type, LPCSTR data, DWORD size);
// Fails with ERROR_ACCESS_DENIED when the key has subkeys.
TVX_EXPORT LONG WINAPI RegDeleteValueA(HKEY key, LPCSTR name);
// Remove a tree from its deepest keys upwards, because a key that still has subkeys is refused.
TVX_EXPORT LONG WINAPI RegDeleteKeyA(HKEY key, LPCSTR subKey);
TVX_EXPORT LONG WINAPI RegEnumValueA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize,
                                     LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD size);
TVX_EXPORT LONG WINAPI RegQueryInfoKeyA(HKEY key, LPSTR cls, LPDWORD clsSize, LPDWORD reserved,
                                        LPDWORD subKeys, LPDWORD maxSubKeyLength,
                                        LPDWORD maxClassLength, LPDWORD values,
                                        LPDWORD maxValueNameLength, LPDWORD maxValueLength,
                                        LPDWORD securityDescriptor, PFILETIME lastWrite);
// `index` is a position, not an identity: deleting a subkey during the walk shifts the later ones.
TVX_EXPORT LONG WINAPI RegEnumKeyExA(HKEY key, DWORD index, LPSTR name, LPDWORD nameSize,
                                     LPDWORD reserved, LPSTR cls, LPDWORD clsSize,
                                     PFILETIME lastWrite);

} // extern "C"
