// The framework's application and thread objects, module states and the extension-module
// resource chain. The window classes have their own header.
#pragma once

#include "mfc/afx.h"
#include "mfc/afxcoll.h"
#if __has_include("mfc/atltypes.h")
#include "mfc/atltypes.h"
#endif

class CWnd;
class CWinApp;
class CDynLinkLibrary;
class CException;
struct tagMSG;
struct AFX_MSGMAP;

// ---- module states. Every module (the program and each library) has one: its instance, the
// module its resources are looked up in first, its application object and its resource chain.
// A thread works in the program's state until it switches (AFX_MANAGE_STATE).
class TVX_EXPORT_CLASS AFX_MODULE_STATE {
public:
    explicit AFX_MODULE_STATE(HINSTANCE module);

    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
    CWinApp *m_pCurrentWinApp;
    DWORD m_nAppThreadID;            // the thread that made the application object
    CDynLinkLibrary *m_pLibraryHead; // the resource chain, newest library first
};

// The state the calling thread works in.
TVX_EXPORT AFX_MODULE_STATE *AFXAPI AfxGetModuleState();
// Makes `state` current for the calling thread (null: the program's) and returns the previous.
TVX_EXPORT AFX_MODULE_STATE *AFXAPI AfxSetModuleState(AFX_MODULE_STATE *state);

extern "C" {
// The state of the module that holds an address.
TVX_EXPORT AFX_MODULE_STATE *TvxMfcModuleStateOf(const void *addressInModule);
}

// The state of the module this is compiled into.
static inline AFX_MODULE_STATE *AfxGetStaticModuleState() {
    return TvxMfcModuleStateOf(reinterpret_cast<const void *>(&AfxGetStaticModuleState));
}

// Switches the calling thread to a module state until the end of the scope.
struct AFX_MAINTAIN_STATE2 {
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE *state) : m_pPrevious(AfxSetModuleState(state)) {}
    ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(m_pPrevious); }
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2 &) = delete;
    void operator=(const AFX_MAINTAIN_STATE2 &) = delete;

private:
    AFX_MODULE_STATE *m_pPrevious;
};
#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE2 _ctlState(p);

// The current state's instance and resource module.
TVX_EXPORT HINSTANCE AFXAPI AfxGetInstanceHandle();
TVX_EXPORT HINSTANCE AFXAPI AfxGetResourceHandle();
TVX_EXPORT void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);
// The module of the resource chain that has the resource: the current resource module first,
// then the libraries of the chain (newest first, system libraries last); the current resource
// module when none has it.
TVX_EXPORT HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR lpszName, LPCSTR lpszType);
// The same for a string; null when no module of the chain has it.
TVX_EXPORT HINSTANCE AFXAPI AfxFindStringResourceHandle(UINT nID);

// ---- the command target, application and thread objects
class TVX_EXPORT_CLASS CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    virtual ~CCmdTarget();
    // The object's message map: its class's entries, chained to its base classes'.
    virtual const AFX_MSGMAP *GetMessageMap() const;
    // Runs the handler of a command (WM_COMMAND with code nCode from control or command nID);
    // whether one was found.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
    static const AFX_MSGMAP *PASCAL GetThisMessageMap();
};

class TVX_EXPORT_CLASS CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    virtual ~CWinThread();

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    virtual CWnd *GetMainWnd();
    // Idle time of the message loop: the temporary window objects go; FALSE (no more to do).
    virtual BOOL OnIdle(LONG lCount);
    // The message loop, until WM_QUIT; then ExitInstance's result.
    virtual int Run();
    // An exception that escaped a window procedure: reports it and returns 0.
    virtual LRESULT ProcessWndProcException(CException *e, const tagMSG *pMsg);

    CWnd *m_pMainWnd; // set by the program once it has a main window
    DWORD m_nThreadID;
};

// The application object: one per module that has one. Constructing it makes it the application
// of the module that holds it, with that module as its instance.
class TVX_EXPORT_CLASS CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = NULL);
    virtual ~CWinApp();

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    int ExitInstance() override;
    // Disables (FALSE) or enables again (TRUE) the application's modeless dialogs, around a
    // modal conversation that another component runs; the framework's own application object
    // has none, an application with modeless windows overrides this.
    virtual void EnableModeless(BOOL bEnable);

    // The icon resource of this application's resource chain.
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;
    // The 3-D look is the only look: nothing to do; TRUE.
    BOOL Enable3dControls();
    // The Help command: help on the main window's help id (WinHelp with HELP_CONTEXT, or
    // HELP_FINDER without one).
    void OnHelp();

    HINSTANCE m_hInstance;
    LPCSTR m_pszAppName; // the given name, else the module's file name without extension
    LPCSTR m_pszHelpFilePath; // the module's file name with the extension .HLP

protected:
    static const AFX_MSGMAP *PASCAL GetThisMessageMap();
    const AFX_MSGMAP *GetMessageMap() const override;

private:
    char *m_ownedName;
    char *m_ownedHelpPath;
};

// The current state's application object, or null.
TVX_EXPORT CWinApp *AFXAPI AfxGetApp();
// The calling thread's thread object in the current state (its application object when the
// thread made it), or null.
TVX_EXPORT CWinThread *AFXAPI AfxGetThread();
// The main window of that thread object, or null.
TVX_EXPORT CWnd *AFXAPI AfxGetMainWnd();

// ---- extension modules: a library joins a resource chain by making a CDynLinkLibrary for its
// extension module (usually at load, in the loading program's state).
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
};

// Records the module; FALSE for a null module.
TVX_EXPORT BOOL AFXAPI AfxInitExtensionModule(AFX_EXTENSION_MODULE &state, HMODULE hModule);
// Deletes the module's libraries from every resource chain (they must not outlive the module);
// with bAll also every library in the module's own chain.
TVX_EXPORT void AFXAPI AfxTermExtensionModule(AFX_EXTENSION_MODULE &state, BOOL bAll = FALSE);

class TVX_EXPORT_CLASS CDynLinkLibrary : public CCmdTarget {
    DECLARE_DYNAMIC(CDynLinkLibrary)
public:
    // Joins the current state's chain at its head.
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE &state, BOOL bSystem = FALSE);
    CDynLinkLibrary(HINSTANCE hModule, HINSTANCE hResource);
    // Leaves its chain.
    virtual ~CDynLinkLibrary();

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary *m_pNextDLL;
    AFX_MODULE_STATE *m_pModuleState; // the state whose chain holds it

private:
    __attribute__((visibility("hidden"))) void join(AFX_MODULE_STATE *state);
};

#if __has_include("mfc/afxwnd.h")
#include "mfc/afxwnd.h"
#endif
