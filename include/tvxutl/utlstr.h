// tvxutl paths, strings and platform queries.
#pragma once

#include "win32/types.h"

// Folder numbers of UTLGetSpecialFolder (the shell's CSIDL values).
#define UTL_FOLDER_PERSONAL 0x0005
#define UTL_FOLDER_FONTS 0x0014
#define UTL_FOLDER_WINDOWS 0x0024
#define UTL_FOLDER_SYSTEM 0x0025
#define UTL_FOLDER_PROGRAM_FILES 0x0026

extern "C" {

// Joins a folder and a name with one backslash into `out`; an empty or null folder gives the name.
// Returns the length, or 0 (out empty) when the result needs more than size - 1 or 259 characters.
TVX_EXPORT int WINAPI UTLMakePathName(LPSTR out, int size, LPCSTR folder, LPCSTR name);
// Splits a path at its last backslash, slash or colon: the folder (a drive root keeps its
// backslash: "C:\"; "C:" for "C:name") and the name. Either output may be null. FALSE, outputs
// empty, for a null path or when a part does not fit its buffer.
TVX_EXPORT BOOL WINAPI UTLSplitPath(LPCSTR path, LPSTR folder, int folderSize, LPSTR name,
                                    int nameSize);
// Appends a backslash to a non-empty string that does not end in one (or a slash). TRUE when the
// string now ends in a separator; FALSE when it is empty or the buffer has no room.
TVX_EXPORT BOOL WINAPI UTLAddSlashToEndOfString(LPSTR s, int size);
// The last occurrence of byte `c` in `s` (c = 0 finds the terminator), or null.
TVX_EXPORT LPSTR WINAPI UTL_fstrrchr(LPCSTR s, int c);
// A folder of the system by folder number, as the folder getters write it; 0 for unknown numbers.
TVX_EXPORT int WINAPI UTLGetSpecialFolder(int folder, LPSTR buffer, int size);

// A string of the library's table; the text stays valid while the library is loaded. Null when
// the table has no such id.
TVX_EXPORT LPCSTR WINAPI UTLLoadString(UINT id);
// Converts `inLength` UTF-16 units (-1: up to the terminator) to the bytes of a code page; returns
// the number of bytes written (terminated when there is room), 0 on failure.
TVX_EXPORT int WINAPI UTLwstrtostrEx(LPCWSTR in, int inLength, LPSTR out, int outSize,
                                     UINT codePage);

TVX_EXPORT BOOL WINAPI UTLIsPlatformNT(void);
TVX_EXPORT BOOL WINAPI UTLIsPlatformWin95(void);

} // extern "C"
