// The library object: structured exceptions handed to the recovery library, the structured
// exception class, the message box, and the library loaded through the platform's loader.
#include <gtest/gtest.h>

#include <cstring>

#include "fontbay/error_box.h"
#include "fontbay/library_object.h"
#include "tvxplat/msgbox.h"
#include "tvxplat/rcvy_testing.h"
#include "tvxplat/testing.h"

namespace {

// Calls the library object, its structured exception class and its error box directly, and reads
// the effects back from the test platform, which records recovery calls and message boxes. The
// first fixture clears the recovery record after the platform's own set-up, so the call counts in
// its tests start at zero. The second loads the DLL by name and checks its resources, its place in
// the program's library chain and an exported function.
class LibraryObject : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        TvxRcvyReset();
    }
};

TEST_F(LibraryObject, StructuredExceptionGoesToTheRecoveryLibrary) {
    CSeException exception(0xC0000005u);
    MSG msg = {};
    msg.message = WM_PAINT;
    EXPECT_EQ(FMTheApp().ProcessWndProcException(&exception, &msg), 1);
    ASSERT_EQ(TvxRcvyCallCount(), 1);
    TvxRcvyCall call;
    ASSERT_TRUE(TvxRcvyGetCall(0, &call));
    EXPECT_STREQ(call.entry, "_RCV_ProcessWndProcException");
    EXPECT_EQ(call.code, 0xC0000005u);
    // Compared by address: the recovery library is handed the caller's own MSG, not a copy.
    EXPECT_EQ(call.msg, &msg);
    EXPECT_NE(call.exception, nullptr);

    // The binding is made once and reused.
    EXPECT_TRUE(FMBindRecoveryLibrary());
    // A null message is still passed on. The count of 2 also shows that binding again made no
    // recovery call.
    EXPECT_EQ(FMTheApp().ProcessWndProcException(&exception, nullptr), 1);
    EXPECT_EQ(TvxRcvyCallCount(), 2);
}

TEST_F(LibraryObject, OtherExceptionsAreLeftToTheCaller) {
    // TRUE lets Delete() free the exception. A result of 0 leaves it with the caller, so it is
    // freed here, after the calls.
    CException *memory = new CMemoryException(TRUE);
    EXPECT_EQ(FMTheApp().ProcessWndProcException(memory, nullptr), 0);
    EXPECT_EQ(FMTheApp().ProcessWndProcException(nullptr, nullptr), 0);
    memory->Delete();
    EXPECT_EQ(TvxRcvyCallCount(), 0);
    EXPECT_TRUE(tvx::message_boxes().empty()); // no report of the framework's own
}

TEST_F(LibraryObject, StructuredExceptionIsDynamicallyCreatableAndReportsNothing) {
    CObject *made = RUNTIME_CLASS(CSeException)->CreateObject();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_STREQ(made->GetRuntimeClass()->m_lpszClassName, "CSeException");
    // The cast relies on the class name checked above. CreateObject runs the default constructor,
    // which is why the code is 0.
    auto *exception = static_cast<CSeException *>(made);
    EXPECT_EQ(exception->GetSeCode(), 0u);
    EXPECT_EQ(exception->ReportError(), 0);
    EXPECT_TRUE(tvx::message_boxes().empty());
    exception->Delete();
    EXPECT_EQ(CSeException(7).GetSeCode(), 7u);
}

TEST_F(LibraryObject, ErrorBoxShowsTheWholeTextUnderTheCaption) {
    FMErrorBox(kFMNoFontsString);
    FMErrorBox(28999); // no such string: nothing shown
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "No fonts were found.  This application may not have been properly installed.");
    EXPECT_EQ(boxes[0].caption, "Font Manager");
    EXPECT_EQ(boxes[0].style, MB_TASKMODAL | MB_ICONWARNING);
}

class LoadedLibrary : public tvx::testing::PlatformTest {};

TEST_F(LoadedLibrary, EntryMakesTheModuleTheLibrarysResourceModule) {
    HMODULE module = LoadLibraryA("FONTBAY.DLL");
    ASSERT_NE(module, nullptr);
    char caption[64] = "";
    EXPECT_GT(LoadStringA(module, 28672, caption, sizeof caption), 0);
    EXPECT_STREQ(caption, "Font Manager");
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(1), RT_BITMAP), nullptr);
    EXPECT_NE(FindResourceA(module, MAKEINTRESOURCEA(2), RT_BITMAP), nullptr);
    // The PANOSE matcher's built-in database travels in the library.
    HRSRC database = FindResourceA(module, MAKEINTRESOURCEA(6976), MAKEINTRESOURCEA(27917));
    ASSERT_NE(database, nullptr);
    EXPECT_EQ(SizeofResource(module, database), 4663u);
    // The library joined the program's resource chain.
    CDynLinkLibrary *head = AfxGetModuleState()->m_pLibraryHead;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->m_hModule, module);

    using SetAccess = int(WINAPI *)(int);
    // GetProcAddress returns a generic function pointer; the step through void (*)() keeps
    // compilers from warning about a cast between unlike function types.
    auto setAccess = reinterpret_cast<SetAccess>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "XFMSetFontNavigatorAccess")));
    ASSERT_NE(setAccess, nullptr);
    EXPECT_EQ(setAccess(1), 2);
    EXPECT_EQ(setAccess(5), 5);
    EXPECT_TRUE(FreeLibrary(module));
    // Unloading must take the library out of the chain again, or the head would still refer to a
    // module that is gone.
    EXPECT_EQ(AfxGetModuleState()->m_pLibraryHead, nullptr);
}

} // namespace
