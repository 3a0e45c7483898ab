// tvxrcvy, the suite's crash-recovery library: it installs structured-exception handlers for the
// process and its threads and takes over exceptions that a window procedure let escape. Modules
// bind it at run time by name ("tvxrcvy.dll") and resolve these six entries.
#pragma once

#include "win32/types.h"

struct tagMSG;

extern "C" {

// Called by the recovery library when it has handled an exception.
typedef void(WINAPI *RCVNOTIFYPROC)(DWORD code);

TVX_EXPORT BOOL WINAPI _RCV_InitHandler(void);
TVX_EXPORT BOOL WINAPI _RCV_UnInitHandler(void);
TVX_EXPORT BOOL WINAPI _RCV_InitThreadHandler(void);
// An exception of structured-exception code `code` escaped a window procedure while it handled
// `msg`; `exception` points at the caller's pointer to its exception object. 1 when handled.
TVX_EXPORT LRESULT WINAPI _RCV_ProcessWndProcException(DWORD code, const tagMSG *msg,
                                                       void **exception);
// The structured-exception filter: what the handler decides for an exception code.
TVX_EXPORT LONG WINAPI _RCV_ExceptionHandler(DWORD code);
TVX_EXPORT RCVNOTIFYPROC WINAPI _RCV_SetNotificationProc(RCVNOTIFYPROC proc);

typedef BOOL(WINAPI *RCV_INITHANDLER)(void);
typedef BOOL(WINAPI *RCV_UNINITHANDLER)(void);
typedef BOOL(WINAPI *RCV_INITTHREADHANDLER)(void);
typedef LRESULT(WINAPI *RCV_PROCESSWNDPROCEXCEPTION)(DWORD, const tagMSG *, void **);
typedef LONG(WINAPI *RCV_EXCEPTIONHANDLER)(DWORD);
typedef RCVNOTIFYPROC(WINAPI *RCV_SETNOTIFICATIONPROC)(RCVNOTIFYPROC);

} // extern "C"
