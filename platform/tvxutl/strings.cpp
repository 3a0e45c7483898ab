// The library's strings, code-page conversion and the platform queries.
#include "tvxplat/resources.h"
#include "tvxutl/utlstr.h"
#include "win32/kernel32.h"

extern "C" {

TVX_EXPORT LPCSTR WINAPI UTLLoadString(UINT id) {
    static const HMODULE self =
        TvxModuleFromAddress(reinterpret_cast<const void *>(&UTLLoadString));
    return TvxFindString(self, id);
}

TVX_EXPORT int WINAPI UTLwstrtostrEx(LPCWSTR in, int inLength, LPSTR out, int outSize,
                                     UINT codePage) {
    if (!in || !out || outSize <= 0)
        return 0;
    if (inLength < 0)
        inLength = lstrlenW(in);
    int n = inLength == 0
                ? 0
                : WideCharToMultiByte(codePage, 0, in, inLength, out, outSize, nullptr, nullptr);
    if (n < 0)
        n = 0;
    if (n < outSize)
        out[n] = '\0';
    return n;
}

// The platform family is the high bit of the version word: clear on Windows NT.
TVX_EXPORT BOOL WINAPI UTLIsPlatformNT(void) {
    return (GetVersion() & 0x80000000u) == 0;
}

TVX_EXPORT BOOL WINAPI UTLIsPlatformWin95(void) {
    DWORD version = GetVersion();
    return (version & 0x80000000u) != 0 && LOBYTE(version) == 4;
}

} // extern "C"
