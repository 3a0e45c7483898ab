// nodix's self-registration: the keys and values it writes, a second registration, and every
// failure on the way (denied keys, a failing store, a module path too long for its buffer).
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "plugin_fixture.h"
#include "win32/windows.h"

namespace toolplugins_test {
namespace {

// This path is read under HKEY_LOCAL_MACHINE, the two class paths below under HKEY_CLASSES_ROOT.
// The braced class id in those paths is also the text expected in this key's CLSID value, so the
// three constants and that expectation change together.
const char kComponentKey[] = "Software\\TAVIX\\MasterComponentList\\Tavix.Brisel.Nodix.1";
const char kClassKey[] = "CLSID\\{8223D850-252F-11d4-B6BB-00D0B72C7B7E}";
const char kServerKey[] = "CLSID\\{8223D850-252F-11d4-B6BB-00D0B72C7B7E}\\InprocServer32";

// Keeps the raw bytes rather than a C string, so a test can tell a value stored with its
// terminator from one stored without it.
struct StoredValue {
    DWORD type = 0;
    std::string bytes; // as stored, terminator included when it was stored
};

// Gives nullopt for a missing key and for a missing value alike; key_exists tells the two apart. A
// null name reads the key's default value.
std::optional<StoredValue> stored(HKEY root, const char *path, const char *name) {
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return std::nullopt;
    char data[1024];
    DWORD type = 0, size = sizeof data;
    // size goes in as the capacity of data and comes back as the number of bytes stored. A value
    // longer than 1024 bytes is an error and so reads as absent.
    LONG err = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(data), &size);
    // Closed before the result is looked at, so that neither return leaves a key open and upsets
    // the open-key counts the tests compare.
    RegCloseKey(key);
    if (err != ERROR_SUCCESS)
        return std::nullopt;
    return StoredValue{type, std::string(data, size)};
}

// True even for a key that has no values yet, a state in which stored() would give nullopt.
bool key_exists(HKEY root, const char *path) {
    HKEY key;
    if (RegOpenKeyExA(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// The terminator is added as a counted string, because appending the literal "\0" would add
// nothing.
std::string with_nul(const std::string &s) {
    return s + std::string(1, '\0');
}

// Returns the whole registry file as bytes, or an empty string when it cannot be opened.
std::string registry_store() {
    std::ifstream in(TvxRegistryFile(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The module's path as the loader reports it.
std::string module_path(const char *module) {
    HMODULE handle = LoadLibraryA(module);
    char path[1024] = {};
    GetModuleFileNameA(handle, path, sizeof path);
    FreeLibrary(handle);
    return path;
}

using Registration = EditorTest;

TEST_F(Registration, WritesTheComponentAndClassKeysWithTheirExactValues) {
    // The count is compared with itself at the end, so keys that were open before the registration
    // do not matter.
    size_t openBefore = TvxRegistryOpenKeys();
    ASSERT_EQ(editor->registerPlugin(nodix_module()), S_OK);

    auto clsid = stored(HKEY_LOCAL_MACHINE, kComponentKey, "CLSID");
    ASSERT_TRUE(clsid);
    EXPECT_EQ(clsid->type, DWORD(REG_SZ));
    EXPECT_EQ(clsid->bytes, with_nul("{8223D850-252F-11d4-B6BB-00D0B72C7B7E}"));
    // 36 characters of class id, two braces and the terminator make 39.
    EXPECT_EQ(clsid->bytes.size(), 39u);
    auto hostId = stored(HKEY_LOCAL_MACHINE, kComponentKey, "HostID");
    ASSERT_TRUE(hostId);
    EXPECT_EQ(hostId->bytes, with_nul("1"));
    auto name = stored(HKEY_LOCAL_MACHINE, kComponentKey, nullptr);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->bytes, with_nul("Tavix Brisel Nodix"));

    auto display = stored(HKEY_CLASSES_ROOT, kClassKey, nullptr);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->type, DWORD(REG_SZ));
    EXPECT_EQ(display->bytes, with_nul("Tavix Brisel Nodix"));
    auto server = stored(HKEY_CLASSES_ROOT, kServerKey, nullptr);
    ASSERT_TRUE(server);
    EXPECT_EQ(server->bytes, with_nul(module_path(nodix_module())));

    // Looks in the file behind the registry, which shows that the key was saved and not just held
    // in memory.
    EXPECT_NE(registry_store().find("Tavix.Brisel.Nodix.1"), std::string::npos);
    EXPECT_EQ(TvxRegistryOpenKeys(), openBefore);
}

TEST_F(Registration, ASecondRegistrationOverwritesTheSameValues) {
    ASSERT_EQ(editor->registerPlugin(nodix_module()), S_OK);
    HKEY key;
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, kComponentKey, &key), ERROR_SUCCESS);
    // Two bytes are the digit and its terminator, the same length as the "1" that registration
    // writes. The size comparison at the end depends on that.
    ASSERT_EQ(RegSetValueExA(key, "HostID", 0, REG_SZ, reinterpret_cast<const BYTE *>("9"), 2),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // Taken after HostID was changed, so the second registration has a wrong value to put right.
    std::string before = registry_store();

    ASSERT_EQ(editor->registerPlugin(nodix_module()), S_OK);
    EXPECT_EQ(stored(HKEY_LOCAL_MACHINE, kComponentKey, "HostID")->bytes, with_nul("1"));
    std::string after = registry_store();
    EXPECT_EQ(after.size(), before.size()); // the same keys and values, nothing added
}

// A fresh registration saves the store eight times: the component key, its three values, the
// class key, its name, the server key and its path. Whichever save fails, the registration
// reports the failure, stops there and leaves no key open.
struct FailingSave {
    // Counted from 1: with 3, two saves succeed and the third fails.
    int nth;
    bool componentNamed; // the component key's name was saved
    bool classNamed;     // the class key's name was saved
};

class RegistrationFailure : public EditorTest, public ::testing::WithParamInterface<FailingSave> {};

TEST_P(RegistrationFailure, ReportsTheFailureAndStopsThere) {
    const FailingSave &c = GetParam();
    size_t openBefore = TvxRegistryOpenKeys();
    // Armed only now, just before the registration, so that its first save is number 1.
    TvxFaultFailNth(TVX_FAULT_REGISTRY_WRITE, c.nth, FALSE);

    EXPECT_EQ(editor->registerPlugin(nodix_module()), E_FAIL);

    EXPECT_EQ(TvxRegistryOpenKeys(), openBefore);
    // Asks for the name and not for the key, since a failure at save 2, 3 or 4 comes after the
    // component key's own save but before its name is stored.
    EXPECT_EQ(stored(HKEY_LOCAL_MACHINE, kComponentKey, nullptr).has_value(), c.componentNamed);
    EXPECT_EQ(stored(HKEY_CLASSES_ROOT, kClassKey, nullptr).has_value(), c.classNamed);
    // The server path is the last of the eight saves, so no case gets as far as storing it.
    EXPECT_FALSE(stored(HKEY_CLASSES_ROOT, kServerKey, nullptr).has_value());
}

// The component's name is save 4 and the class name save 6, so componentNamed turns true from case
// 5 and classNamed from case 7.
INSTANTIATE_TEST_SUITE_P(EverySave, RegistrationFailure,
                         ::testing::Values(FailingSave{1, false, false},
                                           FailingSave{2, false, false},
                                           FailingSave{3, false, false},
                                           FailingSave{4, false, false},
                                           FailingSave{5, true, false}, FailingSave{6, true, false},
                                           FailingSave{7, true, true}, FailingSave{8, true, true}));

TEST_F(Registration, WithoutWriteAccessToTheComponentListNothingIsWritten) {
    size_t openBefore = TvxRegistryOpenKeys();
    TvxRegistryDenyAccess("HKLM\\Software\\TAVIX", FALSE);
    EXPECT_EQ(editor->registerPlugin(nodix_module()), E_FAIL);
    // The component key comes first, so a refusal there must end the registration before the class
    // key is even created.
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, kClassKey));
    EXPECT_EQ(TvxRegistryOpenKeys(), openBefore);
}

// The component key is complete by the time the class key is refused, and a failed registration
// does not take back what it has written.
TEST_F(Registration, WithoutWriteAccessToTheClassKeysTheComponentKeyStays) {
    size_t openBefore = TvxRegistryOpenKeys();
    TvxRegistryDenyAccess("HKCR\\CLSID", FALSE);
    EXPECT_EQ(editor->registerPlugin(nodix_module()), E_FAIL);
    EXPECT_TRUE(stored(HKEY_LOCAL_MACHINE, kComponentKey, "CLSID").has_value());
    EXPECT_EQ(TvxRegistryOpenKeys(), openBefore);
}

TEST_F(Registration, AModulePathThatFillsItsBufferIsAFailure) {
    // A copy of the plug-in under a path longer than the 512-character buffer.
    std::string folder = root();
    // Each round adds 121 characters, a slash and a 120-character name. The length is spread over
    // several folders because file systems commonly limit a single name to 255 bytes.
    while (folder.size() < 600)
        folder += "/" + std::string(120, 'p');
    std::filesystem::create_directories(folder);
    std::string copy = folder + "/nodix.so";
    std::filesystem::copy_file(nodix_module(), copy);
    size_t openBefore = TvxRegistryOpenKeys();

    EXPECT_EQ(editor->registerPlugin(copy), E_FAIL);

    // The class name is present but the server key is not, so the path is fetched and found too
    // long between those two steps.
    EXPECT_TRUE(stored(HKEY_CLASSES_ROOT, kClassKey, nullptr).has_value());
    EXPECT_FALSE(key_exists(HKEY_CLASSES_ROOT, kServerKey));
    EXPECT_EQ(TvxRegistryOpenKeys(), openBefore);
}

} // namespace
} // namespace toolplugins_test
