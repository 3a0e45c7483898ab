// kernel32: errors, global memory, files, find-file, drives, profile (ini) files, modules,
// processes, resources, synchronisation, code-page conversion and small system queries.
#pragma once

#include "win32/types.h"

extern "C" {

// ---- errors
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_BAD_FORMAT 11L
#define ERROR_BAD_EXE_FORMAT 193L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MORE_DATA 234L
#define ERROR_DIRECTORY 267L
#define ERROR_NOT_LOCKED_SUCCESS 158L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_BADDB 1009L
#define ERROR_BADKEY 1010L
#define ERROR_CANTWRITE 1013L

TVX_EXPORT DWORD WINAPI GetLastError(void);
TVX_EXPORT void WINAPI SetLastError(DWORD code);

// ---- global memory
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_SHARE 0x2000
#define GMEM_DDESHARE GMEM_SHARE
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_LOCKCOUNT 0x00FF
#define GMEM_INVALID_HANDLE 0x8000

TVX_EXPORT HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
TVX_EXPORT HGLOBAL WINAPI GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags);
TVX_EXPORT HGLOBAL WINAPI GlobalFree(HGLOBAL mem);
TVX_EXPORT LPVOID WINAPI GlobalLock(HGLOBAL mem);
TVX_EXPORT BOOL WINAPI GlobalUnlock(HGLOBAL mem);
TVX_EXPORT SIZE_T WINAPI GlobalSize(HGLOBAL mem);
TVX_EXPORT UINT WINAPI GlobalFlags(HGLOBAL mem);

// The memory of the machine and of the process's address space (the 64-bit form: SIZE_T counts).
typedef struct _MEMORYSTATUS {
    DWORD dwLength;
    DWORD dwMemoryLoad; // percent of physical memory in use
    SIZE_T dwTotalPhys;
    SIZE_T dwAvailPhys;
    SIZE_T dwTotalPageFile;
    SIZE_T dwAvailPageFile;
    SIZE_T dwTotalVirtual;
    SIZE_T dwAvailVirtual;
} MEMORYSTATUS, *LPMEMORYSTATUS;

TVX_EXPORT void WINAPI GlobalMemoryStatus(LPMEMORYSTATUS status);

// ---- files
#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define GENERIC_EXECUTE 0x20000000u
#define GENERIC_ALL 0x10000000u
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_ATTRIBUTE_READONLY 0x00000001
#define FILE_ATTRIBUTE_HIDDEN 0x00000002
#define FILE_ATTRIBUTE_SYSTEM 0x00000004
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define FILE_ATTRIBUTE_TEMPORARY 0x00000100
#define FILE_FLAG_WRITE_THROUGH 0x80000000u
#define FILE_FLAG_SEQUENTIAL_SCAN 0x08000000
#define FILE_FLAG_RANDOM_ACCESS 0x10000000
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define INVALID_FILE_SIZE ((DWORD)0xFFFFFFFF)
#define INVALID_SET_FILE_POINTER ((DWORD)-1)
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_COPY_ALLOWED 0x00000002
#define MOVEFILE_WRITE_THROUGH 0x00000008

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

typedef struct _OVERLAPPED OVERLAPPED, *LPOVERLAPPED;

TVX_EXPORT HANDLE WINAPI CreateFileA(LPCSTR name, DWORD access, DWORD share,
                                     LPSECURITY_ATTRIBUTES sa, DWORD creation, DWORD flags,
                                     HANDLE templateFile);
TVX_EXPORT BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read,
                                LPOVERLAPPED overlapped);
TVX_EXPORT BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written,
                                 LPOVERLAPPED overlapped);
TVX_EXPORT DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh,
                                       DWORD method);
TVX_EXPORT BOOL WINAPI SetFilePointerEx(HANDLE file, LARGE_INTEGER distance,
                                        PLARGE_INTEGER newPointer, DWORD method);
TVX_EXPORT DWORD WINAPI GetFileSize(HANDLE file, LPDWORD sizeHigh);
TVX_EXPORT BOOL WINAPI GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
TVX_EXPORT BOOL WINAPI CloseHandle(HANDLE object);
TVX_EXPORT BOOL WINAPI DeleteFileA(LPCSTR name);
TVX_EXPORT BOOL WINAPI MoveFileA(LPCSTR from, LPCSTR to);
TVX_EXPORT BOOL WINAPI MoveFileExA(LPCSTR from, LPCSTR to, DWORD flags);
TVX_EXPORT BOOL WINAPI CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists);
TVX_EXPORT DWORD WINAPI GetFileAttributesA(LPCSTR name);
TVX_EXPORT BOOL WINAPI SetFileAttributesA(LPCSTR name, DWORD attributes);
TVX_EXPORT BOOL WINAPI CreateDirectoryA(LPCSTR name, LPSECURITY_ATTRIBUTES sa);
TVX_EXPORT BOOL WINAPI SetCurrentDirectoryA(LPCSTR name);
TVX_EXPORT UINT WINAPI GetTempFileNameA(LPCSTR path, LPCSTR prefix, UINT unique, LPSTR out);
// The absolute form of a path (a relative one against the current folder); *filePart, when
// asked for, points at its last component.
TVX_EXPORT DWORD WINAPI GetFullPathNameA(LPCSTR name, DWORD size, LPSTR buffer, LPSTR *filePart);
TVX_EXPORT DWORD WINAPI SearchPathA(LPCSTR path, LPCSTR fileName, LPCSTR extension, DWORD size,
                                    LPSTR buffer, LPSTR *filePart);
TVX_EXPORT UINT WINAPI GetWindowsDirectoryA(LPSTR buffer, UINT size);
TVX_EXPORT UINT WINAPI GetSystemDirectoryA(LPSTR buffer, UINT size);

typedef struct _WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    CHAR cFileName[MAX_PATH];
    CHAR cAlternateFileName[14];
} WIN32_FIND_DATAA, *PWIN32_FIND_DATAA, *LPWIN32_FIND_DATAA;
typedef WIN32_FIND_DATAA WIN32_FIND_DATA;

TVX_EXPORT HANDLE WINAPI FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data);
TVX_EXPORT BOOL WINAPI FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data);
TVX_EXPORT BOOL WINAPI FindClose(HANDLE find);

TVX_EXPORT BOOL WINAPI GetDiskFreeSpaceExA(LPCSTR directory, PULARGE_INTEGER freeToCaller,
                                           PULARGE_INTEGER total, PULARGE_INTEGER totalFree);
TVX_EXPORT BOOL WINAPI GetDiskFreeSpaceA(LPCSTR root, LPDWORD sectorsPerCluster,
                                         LPDWORD bytesPerSector, LPDWORD freeClusters,
                                         LPDWORD totalClusters);

// ---- drives
#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

// The root paths of the drives in letter order ("C:\" ...), each ended by a zero byte and the
// list by an empty entry. Returns the length without the final zero, or the size needed
// (including it) when the buffer is too small; then nothing is written.
TVX_EXPORT DWORD WINAPI GetLogicalDriveStringsA(DWORD size, LPSTR buffer);
// The kind of drive that a root path ("D:\", "D:") names; DRIVE_NO_ROOT_DIR for a path that
// is not a drive's root or a drive that does not exist. Null means the current folder's drive.
TVX_EXPORT UINT WINAPI GetDriveTypeA(LPCSTR rootPath);

// ---- profile (ini) files; a name without a folder lives in the Windows folder
TVX_EXPORT DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out,
                                                 DWORD size, LPCSTR file);
TVX_EXPORT UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT def, LPCSTR file);
TVX_EXPORT DWORD WINAPI GetPrivateProfileSectionNamesA(LPSTR out, DWORD size, LPCSTR file);
TVX_EXPORT DWORD WINAPI GetPrivateProfileSectionA(LPCSTR section, LPSTR out, DWORD size,
                                                  LPCSTR file);
TVX_EXPORT BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value,
                                                  LPCSTR file);
TVX_EXPORT DWORD WINAPI GetProfileStringA(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out,
                                          DWORD size);
TVX_EXPORT UINT WINAPI GetProfileIntA(LPCSTR section, LPCSTR key, INT def);
TVX_EXPORT BOOL WINAPI WriteProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value);

// ---- modules
typedef LONG_PTR(WINAPI *FARPROC)();
TVX_EXPORT HMODULE WINAPI LoadLibraryA(LPCSTR name);
TVX_EXPORT HMODULE WINAPI LoadLibraryExA(LPCSTR name, HANDLE reserved, DWORD flags);
TVX_EXPORT BOOL WINAPI FreeLibrary(HMODULE module);
TVX_EXPORT FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR name);
TVX_EXPORT HMODULE WINAPI GetModuleHandleA(LPCSTR name);
TVX_EXPORT DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
// The loader calls entry points on process attach and detach only, so a module that asks to be
// spared thread notifications is already spared them; FALSE for a null module.
TVX_EXPORT BOOL WINAPI DisableThreadLibraryCalls(HMODULE module);
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002
// Resources only: a resource-only module loads, a module with code is refused.
#define LOAD_LIBRARY_AS_IMAGE_RESOURCE 0x00000020
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

// ---- processes
#define STILL_ACTIVE 259
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define STARTF_USESHOWWINDOW 0x00000001

typedef struct _STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX;
    DWORD dwY;
    DWORD dwXSize;
    DWORD dwYSize;
    DWORD dwXCountChars;
    DWORD dwYCountChars;
    DWORD dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    LPBYTE lpReserved2;
    HANDLE hStdInput;
    HANDLE hStdOutput;
    HANDLE hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;
typedef STARTUPINFOA STARTUPINFO;

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

// Starts a program with an argument vector; no shell reads the command line. The program is
// the application name, else the command line's first word (quotes group it); the rest of the
// line is split by the platform's rules (blanks separate, double quotes group, backslashes
// escape quotes). "explorer <path>" opens the path's folder in the desktop's file manager.
// A bare program name is searched on PATH and a ".exe" ending is dropped. The environment is
// an ANSI block ("NAME=value", each ended by a zero byte, the block by an empty entry) or null
// for the caller's; the folder null for the caller's. Handles are never inherited; the
// security records and the start-up record's fields are not used. The caller closes the two
// handles it gets back.
TVX_EXPORT BOOL WINAPI CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                                      LPSECURITY_ATTRIBUTES processAttributes,
                                      LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                                      DWORD creationFlags, LPVOID environment,
                                      LPCSTR currentDirectory, LPSTARTUPINFOA startupInfo,
                                      LPPROCESS_INFORMATION processInformation);
// STILL_ACTIVE while the process runs; a process ended by a signal gives 128 + the signal.
TVX_EXPORT BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);

// ---- resources
#define RT_CURSOR MAKEINTRESOURCEA(1)
#define RT_BITMAP MAKEINTRESOURCEA(2)
#define RT_ICON MAKEINTRESOURCEA(3)
#define RT_MENU MAKEINTRESOURCEA(4)
#define RT_DIALOG MAKEINTRESOURCEA(5)
#define RT_STRING MAKEINTRESOURCEA(6)
#define RT_ACCELERATOR MAKEINTRESOURCEA(9)
#define RT_RCDATA MAKEINTRESOURCEA(10)
#define RT_GROUP_CURSOR MAKEINTRESOURCEA(12)
#define RT_GROUP_ICON MAKEINTRESOURCEA(14)
#define RT_VERSION MAKEINTRESOURCEA(16)
TVX_EXPORT HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
TVX_EXPORT HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
TVX_EXPORT LPVOID WINAPI LockResource(HGLOBAL resource);
TVX_EXPORT DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);

// ---- arithmetic, time, version
TVX_EXPORT int WINAPI MulDiv(int number, int numerator, int denominator);
TVX_EXPORT DWORD WINAPI GetTickCount(void);
TVX_EXPORT DWORD WINAPI GetVersion(void);
TVX_EXPORT DWORD WINAPI GetCurrentThreadId(void);
TVX_EXPORT DWORD WINAPI GetCurrentProcessId(void);

// ---- synchronisation
typedef struct _CRITICAL_SECTION {
    void *impl; // owned by the platform; made by InitializeCriticalSection
} CRITICAL_SECTION, *LPCRITICAL_SECTION, *PCRITICAL_SECTION;
TVX_EXPORT void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs);
TVX_EXPORT void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs);
TVX_EXPORT void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs);
TVX_EXPORT void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs);
#define INFINITE 0xFFFFFFFFu
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
TVX_EXPORT HANDLE WINAPI CreateSemaphoreA(LPSECURITY_ATTRIBUTES sa, LONG initial, LONG maximum,
                                          LPCSTR name);
TVX_EXPORT BOOL WINAPI ReleaseSemaphore(HANDLE semaphore, LONG count, LPLONG previous);
// Waits for a semaphore count or for a process to end.
TVX_EXPORT DWORD WINAPI WaitForSingleObject(HANDLE object, DWORD milliseconds);
TVX_EXPORT LONG WINAPI InterlockedIncrement(LONG volatile *value);
TVX_EXPORT LONG WINAPI InterlockedDecrement(LONG volatile *value);

// ---- strings and code pages (the ANSI code page is 1252)
#define CP_ACP 0
#define CP_OEMCP 1
#define CP_UTF8 65001
#define MB_USEGLYPHCHARS 0x0004 // glyph characters for the control codes (not mapped here)
TVX_EXPORT int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR in, int inLength,
                                          LPWSTR out, int outLength);
TVX_EXPORT int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR in, int inLength,
                                          LPSTR out, int outLength, LPCSTR defaultChar,
                                          LPBOOL usedDefault);
TVX_EXPORT int WINAPI lstrlenW(LPCWSTR s);
TVX_EXPORT LPSTR WINAPI lstrcpyA(LPSTR to, LPCSTR from);
TVX_EXPORT LPSTR WINAPI lstrcpynA(LPSTR to, LPCSTR from, int max);
TVX_EXPORT UINT WINAPI GetACP(void);

// ---- locales (a locale id's low 10 bits name its primary language, bits 10-15 the sublanguage)
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_IDEFAULTANSICODEPAGE 0x1004
// Only LOCALE_IDEFAULTANSICODEPAGE: the ANSI code page of the locale's language as decimal text.
// The characters written with the terminator (the size needed when `size` is 0); 0 with
// ERROR_INVALID_PARAMETER for an unknown language or type, ERROR_INSUFFICIENT_BUFFER when short.
TVX_EXPORT int WINAPI GetLocaleInfoA(LCID locale, DWORD type, LPSTR buffer, int size);

} // extern "C"
