// The registry store: round trips, enumeration, deletion, atomic saves, the documented limits
// and damaged store files.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>

#include "tvxplat/registry.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

// Runs the registry calls against a store kept in one text file under the test's root. The
// fixture's helpers open or create a key, do one read or write and close it, so no handle outlives
// them. Tests write through the calls or straight into the file, then call TvxSetRoot to have the
// store read from disk again. Injected write faults, a folder in the file's place and denied paths
// bring about the failures, and the table of damaged files drives a parameterised suite. TearDown
// lifts the denial before the base class ends the test.
class Registry : public tvx::testing::PlatformTest {
protected:
    void TearDown() override {
        TvxRegistryDenyAccess(nullptr, FALSE);
        PlatformTest::TearDown();
    }
    // Failures come back as marker texts, so one string comparison covers both the outcome and the
    // data. A failed open, for whatever reason, reads as "<no key>", and a failed query as "<no
    // value>". A null name reads the key's default value.
    static std::string query_sz(HKEY root, const char *path, const char *name) {
        HKEY k;
        if (RegOpenKeyExA(root, path, 0, KEY_READ, &k) != ERROR_SUCCESS)
            return "<no key>";
        // The zero fill ends the text even if the stored data has no terminator of its own. Data
        // of more than 256 bytes makes the query fail and so reads as "<no value>".
        char buf[256] = {};
        DWORD size = sizeof buf, type = 0;
        LONG err = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE *>(buf), &size);
        RegCloseKey(k);
        return err == ERROR_SUCCESS ? std::string(buf) : "<no value>";
    }
    // Creates the missing keys of the path, then sets the value, and returns the first error. A
    // failed create yields no handle, so the early return has nothing to close.
    static LONG set_sz(HKEY root, const char *path, const char *name, const char *value) {
        HKEY k;
        if (LONG err =
                RegCreateKeyExA(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr))
            return err;
        // The size counts the terminating zero, as REG_SZ data should: "old" is stored as 4 bytes.
        LONG err = RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value),
                                  DWORD(std::strlen(value) + 1));
        RegCloseKey(k);
        return err;
    }
};

TEST_F(Registry, ValuesRoundTripThroughTheStoreIgnoringCase) {
    ASSERT_EQ(
        set_sz(HKEY_LOCAL_MACHINE, "Software\\TAVIX\\MasterComponentList\\X.Y", "CLSID", "{1}"), 0);
    HKEY k;
    ASSERT_EQ(RegCreateKeyA(HKEY_CURRENT_USER, "Software\\Numbers", &k), 0);
    DWORD dword = 0x12345678;
    // The zero in the middle shows up code that treats binary data as text: it would keep one byte
    // of the three.
    BYTE blob[3] = {1, 0, 2};
    // The literal holds five characters and its implicit terminator, which gives the 6 bytes
    // passed below: "a", zero, "bc", zero, and the zero that ends the list.
    const char multi[] = "a\0bc\0";
    EXPECT_EQ(RegSetValueExA(k, "D", 0, REG_DWORD, reinterpret_cast<BYTE *>(&dword), 4), 0);
    EXPECT_EQ(RegSetValueExA(k, "B", 0, REG_BINARY, blob, 3), 0);
    EXPECT_EQ(RegSetValueExA(k, "M", 0, REG_MULTI_SZ, reinterpret_cast<const BYTE *>(multi), 6), 0);
    RegCloseKey(k);

    TvxSetRoot(root().c_str()); // reload from disk
    // Path and value name differ in case from those written, so the match has to ignore case after
    // the reload too.
    EXPECT_EQ(query_sz(HKEY_LOCAL_MACHINE, "software\\tavix\\MASTERCOMPONENTLIST\\x.y", "clsid"),
              "{1}");
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "SOFTWARE\\numbers", 0, KEY_READ, &k), 0);
    // Expected bytes as stored: the DWORD 0x12345678 is little-endian, so 78 comes first. The
    // strings are built with explicit lengths because a plain literal would stop at its first zero
    // byte.
    struct Case {
        const char *name;
        DWORD type;
        std::string bytes;
    } cases[] = {{"d", REG_DWORD, std::string("\x78\x56\x34\x12", 4)},
                 {"b", REG_BINARY, std::string("\1\0\2", 3)},
                 {"m", REG_MULTI_SZ, std::string("a\0bc\0", 6)}};
    for (const auto &c : cases) {
        DWORD type = 0, size = 0;
        // With no data buffer the call reports the size alone, which then sizes the buffer.
        EXPECT_EQ(RegQueryValueExA(k, c.name, nullptr, &type, nullptr, &size), 0);
        EXPECT_EQ(size, c.bytes.size());
        std::string data(size, '\0');
        // One byte too few, for example 3 for the DWORD's 4. It is a separate variable because the
        // call may overwrite it, while size must still hold the full length for the read that
        // follows.
        DWORD small = size - 1;
        EXPECT_EQ(RegQueryValueExA(k, c.name, nullptr, &type, reinterpret_cast<BYTE *>(data.data()),
                                   &small),
                  ERROR_MORE_DATA);
        EXPECT_EQ(RegQueryValueExA(k, c.name, nullptr, &type, reinterpret_cast<BYTE *>(data.data()),
                                   &size),
                  0);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(data, c.bytes) << c.name;
    }
    RegCloseKey(k);
}

TEST_F(Registry, EnumeratesAndDeletesKeys) {
    // Made out of order and in mixed case. Enumeration is expected to sort without regard to case;
    // plain byte order would put "alpha" last. The null value name stores the key's own name as
    // its default value.
    for (const char *name : {"Beta", "alpha", "Gamma"})
        ASSERT_EQ(set_sz(HKEY_CLASSES_ROOT, (std::string("CLSID\\") + name).c_str(), nullptr, name),
                  0);
    HKEY k;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_ALL_ACCESS, &k), 0);
    std::vector<std::string> names;
    char name[64];
    for (DWORD i = 0;; ++i) {
        // Set again on each pass because the call replaces it with the length of the name it
        // returned. After "Beta" it would be 4, too small for "Gamma".
        DWORD size = sizeof name;
        if (RegEnumKeyExA(k, i, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "Beta", "Gamma"}));
    EXPECT_EQ(RegDeleteKeyA(HKEY_CLASSES_ROOT, "CLSID"), ERROR_ACCESS_DENIED) << "has subkeys";
    EXPECT_EQ(RegDeleteKeyA(k, "beta"), 0);
    // The second delete finds nothing, which proves that the first one removed "Beta" although it
    // was asked for as "beta".
    EXPECT_EQ(RegDeleteKeyA(k, "beta"), ERROR_FILE_NOT_FOUND);
    LONG size = sizeof name;
    EXPECT_EQ(RegQueryValueA(HKEY_CLASSES_ROOT, "CLSID\\Gamma", name, &size), 0);
    EXPECT_STREQ(name, "Gamma");
    RegCloseKey(k);
}

TEST_F(Registry, AFailedSaveKeepsTheOldStore) {
    ASSERT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v", "old"), 0);
    std::string before = read_file(TvxRegistryFile());
    // Makes the first registry write from here on fail, so the change below reaches the save and
    // is refused there.
    TvxFaultFailNth(TVX_FAULT_REGISTRY_WRITE, 1, FALSE);
    EXPECT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v", "new"), ERROR_CANTWRITE);
    // The whole file is compared, so a partial write would show even if the old value could still
    // be read.
    EXPECT_EQ(read_file(TvxRegistryFile()), before);
    EXPECT_EQ(query_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v"), "old") << "memory agrees with disk";
    // Armed afresh so that creating a key meets a failed write as well as setting a value does.
    TvxFaultFailNth(TVX_FAULT_REGISTRY_WRITE, 1, FALSE);
    HKEY k;
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\B", &k), ERROR_CANTWRITE);
    // The refused key must be gone from memory too; if the failed create left it there, this open
    // would succeed.
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\B", 0, KEY_READ, &k),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(list_folder(root()).size(), 2u) << "no temporary left beside the store";
}

TEST_F(Registry, AFailedSaveKeepsTheStoreItLastSavedWhenTheFileIsGone) {
    ASSERT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v", "old"), 0);
    // A folder in the store's place: the save's rename fails, and nothing can be read there.
    std::string file = TvxRegistryFile();
    // The file has to go first, since mkdir fails on a name that is taken.
    ASSERT_EQ(::unlink(file.c_str()), 0);
    ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
    EXPECT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v", "new"), ERROR_CANTWRITE);
    // The old value cannot come from disk here, because a folder stands where the file was. It has
    // to come from what the store still holds of its last good save.
    EXPECT_EQ(query_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v"), "old");
    // A second failure, on another key, shows that undoing the first one did not use up the state
    // to go back to.
    EXPECT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\B", "v", "new"), ERROR_CANTWRITE);
    EXPECT_EQ(query_sz(HKEY_LOCAL_MACHINE, "Software\\A", "v"), "old") << "a second failure too";
}

TEST_F(Registry, ReadsStoreFilesAsTheyAreSaved) {
    // A K line names a key by its full path, and the V lines after it belong to that key. A V line
    // holds name, type number and data in hex: "@" is the default value, "%20" a space, 6400 the
    // text "d" with its zero, and 78563412 the DWORD 0x12345678 in little-endian order. The space
    // after "V Empty 3" matters: it leaves an empty data field, whereas the line without it counts
    // as damaged in kDamages.
    write_file(TvxRegistryFile(), "K HKCR\n"
                                  "K HKCU\n"
                                  "K HKCU\\Software\n"
                                  "K HKCU\\Software\\My%20App\n"
                                  "V @ 1 6400\n"
                                  "V Size 4 78563412\n"
                                  "V Empty 3 \n"
                                  "K HKLM\n"
                                  "K HKU\n");
    // The file was written without the registry calls, so the store must be told to read it.
    TvxSetRoot(root().c_str());
    EXPECT_EQ(query_sz(HKEY_CURRENT_USER, "software\\my app", nullptr), "d");
    HKEY k;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\My App", 0, KEY_READ, &k), 0);
    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(k, "size", nullptr, &type, reinterpret_cast<BYTE *>(&value), &size),
              0);
    EXPECT_EQ(type, DWORD(REG_DWORD));
    EXPECT_EQ(value, 0x12345678u);
    // The query before left size at 4, so the 0 checked next can only have been set by this call.
    EXPECT_EQ(RegQueryValueExA(k, "Empty", nullptr, &type, nullptr, &size), 0);
    EXPECT_EQ(size, 0u);
    char name[32];
    DWORD nameSize = sizeof name;
    // Index 0 under the root is its child "Software", not the deeper "My App".
    EXPECT_EQ(
        RegEnumKeyExA(HKEY_CURRENT_USER, 0, name, &nameSize, nullptr, nullptr, nullptr, nullptr),
        0);
    EXPECT_STREQ(name, "Software");
    RegCloseKey(k);
}

TEST_F(Registry, RefusesNamesAndPathsBeyondTheDocumentedLimits) {
    HKEY k;
    // The longest key name accepted and the shortest one refused.
    std::string name255(255, 'n'), name256(256, 'n');
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, name256.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &k, nullptr),
              ERROR_INVALID_PARAMETER);
    // The bad name is the second part of the path, after a valid "Software". The open below finds
    // no "Software", so the whole path must be checked before a key is made.
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, ("Software\\" + name256).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND)
        << "a refused path makes none of its keys";
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, name255.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &k, nullptr),
              0);
    RegCloseKey(k);

    // Builds a path of the given number of one-letter keys, at least one: path_of(3) is "k\k\k".
    auto path_of = [](size_t depth) {
        std::string p = "k";
        for (size_t i = 1; i < depth; ++i)
            p += "\\k";
        return p;
    };
    EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path_of(513).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_INVALID_PARAMETER);
    // This key is itself one level deep. A further 512 levels make 513 and are refused; 511 make
    // exactly 512 and are accepted.
    ASSERT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "k", &k), 0);
    HKEY deep;
    EXPECT_EQ(RegCreateKeyExA(k, path_of(512).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &deep, nullptr),
              ERROR_INVALID_PARAMETER)
        << "the depth counts from the root, not from the open key";
    EXPECT_EQ(RegCreateKeyExA(k, path_of(511).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &deep, nullptr),
              0);
    RegCloseKey(deep);
    RegCloseKey(k);
}

TEST_F(Registry, SavesAndReadsBackATreeAtTheDepthLimit) {
    std::string path = "Deep";
    // "Deep" and 511 further levels make 512 keys, the deepest path the store accepts.
    for (int i = 1; i < 512; ++i)
        path += "\\Level" + std::to_string(i);
    ASSERT_EQ(set_sz(HKEY_CURRENT_USER, path.c_str(), "v", "bottom"), 0);
    TvxSetRoot(root().c_str()); // reload from disk
    EXPECT_EQ(query_sz(HKEY_CURRENT_USER, path.c_str(), "v"), "bottom");
    EXPECT_EQ(set_sz(HKEY_CURRENT_USER, path.c_str(), "w", "again"), 0) << "and saves again";
}

// A store file damaged in one way, and how it is put in the store's place.
struct Damage {
    // Bytes writes the given content as the file. Folder makes a directory under the file's name
    // and ignores the content. Unreadable writes the content, then takes the read permission away.
    enum Kind { Bytes, Folder, Unreadable } kind;
    const char *name;
    std::string bytes;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of the object's bytes.
void PrintTo(const Damage &d, std::ostream *os) {
    *os << d.name;
}

// Makes a K line whose path has that many keys below the root: a depth of 2 gives "K HKCU\k\k".
// The root itself is not counted.
std::string key_path_of_depth(size_t depth) {
    std::string p = "K HKCU";
    for (size_t i = 0; i < depth; ++i)
        p += "\\k";
    return p + "\n";
}

// Content cases break one rule of the format apiece: "414" is half a byte too long, "%4" lacks its
// second digit, and "truncated_line" is a complete record but for its newline. The name of 256
// bytes and the path of 513 keys lie one past the accepted limits. The path of 500000 keys must be
// refused in the same orderly way, which a reader that recurses per level could fail to do by
// running out of stack.
const Damage kDamages[] = {
    {Damage::Bytes, "bad_escape", "K HKCU\\Software%ZZ\n"},
    {Damage::Bytes, "escape_cut_short", "K HKCU\\Software%4\n"},
    {Damage::Bytes, "data_not_hex", "K HKCU\\Software\nV v 3 4G\n"},
    {Damage::Bytes, "data_of_odd_length", "K HKCU\\Software\nV v 3 414\n"},
    {Damage::Bytes, "type_not_a_number", "K HKCU\\Software\nV v x3 41\n"},
    {Damage::Bytes, "truncated_line", "K HKCU\\Software\nV v 3 41"},
    {Damage::Bytes, "missing_field", "K HKCU\\Software\nV v 3\n"},
    {Damage::Bytes, "unknown_record_kind", "K HKCU\\Software\nX v 3 41\n"},
    {Damage::Bytes, "value_before_any_key", "V v 3 41\nK HKCU\n"},
    {Damage::Bytes, "unknown_root", "K HKXY\\Software\n"},
    {Damage::Bytes, "empty_key_name", "K HKCU\\\\Software\n"},
    {Damage::Bytes, "name_of_256_bytes", "K HKCU\\" + std::string(256, 'n') + "\n"},
    {Damage::Bytes, "path_513_keys_deep", key_path_of_depth(513)},
    {Damage::Bytes, "path_500000_keys_deep", key_path_of_depth(500000)},
    {Damage::Folder, "folder_in_its_place", ""},
    {Damage::Unreadable, "no_read_permission", "K HKCU\\Software\n"},
};

class DamagedStore : public Registry, public ::testing::WithParamInterface<Damage> {};

// Puts the damage in place, reloads, runs a table of calls that must fail alike, then checks that
// neither the file nor its folder has changed.
TEST_P(DamagedStore, FailsEveryCallWithBadDbAndKeepsTheFile) {
    const Damage &d = GetParam();
    // Permission bits do not stop root from reading, so the file would not be unreadable and the
    // calls would not fail as expected.
    if (d.kind == Damage::Unreadable && ::geteuid() == 0)
        GTEST_SKIP() << "root reads the file anyway";
    std::string file = TvxRegistryFile();
    if (d.kind == Damage::Folder) {
        ASSERT_EQ(::mkdir(file.c_str(), 0755), 0);
    } else {
        write_file(file, d.bytes);
        if (d.kind == Damage::Unreadable) {
            // Write permission stays on purpose: a store that ignored the failed read could still
            // overwrite the file, and the comparison at the end would show it.
            ASSERT_EQ(::chmod(file.c_str(), 0200), 0);
        }
    }
    TvxSetRoot(root().c_str()); // reload from disk
    // Listed after the damage is in place and before the calls, so a difference later on comes
    // from the calls.
    std::vector<std::string> folder = list_folder(root());

    HKEY k = nullptr;
    DWORD dword = 7, size = sizeof dword, type = 0;
    char name[300];
    LONG length = sizeof name;
    // The lambdas share the locals above by reference and run one after another. A call that
    // replaced the damaged store with an empty one would therefore make the later calls miss
    // ERROR_BADDB.
    struct Call {
        const char *name;
        std::function<LONG()> run;
    } calls[] = {
        {"RegCreateKeyExA",
         [&] {
             return RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\New", 0, nullptr, 0,
                                    KEY_ALL_ACCESS, nullptr, &k, nullptr);
         }},
        {"RegSetValueExA",
         [&] {
             return RegSetValueExA(HKEY_CURRENT_USER, "v", 0, REG_DWORD,
                                   reinterpret_cast<BYTE *>(&dword), 4);
         }},
        {"RegSetValueA",
         [&] { return RegSetValueA(HKEY_CURRENT_USER, "Software", REG_SZ, "x", 1); }},
        {"RegDeleteValueA", [&] { return RegDeleteValueA(HKEY_CURRENT_USER, "v"); }},
        {"RegDeleteKeyA", [&] { return RegDeleteKeyA(HKEY_CURRENT_USER, "Software"); }},
        {"RegOpenKeyExA",
         [&] { return RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &k); }},
        {"RegQueryValueExA",
         [&] {
             return RegQueryValueExA(HKEY_CURRENT_USER, "v", nullptr, &type,
                                     reinterpret_cast<BYTE *>(&dword), &size);
         }},
        {"RegQueryValueA",
         [&] { return RegQueryValueA(HKEY_CURRENT_USER, "Software", name, &length); }},
        {"RegEnumKeyExA",
         [&] {
             DWORD n = sizeof name;
             return RegEnumKeyExA(HKEY_CURRENT_USER, 0, name, &n, nullptr, nullptr, nullptr,
                                  nullptr);
         }},
        {"RegEnumValueA",
         [&] {
             DWORD n = sizeof name;
             return RegEnumValueA(HKEY_CURRENT_USER, 0, name, &n, nullptr, &type, nullptr, nullptr);
         }},
        {"RegQueryInfoKeyA",
         [&] {
             DWORD keys = 0;
             return RegQueryInfoKeyA(HKEY_CURRENT_USER, nullptr, nullptr, nullptr, &keys, nullptr,
                                     nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
         }},
    };
    for (const auto &call : calls)
        EXPECT_EQ(call.run(), ERROR_BADDB) << call.name;
    // Neither the create nor the open may hand out a handle when it fails, and the count below
    // shows that none was left open inside the store.
    EXPECT_EQ(k, nullptr);
    EXPECT_EQ(TvxRegistryOpenKeys(), 0u);

    EXPECT_EQ(list_folder(root()), folder) << "nothing written beside the store";
    if (d.kind == Damage::Folder) {
        // A folder has no bytes to compare, so this case ends by checking that nothing was put
        // into it.
        EXPECT_EQ(list_folder(file), std::vector<std::string>{});
        return;
    }
    if (d.kind == Damage::Unreadable) {
        // Reading is allowed again so that the final comparison can open the file.
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
    EXPECT_EQ(read_file(file), d.bytes) << "byte for byte";
}

// The case names become part of the test names, where GoogleTest accepts letters, digits and
// underscores and requires them to be unique. A new entry in kDamages must keep to that.
INSTANTIATE_TEST_SUITE_P(Stores, DamagedStore, ::testing::ValuesIn(kDamages),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Registry, AccessDenialIsInjectable) {
    // The denial names one key but covers those beneath it: creating "X" under it is refused,
    // while its sibling "Other" can still be written.
    TvxRegistryDenyAccess("HKLM\\Software\\TAVIX", FALSE);
    HKEY k;
    EXPECT_EQ(RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\TAVIX\\X", &k), ERROR_ACCESS_DENIED);
    EXPECT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\Other", "v", "1"), 0);
}

TEST_F(Registry, ChecksTheHandleThePathTheDenialAndTheKeyInEachCallsOrder) {
    // Created before the denial is set, since afterwards the create would be refused.
    ASSERT_EQ(set_sz(HKEY_LOCAL_MACHINE, "Software\\Locked\\Inner", "v", "1"), 0);
    HKEY readOnly;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_QUERY_VALUE, &readOnly), 0);
    // Closed at once to get a stale handle value. The steps below are all expected to fail, so no
    // newly opened handle can take over that value while they run.
    HKEY closed;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_QUERY_VALUE, &closed), 0);
    ASSERT_EQ(RegCloseKey(closed), 0);
    TvxRegistryDenyAccess("HKLM\\Software\\Locked", FALSE);

    HKEY k = nullptr;
    DWORD dword = 7;
    // The expected codes pin down which check comes first. Opening a missing key under the denied
    // path reports it as missing, while creating or deleting one there reports the denial. A null
    // subkey gives ERROR_BADKEY on a live handle but ERROR_INVALID_HANDLE on a closed one, so the
    // handle is checked before the path. A subkey made of separators counts as no subkey.
    struct Step {
        const char *name;
        std::function<LONG()> call;
        LONG expected;
    } steps[] = {
        {"open a missing key under the denied path",
         [&] {
             return RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Locked\\Gone", 0, KEY_ALL_ACCESS,
                                  &k);
         },
         ERROR_FILE_NOT_FOUND},
        {"open a denied key for writing",
         [&] {
             return RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\locked\\inner", 0, KEY_SET_VALUE,
                                  &k);
         },
         ERROR_ACCESS_DENIED},
        {"create a missing key under the denied path",
         [&] { return RegCreateKeyA(HKEY_LOCAL_MACHINE, "Software\\Locked\\New", &k); },
         ERROR_ACCESS_DENIED},
        {"delete a missing key under the denied path",
         [&] { return RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Locked\\Gone"); },
         ERROR_ACCESS_DENIED},
        {"delete through a closed handle", [&] { return RegDeleteKeyA(closed, nullptr); },
         ERROR_INVALID_HANDLE},
        {"delete without a subkey", [&] { return RegDeleteKeyA(readOnly, nullptr); }, ERROR_BADKEY},
        {"delete a subkey of separators only", [&] { return RegDeleteKeyA(readOnly, "\\\\"); },
         ERROR_BADKEY},
        {"set a value through a handle opened for reading",
         [&] {
             return RegSetValueExA(readOnly, "v", 0, REG_DWORD, reinterpret_cast<BYTE *>(&dword),
                                   4);
         },
         ERROR_ACCESS_DENIED},
        {"set a value through a closed handle",
         [&] {
             return RegSetValueExA(closed, "v", 0, REG_DWORD, reinterpret_cast<BYTE *>(&dword), 4);
         },
         ERROR_INVALID_HANDLE},
        {"query a value through a closed handle",
         [&] { return RegQueryValueExA(closed, "v", nullptr, nullptr, nullptr, nullptr); },
         ERROR_INVALID_HANDLE},
    };
    for (const auto &step : steps)
        EXPECT_EQ(step.call(), step.expected) << step.name;
    EXPECT_EQ(k, nullptr) << "no handle from a refused call";

    // The denial above was set with FALSE, which refuses changes but leaves reading open.
    for (REGSAM sam : {REGSAM(KEY_QUERY_VALUE), REGSAM(KEY_READ)}) {
        EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Locked\\Inner", 0, sam, &k), 0)
            << "reading is denied only with all: " << sam;
        RegCloseKey(k);
    }
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Locked\\Inner", 0, 0x10000, &k),
              ERROR_ACCESS_DENIED)
        << "DELETE changes the key";
    RegCloseKey(readOnly);
}

} // namespace
