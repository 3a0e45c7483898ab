// The source manager conversation: loading TWAIN_32.DLL, opening and closing the manager,
// choosing the data source and driving one acquisition through the source session.
#include "source_manager.h"

#include <cstring>
#include <new>

#include "result_codes.h"
#include "source_session.h"
#include "win32/kernel32.h"

using namespace twn;

namespace {

// Leads one TWAIN conversation from loading the manager's library to acquiring images, with the
// state number as its guard. State 1 means nothing is loaded, 2 the library, 3 an open manager, 4
// an open source, and from 5 on the source is enabled or transferring; the steps test it and
// answer kWrongState when it does not suit. LoadSourceManager, OpenSourceManager and
// StartTwainAquireSession run in that order, with SelectActiveSource possible before the last.
// Triplets go out through the library's DSM_Entry, those for a source by way of SendToOpenSource.
constexpr char kManufacturer[] = "Tavix Corporation";

constexpr ConditionResult kOpenManagerFailures[] = {{TWCC_LOWMEMORY, kManagerLowMemory},
                                                    {TWCC_SEQERROR, kWrongState},
                                                    {TWCC_OPERATIONERROR, kOperationError}};
// The same condition gives different results by operation: TWCC_LOWMEMORY is kOutOfMemory here but
// kManagerLowMemory when opening the manager.
constexpr ConditionResult kIdentityFailures[] = {{TWCC_LOWMEMORY, kOutOfMemory},
                                                 {TWCC_NODS, kNoDataSource},
                                                 {TWCC_OPERATIONERROR, kOperationError}};

// Copies text into a TWAIN string, cut to fit with its terminator.
void put_string(TW_STR32 &to, const char *text) {
    // The zero fill keeps a terminator behind a name cut at sizeof - 1 characters, and leaves an
    // empty string for a null name.
    std::memset(to, 0, sizeof to);
    if (text)
        std::strncpy(to, text, sizeof to - 1);
}

// The manager's result for a failure: its condition code by the table.
template <size_t N>
int manager_failure(WTwnSourceManager &manager, const ConditionResult (&table)[N]) {
    TW_STATUS status{};
    // Asked right after the failure, before another triplet can replace the condition code. If the
    // query itself fails, its own result is returned instead.
    if (int r = manager.GetSourceManagerErrorStatus(status))
        return r;
    return ResultOfCondition(status.ConditionCode, table);
}

} // namespace

WTwnSourceManager::WTwnSourceManager(const char *name)
    : parent(nullptr), library(nullptr), loadMark(-1), entry(nullptr), identity{}, source(nullptr),
      state(1) {
    identity.Id = 0;
    identity.Version.MajorNum = 1;
    identity.Version.MinorNum = 0;
    identity.Version.Language = TWLG_USA;
    identity.Version.Country = TWCY_USA;
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 8;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    put_string(identity.Manufacturer, kManufacturer);
    put_string(identity.ProductFamily, name);
    put_string(identity.ProductName, name);
}

WTwnSourceManager::~WTwnSourceManager() {
    // The session must still exist here, because unloading disables and closes the source through
    // it.
    UnloadSourceManager();
    delete source;
}

// A copy takes over the identity and the chosen source but no library or state, so it must load
// and open the manager itself.
WTwnSourceManager::WTwnSourceManager(const WTwnSourceManager &other)
    : parent(nullptr), library(nullptr), loadMark(-1), entry(nullptr), identity{}, source(nullptr),
      state(1) {
    CopyFrom(other);
}

WTwnSourceManager &WTwnSourceManager::operator=(const WTwnSourceManager &other) {
    if (this == &other)
        return *this;
    UnloadSourceManager();
    CopyFrom(other);
    return *this;
}

void WTwnSourceManager::CopyFrom(const WTwnSourceManager &other) {
    parent = other.parent;
    identity = other.identity;
    identity.Id = 0; // the source manager gives each conversation its own
    WTwnSource *copy = other.source ? new (std::nothrow) WTwnSource(*this, *other.source) : nullptr;
    delete source;
    source = copy;
}

HWND WTwnSourceManager::ParentWindow() const {
    return parent ? static_cast<HWND>(*parent) : nullptr;
}

TW_UINT16 WTwnSourceManager::SendMessageToSourceManager(TW_UINT32 group, TW_UINT16 data,
                                                        TW_UINT16 message, TW_MEMREF pointer) {
    if (state <= 1 || !entry)
        return kWrongState;
    // The null destination addresses the manager itself; SendToOpenSource names a source instead.
    return entry(&identity, nullptr, group, data, message, pointer);
}

bool WTwnSourceManager::SendToOpenSource(TW_IDENTITY &destination, TW_UINT32 group, TW_UINT16 data,
                                         TW_UINT16 message, TW_MEMREF pointer, TW_UINT16 &rc) {
    // False means nothing was sent and rc is untouched; true says only that an answer came, which
    // may be a failure.
    if (state < 4 || !entry)
        return false;
    rc = entry(&identity, &destination, group, data, message, pointer);
    return true;
}

int WTwnSourceManager::LoadSourceManager(const char *path) {
    if (state != 1)
        return kWrongState;
    HMODULE loaded = path ? LoadLibraryA(path) : nullptr;
    if (!loaded)
        return kManagerNotLoaded;
    auto found = reinterpret_cast<DSMENTRYPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(loaded, "DSM_Entry")));
    if (!found) {
        FreeLibrary(loaded);
        return kManagerNotLoaded;
    }
    library = loaded;
    entry = found;
    loadMark = -1;
    state = 2;
    return kSuccess;
}

int WTwnSourceManager::UnloadSourceManager() {
    if (!library)
        return kSuccess;
    // Step down through the states that are open, whatever each step answers: the library is
    // going, and the manager must not keep a conversation of ours open behind it.
    if (source && state >= 6)
        source->ResetTransfers();
    if (source && state >= 5) {
        source->DisableSource();
        // Set by hand even if the source refused, since CloseSourceManager below accepts only
        // state 3. Starting at 6, the steps pass through 4, 3 and 2 and end at 1.
        state = 4;
    }
    if (source && state >= 4) {
        source->CloseSource();
        state = 3;
    }
    if (state >= 3) {
        CloseSourceManager();
        state = 2;
    }
    // Comes last, because entry points into this library and the steps above still call it.
    FreeLibrary(library);
    library = nullptr;
    entry = nullptr;
    loadMark = 0;
    state = 1;
    return kSuccess;
}

int WTwnSourceManager::OpenSourceManager(void **window) {
    if (state != 2)
        return kWrongState;
    // Kept before the answer is known, since CloseSourceManager sends the same pointer again.
    parent = window;
    HWND none = nullptr;
    // The manager expects the address of a window handle, so having no window is sent as the
    // address of a null one.
    TW_MEMREF pointer = window ? static_cast<TW_MEMREF>(window) : &none;
    TW_UINT16 rc = SendMessageToSourceManager(DG_CONTROL, DAT_PARENT, MSG_OPENDSM, pointer);
    if (rc == TWRC_SUCCESS) {
        state = 3;
        return kSuccess;
    }
    return rc == TWRC_FAILURE ? manager_failure(*this, kOpenManagerFailures) : kUnexpected;
}

int WTwnSourceManager::CloseSourceManager() {
    if (state != 3)
        return kWrongState;
    HWND none = nullptr;
    TW_MEMREF pointer = parent ? static_cast<TW_MEMREF>(parent) : &none;
    TW_UINT16 rc = SendMessageToSourceManager(DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, pointer);
    if (rc == TWRC_SUCCESS) {
        state = 2;
        return kSuccess;
    }
    return rc == TWRC_FAILURE ? kWrongState : kUnexpected;
}

int WTwnSourceManager::GetSourceManagerErrorStatus(TW_STATUS &status) {
    // State 2 is enough, because a failed MSG_OPENDSM leaves it there and its condition code is
    // asked for next.
    if (state < 2)
        return kWrongState;
    TW_UINT16 rc = SendMessageToSourceManager(DG_CONTROL, DAT_STATUS, MSG_GET, &status);
    if (rc == TWRC_SUCCESS)
        return kSuccess;
    return rc == TWRC_FAILURE ? kStatusFailed : kUnexpected;
}

int WTwnSourceManager::GetDefaultSource(TW_IDENTITY &found) {
    if (state < 3)
        return kWrongState;
    TW_UINT16 rc = SendMessageToSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_GETDEFAULT, &found);
    if (rc == TWRC_SUCCESS)
        return kSuccess;
    return rc == TWRC_FAILURE ? manager_failure(*this, kIdentityFailures) : kUnexpected;
}

int WTwnSourceManager::GetFirstSource(TW_IDENTITY &found) {
    if (state < 3)
        return kWrongState;
    TW_UINT16 rc = SendMessageToSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_GETFIRST, &found);
    if (rc == TWRC_SUCCESS)
        return kSuccess;
    return rc == TWRC_FAILURE ? manager_failure(*this, kIdentityFailures) : kUnexpected;
}

int WTwnSourceManager::SelectActiveSource() {
    if (state < 3)
        return kWrongState;
    TW_IDENTITY chosen{}; // Id 0 and no product name: the manager preselects its default
    TW_UINT16 rc = SendMessageToSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_USERSELECT, &chosen);
    if (rc == TWRC_FAILURE)
        return kOutOfMemory;
    if (rc == TWRC_CANCEL)
        return kCancelled;
    if (rc != TWRC_SUCCESS)
        return kUnexpected;
    TW_IDENTITY first{};
    // A selection counts only if the manager can also name a first source; a failure here is
    // reported as a cancel.
    if (GetFirstSource(first))
        return kCancelled;
    // Built before the old session goes, so running out of memory keeps the previous choice.
    auto *chosenSession = new (std::nothrow) WTwnSource(*this, chosen);
    if (!chosenSession)
        return kOutOfMemory;
    delete source;
    source = chosenSession;
    return kSuccess;
}

int WTwnSourceManager::InitializeSourceObject() {
    // A source picked by SelectActiveSource stays; the default is looked up only when there is
    // none.
    if (source)
        return kSuccess;
    TW_IDENTITY found{};
    if (int r = GetDefaultSource(found))
        return r;
    source = new (std::nothrow) WTwnSource(*this, found);
    return source ? kSuccess : kOutOfMemory;
}

int WTwnSourceManager::StartTwainAquireSession(unsigned short kind) {
    if (state < 3)
        return kWrongState;
    if (int r = InitializeSourceObject())
        return r;
    // A failure here returns at once, without CloseSource; after a success, each path below runs
    // on to CloseSource.
    if (int r = source->OpenSource())
        return r;
    int code = source->NegotiateCapabilities(kind);
    if (code == kSuccess)
        code = source->EnableSource();
    if (code == kSuccess) {
        code = source->TransferImages();
        // Disabled whatever the transfer answered. The earliest error wins: kImageTooLarge from
        // the transfer is returned even if disabling or closing fails too.
        int disabled = source->DisableSource();
        if (code == kSuccess)
            code = disabled;
    }
    int closed = source->CloseSource();
    return code ? code : closed;
}
