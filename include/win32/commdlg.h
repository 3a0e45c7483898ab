// comdlg32: the common file dialogs.
#pragma once

#include "win32/types.h"

extern "C" {

typedef UINT_PTR(CALLBACK *LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

// Field order and types follow the Win32 ABI, because callers fill this record in directly;
// reordering or resizing a field breaks them.
typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    // Pairs of null-terminated strings, a label and then its pattern, with an extra null closing
    // the list.
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    // Counts filter pairs from 1, not 0.
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    // Capacity of lpstrFile in characters, including the terminator.
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    // Index into lpstrFile where the file name starts: 3 for C:\a.txt.
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
    void *pvReserved;
    DWORD dwReserved;
    DWORD FlagsEx;
} OPENFILENAMEA, *LPOPENFILENAMEA;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_EXPLORER 0x00080000
#define OFN_LONGNAMES 0x00200000
// An extended error code, reported through CommDlgExtendedError rather than set in Flags.
#define FNERR_BUFFERTOOSMALL 0x3003

// Answered from the script of the simulated user: a path, or cancel (FALSE).
TVX_EXPORT BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn);
TVX_EXPORT BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn);
TVX_EXPORT DWORD WINAPI CommDlgExtendedError(void);
}
