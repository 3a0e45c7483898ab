// The library object and the binding of the crash-recovery library, which is looked up by name
// at run time and used only when all six of its entries are there.
#include "fontbay/library_object.h"

#include <cstring>

#include "fontbay/font_manager_state.h"
#include "tvxrcvy/tvxrcvy.h"

namespace {

constexpr const char *kRecoveryLibrary = "tvxrcvy.dll";
constexpr const char *kRecoveryEntries[] = {
    "_RCV_InitHandler",       "_RCV_UnInitHandler",
    "_RCV_InitThreadHandler", "_RCV_ProcessWndProcException",
    "_RCV_ExceptionHandler",  "_RCV_SetNotificationProc"};
constexpr int kProcessWndProcException = 3;

struct RecoveryLibrary {
    HMODULE module = nullptr;
    FARPROC entries[6] = {};

    static RecoveryLibrary &the() {
        static RecoveryLibrary library;
        return library;
    }
};

// The program's folder with the recovery library's name; the bare name when the program's path
// has no folder or the result would not fit a path.
void recovery_path_beside_program(char (&path)[MAX_PATH]) {
    char program[MAX_PATH] = "";
    GetModuleFileNameA(NULL, program, MAX_PATH);
    program[MAX_PATH - 1] = 0;
    const char *slash = std::strrchr(program, '\\');
    size_t folder = slash ? size_t(slash - program) + 1 : 0;
    if (folder + std::strlen(kRecoveryLibrary) >= MAX_PATH)
        folder = 0;
    std::memcpy(path, program, folder);
    std::strcpy(path + folder, kRecoveryLibrary);
}

CTheApp theApp;

} // namespace

IMPLEMENT_DYNCREATE(CSeException, CException)

CSeException::CSeException() : CException(TRUE), m_nSeCode(0) {}
CSeException::CSeException(UINT code) : CException(TRUE), m_nSeCode(code) {}

int CSeException::ReportError(UINT, UINT) {
    return 0;
}

BOOL CTheApp::InitInstance() {
    FMGlobals::the().moduleInstance = m_hInstance;
    return CWinApp::InitInstance();
}

LRESULT CTheApp::ProcessWndProcException(CException *e, const tagMSG *pMsg) {
    if (!e || !e->IsKindOf(RUNTIME_CLASS(CSeException)))
        return 0;
    if (FMBindRecoveryLibrary()) {
        auto process = reinterpret_cast<RCV_PROCESSWNDPROCEXCEPTION>(
            reinterpret_cast<void (*)()>(RecoveryLibrary::the().entries[kProcessWndProcException]));
        void *exception = e;
        process(static_cast<CSeException *>(e)->GetSeCode(), pMsg, &exception);
    }
    return 1;
}

CTheApp &FMTheApp() {
    return theApp;
}

bool FMBindRecoveryLibrary() {
    RecoveryLibrary &library = RecoveryLibrary::the();
    if (library.module)
        return true;
    HMODULE module = LoadLibraryA(kRecoveryLibrary);
    if (!module) {
        char path[MAX_PATH];
        recovery_path_beside_program(path);
        module = LoadLibraryA(path);
    }
    if (!module)
        return false;
    FARPROC entries[6] = {};
    for (int i = 0; i < 6; ++i) {
        entries[i] = GetProcAddress(module, kRecoveryEntries[i]);
        if (!entries[i]) {
            FreeLibrary(module);
            return false;
        }
    }
    library.module = module;
    std::memcpy(library.entries, entries, sizeof entries);
    return true;
}
