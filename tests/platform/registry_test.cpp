// The registry store: round trips, enumeration, deletion and atomic saves.
#include <cstring>
#include <string>

#include "tvxplat/registry.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

// Runs the Win32 registry calls against a store kept in a file, using a separate root for the
// test. The static helpers open a key, do one string read or write and close it again, so a test
// can check a result without holding a handle. Reloading the root makes later reads come from
// disk, which shows what was really saved. Denied paths and failing writes are switched on through
// separate calls outside the registry interface, and the fixture withdraws the denial after each
// test.
class Registry : public tvx::testing::PlatformTest {
protected:
    void TearDown() override {
        TvxRegistryDenyAccess(nullptr, FALSE);
        PlatformTest::TearDown();
    }
    // Failures come back as marker strings, so a failed comparison shows whether the key or the
    // value was missing.
    static std::string query_sz(HKEY root, const char *path, const char *name) {
        HKEY k;
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS)
            return "<no key>";
        // Zero filling ends the text even if the stored bytes lack a terminator, as long as they
        // are shorter than the buffer.
        char buf[256] = {};
        DWORD size = sizeof buf, type = 0;
        LONG err = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE *>(buf), &size);
        RegCloseKey(k);
        return err == ERROR_SUCCESS ? std::string(buf) : "<no value>";
    }
    static LONG set_sz(HKEY root, const char *path, const char *name, const char *value) {
        HKEY k;
        // Creating also opens a key that already exists, so the helper serves for overwriting too.
        // A non-zero result means there is no handle to close.
        if (LONG err = RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr))
            return err;
        LONG err = RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value),
                                  DWORD(std::strlen(value) + 1));
        RegCloseKey(k);
        return err;
    }
};

TEST_F(Registry, ValuesRoundTripThroughTheStoreIgnoringCase) {
    ASSERT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\TAVIX\\MasterComponentList\\X.Y", "CLSID", "{1}"), 0);
    HKEY k;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Numbers", &k), 0);
    DWORD dword = 0x12345678;
    BYTE blob[3] = {1, 0, 2};
    // The literal's own terminator is the sixth byte: a, 0, b, c, 0, 0. It is the second zero that
    // closes a multi-string list.
    const char multi[] = "a\0bc\0";
    EXPECT_EQ(RegSetValueExA(k, "D", 0, REG_DWORD, reinterpret_cast<BYTE *>(&dword), 4), 0);
    EXPECT_EQ(RegSetValueExA(k, "B", 0, REG_BINARY, blob, 3), 0);
    EXPECT_EQ(RegSetValueExA(k, "M", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE *>(multi), 6), 0);
    RegCloseKey(k);

    TvxSetRoot(root().c_str()); // reload from disk
    EXPECT_EQ(query_sz(HKEY_LOCAL_MACHINE, "software\\tavix\\MASTERCOMPONENTLIST\\x.y", "clsid"), "{1}");
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\numbers", 0, KEY_READ, &k), 0);
    struct Case {
        const char *name;
        DWORD type;
        // Built with explicit lengths because the data holds zero bytes. The DWORD 0x12345678 is
        // expected as 78 56 34 12, lowest byte first.
        std::string bytes;
    } cases[] = {{"d", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
                 {"b", REG_BINARY, std::string("\1\0\2", 3)},
                 {"m", REG_MULTI_SZ, std::string("a\0bc\0", 6)}};
    for (const auto &c : cases) {
        DWORD type = 0, size = 0;
        EXPECT_EQ(RegQueryValueExA(k, c.name, nullptr, &type, nullptr, &size), 0);
        EXPECT_EQ(size, c.bytes.size());
        std::string data(size, '\0');
        // One byte too few must give ERROR_MORE_DATA. A separate variable is passed so that size
        // still holds the full length for the next call.
        DWORD small = size - 1;
        EXPECT_EQ(RegQueryValueExA(k, c.name, nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &small),
                  ERROR_MORE_DATA);
        EXPECT_EQ(RegQueryValueExA(k, c.name, nullptr, &type, reinterpret_cast<BYTE *>(data.data()), &size), 0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(data, c.bytes) << c.name;
    }
    RegCloseKey(k);
}

TEST_F(Registry, EnumeratesAndDeletesKeys) {
    for (const char *name : {"Beta", "alpha", "Gamma"})
        ASSERT_EQ(set_sz(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + name).c_str(), nullptr, name), 0);
    HKEY k;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_ALL_ACCESS, &k), 0);
    std::vector<std::string> names;
    char name[64];
    for (DWORD i = 0;; ++i) {
        // The call replaces size with the length of the name, so it must be set to the full buffer
        // again on each pass.
        DWORD size = sizeof name;
        if (RegEnumKeyExA(k, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    // The keys were created out of order. Sorting ignores case: a plain byte order would put
    // "alpha" after "Gamma".
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID"), ERROR_ACCESS_DENIED) << "has subkeys";
    EXPECT_EQ(RegDeleteKeyA(k, "beta"), 0);
    EXPECT_EQ(RegDeleteKeyA(k, "beta"), ERROR_FILE_NOT_FOUND);
    // Reads the unnamed value that set_sz stored through its null name.
    LONG size = sizeof name;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "CLSID\\Gamma", name, &size), 0);
    EXPECT_STREQ(name, "Gamma");
    RegCloseKey(k);
}

TEST_F(Registry, AFailedSaveKeepsTheOldStore) {
    ASSERT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v", "old"), 0);
    std::string before = read_file(TvxRegistryFile());
    // Makes the next store write fail. The file must then stay byte for byte the same, and the
    // value in memory must still be "old".
    TvxFaultFailNth(TVX_FAULT_REGISTRY_WRITE, 1, FALSE);
    EXPECT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v", "new"), ERROR_CANTWRITE);
    EXPECT_EQ(read_file(TvxRegistryFile()), before);
    EXPECT_EQ(query_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v"), "old") << "memory agrees with disk";
    TvxFaultFailNth(TVX_FAULT_REGISTRY_WRITE, 1, FALSE);
    HKEY k;
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\B", &k), ERROR_CANTWRITE);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\B", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(list_folder(root()).size(), 2u) << "no temporary left beside the store";
}

TEST_F(Registry, AccessDenialIsInjectable) {
    TvxRegistryDenyAccess("HKLM\\Software\\TAVIX", FALSE);
    HKEY k;
    // The denial names the parent key, yet it also stops the creation of a key below it. The
    // sibling "Software\\Other" stays writable.
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\TAVIX\\X", &k), ERROR_ACCESS_DENIED);
    EXPECT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\Other", "v", "1"), 0);
}

} // namespace
