// Resource-only modules: files of resources without code that LoadLibraryExA loads as modules,
// whose resources FindResourceA finds, and that malformed or code-bearing files do not pass for.
#include <cstring>
#include <string>
#include <vector>

#include "tvxplat/resource_module.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

using tvx::ResourceModuleEntry;

class ResourceModules : public tvx::testing::PlatformTest {
protected:
    static std::string bytes_of(const std::vector<uint8_t> &v) { return {v.begin(), v.end()}; }
    // Two entries that differ in both type and id: type 204 with id 1, and type 10 with id 7.
    static std::vector<uint8_t> sample() {
        return tvx::write_resource_module(
            {{204, 1, {'a', '.', 't', 't', 'f', 0}}, {10, 7, {1, 2, 3}}});
    }
    static std::string resource_text(HMODULE module, WORD type, WORD id) {
        HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(type));
        if (!found)
            return "<none>";
        const char *data = static_cast<const char *>(LockResource(LoadResource(module, found)));
        return std::string(data, SizeofResource(module, found));
    }
};

TEST_F(ResourceModules, LoadsAsAModuleWhoseResourcesAreFound) {
    write_file("C:\\Temp\\sample.fot", bytes_of(sample()));
    // The name is given in another case than the file was written with, and must still find it.
    HMODULE module =
        LoadLibraryExA("C:\\Temp\\SAMPLE.FOT", nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    EXPECT_GT(reinterpret_cast<UINT_PTR>(module), 32u);
    EXPECT_EQ(resource_text(module, 204, 1), std::string("a.ttf\0", 6));
    EXPECT_EQ(resource_text(module, 10, 7), std::string("\1\2\3", 3));
    // Type and id must match together: both numbers in the next line occur in the file, but not in
    // the same entry.
    EXPECT_EQ(resource_text(module, 204, 2), "<none>");
    EXPECT_EQ(resource_text(module, 10, 1), "<none>");
    EXPECT_EQ(GetProcAddress(module, "DllMain"), nullptr); // nothing in it runs

    // Every load is a module of its own; freeing one leaves the other.
    HMODULE second = LoadLibraryA("C:\\Temp\\sample.fot");
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, module);
    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(resource_text(second, 10, 7), std::string("\1\2\3", 3));
    EXPECT_TRUE(FreeLibrary(second));
    // The handle stopped being a module with the call above, so freeing it again fails.
    EXPECT_FALSE(FreeLibrary(second));
}

TEST_F(ResourceModules, MalformedFilesAreRefused) {
    std::vector<uint8_t> good = sample();
    // Gives a copy of the good file with some bytes overwritten. The copy is never made longer, so
    // the bytes must fit inside it.
    auto with = [&](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> v = good;
        std::copy(bytes.begin(), bytes.end(), v.begin() + long(at));
        return v;
    };
    // The edits rely on the layout: version at byte 8, entry count at 10, then the first entry
    // with its type at 12, data offset at 16 and size at 20, low byte first. A size of 0xFFFFFFFF
    // also catches a bounds check that adds in 32 bits: offset 36 plus that size wraps round to
    // 35, which would look like a valid end.
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"magic only", {good.begin(), good.begin() + 8}},
        {"cut in the entry table", {good.begin(), good.begin() + 20}},
        {"cut in the data", {good.begin(), good.end() - 1}},
        {"version 2", with(8, {2, 0})},
        {"no entries", with(10, {0, 0})},
        {"more entries than written", with(10, {3, 0})},
        {"data offset past the end", with(16, {0xFF, 0xFF, 0, 0})},
        {"data size past the end", with(20, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"type 0", with(12, {0, 0})},
    };
    for (const auto &c : cases) {
        write_file("C:\\Temp\\bad.fot", bytes_of(c.bytes));
        SetLastError(0);
        EXPECT_EQ(LoadLibraryExA("C:\\Temp\\bad.fot", nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE),
                  nullptr)
            << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_FORMAT)) << c.what;
        // The reader must refuse the same bytes directly, without a file or the loader in between.
        EXPECT_FALSE(tvx::read_resource_module(c.bytes)) << c.what;
    }
}

TEST_F(ResourceModules, ImageResourceLoadsRefuseFilesWithCodeOrNoResources) {
    write_file("C:\\Temp\\plain.ttf", "\0\1\0\0 not a resource module");
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExA("C:\\Temp\\plain.ttf", nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE),
              nullptr);
    // A file not taken for a resource module gives another error than a damaged one, which reports
    // ERROR_BAD_FORMAT.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_EXE_FORMAT));
    SetLastError(0);
    // A module with code is refused under this flag even when named without a path.
    EXPECT_EQ(LoadLibraryExA("kernel32", nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_EXE_FORMAT));
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExA("C:\\Temp\\missing.fot", nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE),
              nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
}

} // namespace
