// The application object, module states and the extension-module resource chain.
#include <gtest/gtest.h>

#include <thread>

#include "mfc/afxwin.h"
#include "tvxplat/faults.h"
#include "tvxplat/resources.h"
#include "tvxplat/testing.h"

namespace {

// Notes the instance handle at the moment InitInstance runs, so a test can tell that the handle
// was already set by then.
class CTestApp : public CWinApp {
public:
    CTestApp() : CWinApp("Test Application") {}
    BOOL InitInstance() override {
        instanceAtInit = m_hInstance;
        return CWinApp::InitInstance();
    }
    HINSTANCE instanceAtInit = NULL;
};

// Built during static initialisation, before any test runs; constructing it is what makes it the
// application that AfxGetApp() finds.
CTestApp theApp;

// The extension module used below has its own text for 41001, which shows the search order, while
// 41010 exists only here.
const TvxStringResource kStrings[] = {{41001, "Greeting from the program"},
                                      {41010, "Program only"}};
// The 2 is the number of entries in kStrings and must change with it.
const TvxModuleResources kTables = {kStrings, 2, nullptr, 0, nullptr, 0};

} // namespace

TVX_MODULE_RESOURCES(kTables)

namespace {

HMODULE program() {
    return GetModuleHandleA(nullptr);
}

// The cast goes through void (*)(), the generic function type, which avoids compiler warnings
// about unlike function types. A name that is not exported gives null, so check the result before
// calling it.
template <class Function> Function entry(HMODULE module, const char *name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

TEST(Application, BelongsToTheModuleThatHoldsIt) {
    EXPECT_EQ(AfxGetApp(), &theApp);
    EXPECT_EQ(AfxGetThread(), &theApp);
    EXPECT_EQ(theApp.m_hInstance, program());
    EXPECT_STREQ(theApp.m_pszAppName, "Test Application");
    EXPECT_TRUE(theApp.InitInstance());
    EXPECT_EQ(theApp.instanceAtInit, program());
    EXPECT_EQ(AfxGetInstanceHandle(), program());
    EXPECT_TRUE(theApp.IsKindOf(RUNTIME_CLASS(CWinThread)));
}

TEST(Application, MainWindowIsWhatTheProgramSet) {
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
    CWnd *window = reinterpret_cast<CWnd *>(&theApp); // any address stands for a window here
    theApp.m_pMainWnd = window;
    EXPECT_EQ(AfxGetMainWnd(), window);
    theApp.m_pMainWnd = nullptr;
}

TEST(Application, OtherThreadsHaveNoThreadObject) {
    // Starts as a non-null pointer, so a null afterwards proves that the thread really stored its
    // answer.
    CWinThread *seen = &theApp;
    std::thread([&] { seen = AfxGetThread(); }).join();
    EXPECT_EQ(seen, nullptr);
}

TEST(ModuleState, ManageStateSwitchesForTheScope) {
    AFX_MODULE_STATE *programState = AfxGetModuleState();
    // The handle is made up and only compared, never used to load anything.
    AFX_MODULE_STATE other(reinterpret_cast<HINSTANCE>(0x1000));
    {
        // The macro declares a guard object that puts the former state back when the block ends,
        // which is why the braces are needed.
        AFX_MANAGE_STATE(&other);
        EXPECT_EQ(AfxGetModuleState(), &other);
        EXPECT_EQ(AfxGetApp(), nullptr);
        EXPECT_EQ(AfxGetResourceHandle(), reinterpret_cast<HINSTANCE>(0x1000));
    }
    EXPECT_EQ(AfxGetModuleState(), programState);
    EXPECT_EQ(AfxGetStaticModuleState(), programState); // this program's own state
    EXPECT_EQ(AfxGetResourceHandle(), program());
}

TEST(ModuleState, ResourceHandleCanBeSetAndRestored) {
    HINSTANCE old = AfxGetResourceHandle();
    HMODULE mfc = GetModuleHandleA("mfc");
    ASSERT_NE(mfc, nullptr);
    AfxSetResourceHandle(mfc);
    CString s;
    EXPECT_FALSE(s.LoadString(41010)); // the program's string is no longer first in the chain
    // The module state is shared by all tests in the program, so the handle must be put back.
    AfxSetResourceHandle(old);
    EXPECT_TRUE(s.LoadString(41010));
    EXPECT_STREQ(s, "Program only");
}

class ResourceChain : public tvx::testing::PlatformTest {};

TEST_F(ResourceChain, FindsAStringInALoadedExtensionModule) {
    CString s;
    EXPECT_FALSE(s.LoadString(41002));
    HMODULE ext = LoadLibraryA("tvxmfc_testext");
    ASSERT_NE(ext, nullptr);
    // Loading the library is enough to link it into the chain of the program's state; the test
    // adds nothing itself.
    ASSERT_NE(AfxGetModuleState()->m_pLibraryHead, nullptr);
    EXPECT_EQ(AfxGetModuleState()->m_pLibraryHead->m_hModule, ext);

    EXPECT_TRUE(s.LoadString(41002));
    EXPECT_STREQ(s, "Value %d of %s");
    // Given a number, Format loads that string and uses it as the format.
    s.Format(41002, 3, "four");
    EXPECT_STREQ(s, "Value 3 of four");
    EXPECT_EQ(AfxFindStringResourceHandle(41002), ext);
    EXPECT_TRUE(s.LoadString(41001)); // the program's own module comes first
    EXPECT_STREQ(s, "Greeting from the program");
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(41003), RT_RCDATA), ext);
    // The program's tables hold no such resource: its handle is the fall-back answer when the
    // search finds nothing.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCEA(41004), RT_RCDATA), program());
    // A pointer made by MAKEINTRESOURCEA is taken as a string id and not as text.
    CString byId(MAKEINTRESOURCEA(41002));
    EXPECT_STREQ(byId, "Value %d of %s");

    // Inside its own state the library looks in itself first.
    auto resourceHandle = entry<HINSTANCE(WINAPI *)()>(ext, "TestExtResourceHandle");
    auto loadString = entry<BOOL(WINAPI *)(UINT, LPSTR, int)>(ext, "TestExtLoadString");
    ASSERT_TRUE(resourceHandle && loadString);
    EXPECT_EQ(resourceHandle(), ext);
    char text[64];
    ASSERT_TRUE(loadString(41001, text, sizeof text));
    EXPECT_STREQ(text, "Greeting from the extension");
    EXPECT_FALSE(loadString(41010, text, sizeof text)); // the program is not in its chain
    // The calls into the library switched states only while they ran.
    EXPECT_EQ(AfxGetModuleState()->m_hCurrentResourceHandle, program());

    ASSERT_TRUE(FreeLibrary(ext));
    EXPECT_EQ(AfxGetModuleState()->m_pLibraryHead, nullptr);
    EXPECT_FALSE(s.LoadString(41002));
}

TEST_F(ResourceChain, NewestLibraryIsSearchedFirstAndSystemLibrariesLast) {
    HMODULE mfc = GetModuleHandleA("mfc");
    HMODULE kernel = GetModuleHandleA("kernel32");
    AFX_EXTENSION_MODULE first{}, second{};
    // The two system modules serve only as two different, valid handles.
    ASSERT_TRUE(AfxInitExtensionModule(first, mfc));
    ASSERT_TRUE(AfxInitExtensionModule(second, kernel));
    EXPECT_FALSE(AfxInitExtensionModule(first, nullptr));
    auto *system = new CDynLinkLibrary(first, TRUE);
    auto *plain = new CDynLinkLibrary(second);
    AFX_MODULE_STATE *state = AfxGetModuleState();
    // New libraries go in at the head, so the one made last comes first.
    EXPECT_EQ(state->m_pLibraryHead, plain);
    EXPECT_EQ(plain->m_pNextDLL, system);
    // Deletes the library object that belongs to this module, so plain must not be used or deleted
    // after this.
    AfxTermExtensionModule(second);
    EXPECT_EQ(state->m_pLibraryHead, system);
    delete system; // a library may also leave its chain by itself
    EXPECT_EQ(state->m_pLibraryHead, nullptr);
    AfxTermExtensionModule(first); // nothing left to remove
}

TEST_F(ResourceChain, ALibraryThatCannotBeMadeThrowsTheMemoryException) {
    AFX_EXTENSION_MODULE module{};
    ASSERT_TRUE(AfxInitExtensionModule(module, GetModuleHandleA("mfc")));
    // Armed only after the module is set up, so the first allocation to fail is the one for the
    // library object.
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    // MFC exceptions are thrown as pointers, so the expected type is a pointer too.
    EXPECT_THROW(new CDynLinkLibrary(module), CMemoryException *);
    // The failed object must not have been linked in, or the chain would point to freed memory.
    EXPECT_EQ(AfxGetModuleState()->m_pLibraryHead, nullptr);
}

} // namespace
