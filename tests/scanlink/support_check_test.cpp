// The support check: the bridge program and the manager library in the Windows folder, and a
// data source file somewhere below its "twain_32" folder; and scanlink.so's strings, reached
// through InitializeTwainModule.
#include <gtest/gtest.h>

#include <filesystem>

#include "mfc/afxwin.h"
#include "scanlink_host.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

using scanlink_testing::AcquisitionTest;

class SupportCheck : public AcquisitionTest {
protected:
    static void remove(const std::string &path) { std::filesystem::remove(native(path)); }
    static int check() {
        WTwnProtocol protocol("Scanlink Test", nullptr, nullptr, nullptr);
        return protocol.IsTwainSupportAvailable();
    }
};

TEST_F(SupportCheck, TheInstalledManagerIsSupported) {
    EXPECT_EQ(check(), 0);
}

TEST_F(SupportCheck, WithoutTheBridgeProgramItGivesFour) {
    remove("C:\\WINDOWS\\TWUNK_32.EXE");
    EXPECT_EQ(check(), 4);
}

TEST_F(SupportCheck, WithoutTheManagerLibraryItGivesFour) {
    remove("C:\\WINDOWS\\TWAIN_32.DLL");
    EXPECT_EQ(check(), 4);
}

TEST_F(SupportCheck, WithoutADataSourceFileItGivesFour) {
    remove("C:\\WINDOWS\\twain_32\\sane\\sane.ds");
    EXPECT_EQ(check(), 4);
}

TEST_F(SupportCheck, ADataSourceInAFolderThatSortsBeforeDotIsFound) {
    remove("C:\\WINDOWS\\twain_32\\sane\\sane.ds");
    write_file("C:\\WINDOWS\\twain_32\\!scan\\deep\\scanner.ds", "a data source\n");
    EXPECT_EQ(check(), 0);
}

TEST_F(SupportCheck, ADataSourceDirectlyInTheTwainFolderIsFound) {
    remove("C:\\WINDOWS\\twain_32\\sane\\sane.ds");
    write_file("C:\\WINDOWS\\twain_32\\scanner.ds", "a data source\n");
    EXPECT_EQ(check(), 0);
}

TEST_F(SupportCheck, AFolderNamedLikeADataSourceIsNotOne) {
    remove("C:\\WINDOWS\\twain_32\\sane\\sane.ds");
    std::filesystem::create_directories(native("C:\\WINDOWS\\twain_32\\folder.ds"));
    EXPECT_EQ(check(), 4);
}

TEST_F(SupportCheck, WithoutTheCheckAcquireCannotLoadTheManager) {
    WTwnProtocol protocol("Scanlink Test", nullptr, nullptr, nullptr);
    void *window = nullptr;
    EXPECT_EQ(protocol.Acquire(&window, 1), 5);
    EXPECT_EQ(protocol.SelectSource(nullptr), 5);
}

TEST(ScanlinkModule, InitializeTwainModuleAddsTheStringsToTheCallersChain) {
    HMODULE module = LoadLibraryA(SCANLINK_LIBRARY);
    ASSERT_NE(module, nullptr);
    using Initialize = CDynLinkLibrary *(*)();
    auto initialize = reinterpret_cast<Initialize>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "InitializeTwainModule")));
    ASSERT_NE(initialize, nullptr);
    CDynLinkLibrary *library = initialize();
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->m_hModule, module);
    EXPECT_EQ(AfxGetModuleState()->m_pLibraryHead, library) << "it heads the caller's chain";
    char text[128] = "";
    ASSERT_GT(LoadStringA(module, 23362, text, sizeof text), 0);
    EXPECT_STREQ(text, "One or more of the Twain Source Manager required files were not found.");
    delete library;
    FreeLibrary(module);
}

} // namespace
