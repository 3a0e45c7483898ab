// user32: strings from module resources, message boxes, wsprintf and the ANSI character helpers.
// Windows, messages and dialogs are declared in their own headers as they come.
#pragma once

#include "win32/types.h"

extern "C" {

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u


#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

TVX_EXPORT int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size);
TVX_EXPORT int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size);
TVX_EXPORT int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
TVX_EXPORT BOOL WINAPI MessageBeep(UINT type);

// At most 1024 bytes with the terminator, as the platform limits it; no floating point.
TVX_EXPORT int __cdecl wsprintfA(LPSTR out, LPCSTR format, ...);

// A pointer whose high word is zero is one character, converted and returned in place.
TVX_EXPORT LPSTR WINAPI CharUpperA(LPSTR s);
TVX_EXPORT LPSTR WINAPI CharLowerA(LPSTR s);
TVX_EXPORT DWORD WINAPI CharUpperBuffA(LPSTR s, DWORD length);
TVX_EXPORT DWORD WINAPI CharLowerBuffA(LPSTR s, DWORD length);
TVX_EXPORT BOOL WINAPI IsCharAlphaA(CHAR c);
// Collation: letters compare case-folded first; on a tie, lower case sorts first.
TVX_EXPORT int WINAPI lstrcmpA(LPCSTR a, LPCSTR b);
TVX_EXPORT int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b);

} // extern "C"
