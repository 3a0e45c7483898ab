// WTwnSourceManager: the conversation with the TWAIN source manager library. It loads the
// library, speaks to it through DSM_Entry, keeps the application's identity and the TWAIN state
// (1 to 7) of the whole conversation, chooses the data source and drives one acquisition
// session of its WTwnSource. Every operation returns an internal result code (result_codes.h)
// and checks the state it needs (else 6).
#pragma once

#include "twain/twain.h"
#include "win32/types.h"

class WTwnSource;

class TVX_EXPORT_CLASS WTwnSourceManager {
public:
    // State 1; `name` becomes the identity's product family and product name.
    explicit WTwnSourceManager(const char *name);
    // Steps down from the current state and unloads the library, then deletes the session.
    ~WTwnSourceManager();
    // A copy has the parent, the identity and a session of its own for the same source, but no
    // library: it starts in state 1.
    WTwnSourceManager(const WTwnSourceManager &other);
    WTwnSourceManager &operator=(const WTwnSourceManager &other);

    // State 1 only: loads the library at `path` and finds DSM_Entry (5 when either fails);
    // state 2.
    int LoadSourceManager(const char *path);
    // Steps down from the current state (disables, closes the source, closes the source
    // manager) and frees the library; state 1. Always 0.
    int UnloadSourceManager();
    // State 2 only: MSG_OPENDSM with the window `*parent` (a null `parent`: none); state 3.
    int OpenSourceManager(void **parent);
    // State 3 only: MSG_CLOSEDSM; state 2.
    int CloseSourceManager();
    // From state 3 up: the Select Source dialog, and a new session for the source chosen.
    int SelectActiveSource();
    // From state 3 up: opens the chosen (else the default) source, negotiates for `kind`,
    // enables it, takes its images, and disables and closes it again.
    int StartTwainAquireSession(unsigned short kind);
    // From state 2 up: the source manager's condition code.
    int GetSourceManagerErrorStatus(TW_STATUS &status);

    int State() const { return state; }
    // The session of the chosen source; null until one is chosen.
    WTwnSource *Source() const { return source; }

private:
    friend class WTwnSource;

    TW_UINT16 SendMessageToSourceManager(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                                         TW_MEMREF pointer);
    // DSM_Entry to an open source, from state 4 up; false when it cannot be sent.
    bool SendToOpenSource(TW_IDENTITY &destination, TW_UINT32 group, TW_UINT16 data,
                          TW_UINT16 message, TW_MEMREF pointer, TW_UINT16 &rc);
    int GetDefaultSource(TW_IDENTITY &identity);
    int GetFirstSource(TW_IDENTITY &identity);
    int InitializeSourceObject();
    void CopyFrom(const WTwnSourceManager &other);
    HWND ParentWindow() const;

    void **parent;
    HMODULE library;
    short loadMark;
    DSMENTRYPROC entry;
    TW_IDENTITY identity;
    WTwnSource *source;
    int state;
};
