// WTwnProtocol: the front end that the host drives. Each call runs one whole TWAIN
// conversation (load and open the source manager, do the work, close and unload it); the
// chosen source survives in the manager between calls. Finished images go to the host's
// callbacks, which belong to this front end.
#pragma once

#include "host_callbacks.h"
#include "source_manager.h"
#include "win32/types.h"

class TVX_EXPORT_CLASS WTwnProtocol {
public:
    // The manager with `name`, an in-use semaphore (count 0, at most 50), and the callbacks.
    WTwnProtocol(const char *name, TwnDeliverImageProc deliver, TwnReportProc report,
                 TwnAvailMemProc availMem);
    // Releases the semaphore once and closes it; the manager goes and the callbacks with it.
    ~WTwnProtocol();
    // A copy has its own semaphore, a manager copied as WTwnSourceManager copies, and the same
    // callbacks; it is idle whatever the original is doing.
    WTwnProtocol(const WTwnProtocol &other);
    WTwnProtocol &operator=(const WTwnProtocol &other);

    // 0 when the TWAIN support files and a data source are there (the manager's path is kept
    // for the calls below), else 4.
    int IsTwainSupportAvailable();
    // The Select Source dialog, parented to `*parent` (null: no parent window). A cancelled
    // dialog counts as success.
    int SelectSource(void **parent);
    // One acquisition session; `kind` 1 asks for raster images. The host's modeless dialogs
    // and `*parent` are disabled meanwhile.
    int Acquire(void **parent, unsigned short kind);
    // 1, after showing message 23383, while a SelectSource or Acquire call is running (the host
    // asks before it closes); else 0.
    int IsProtocolBusyOnClose();

private:
    // Runs `work` between loading and opening the manager and closing and unloading it; the
    // first failure code is the result.
    template <typename Work> int InSession(void **parent, Work work);

    WTwnSourceManager manager;
    HANDLE inUse;
    char managerPath[260];
};

class CDynLinkLibrary;

extern "C" {
// Adds scanlink's resources (its message strings 23359 to 23383) to the calling module's
// resource chain and returns the library object that holds them; raises the framework's memory
// exception when it cannot be made.
TVX_EXPORT CDynLinkLibrary *WINAPI InitializeTwainModule(void);
}
