// The registrar: a script registered and unregistered with NoRemove, ForceRemove, Delete, named
// values of each type, quoted names and replacements; keys others added kept; damaged scripts
// refused before the registry is touched.
#include <string>
#include <vector>

#include "atl/registrar.h"
#include "tests/platform/com/com_test.h"
#include "tvxplat/registry.h"

namespace {

using tvx::testing::ComTest;

class Registrar : public ComTest {
protected:
    // The length is passed along with the text, so a zero inside a script reaches the parser
    // instead of cutting the script short.
    static HRESULT apply(const std::string &script, BOOL registering,
                         const AtlRegistrarReplacement *replacements = nullptr) {
        return AtlRegistrarApply(script.data(), script.size(), replacements, registering);
    }
    // A value as "type:bytes".
    static std::string value(HKEY root, const std::string &path, const char *name) {
        tvx::RegistryKey key;
        if (key.open(root, path))
            return "(no key)";
        DWORD type = 0, size = 0;
        // The first call has no buffer and only asks for type and size, the second one fetches the
        // bytes. The data is returned raw, so a string value keeps its terminating zero, and the
        // expected texts have to add one.
        if (RegQueryValueExA(key.get(), name, nullptr, &type, nullptr, &size))
            return "(no value)";
        std::string data(size, '\0');
        RegQueryValueExA(key.get(), name, nullptr, &type, reinterpret_cast<BYTE *>(data.data()),
                         &size);
        return std::to_string(type) + ":" + data;
    }
    // Covers the keys that the scripts below name, so comparing two dumps shows any change to
    // them, including a key that appeared or vanished.
    static std::string dump() {
        std::string out;
        for (const char *key : {"Tvx.Kept", "Tvx.Forced", "Tvx.Plain", "Tvx.Shared", "Tvx.Gone"})
            out += registry_dump(HKEY_CLASSES_ROOT, key);
        return out + registry_dump(HKEY_LOCAL_MACHINE, "Software");
    }
};

// Inside quotes '' stands for one quote and %% for one percent sign. Numbers may be decimal or
// hexadecimal, and binary data is written as pairs of hex digits in either case. %Module% is
// spelled unlike the MODULE of the replacement list because names are matched without regard to
// case.
const char kScript[] = R"(HKCR
{
	NoRemove Tvx.Kept
	{
		val Note = s 'it''s kept'
		Child = s 'child value'
	}
	ForceRemove Tvx.Forced = s 'forced'
	{
		Inner
		{
			val Count = d 0x10
			val Size = d 300
			val Data = b 0A0bFF
		}
	}
	Tvx.Plain = s '100%% sure'
	{
		'Quoted Name' = s '%Module%'
	}
	Delete Tvx.Gone
}
HKEY_LOCAL_MACHINE
{
	NoRemove Software
	{
		Tvx.Suite = s 'x'
	}
}
)";

// The replacement is read as script text, so its quote is doubled here and stored as a single one.
// A pair of nulls ends the list.
const AtlRegistrarReplacement kModule[] = {{"MODULE", "C:\\Tavix''s\\server.dll"},
                                           {nullptr, nullptr}};

TEST_F(Registrar, RegistersAndUnregistersAScript) {
    // Each key laid out here tests one keyword: Foreign must survive under NoRemove, Stale must go
    // with its subkey when ForceRemove recreates its parent, and Tvx.Gone must be deleted.
    set_class_key("Tvx.Kept\\Foreign", "someone else's");
    set_class_key("Tvx.Forced\\Stale\\Deep", "old");
    set_class_key("Tvx.Gone\\Sub", "to go");
    tvx::RegistryKey software;
    ASSERT_EQ(software.create(HKEY_LOCAL_MACHINE, "Software\\Other"), ERROR_SUCCESS);
    software.reset();

    ASSERT_EQ(apply(kScript, TRUE, kModule), S_OK);
    // The digit in front is the registry type: 1 is REG_SZ, 3 REG_BINARY, 4 REG_DWORD. Numbers are
    // stored low byte first, so 300, which is 0x12C, reads 2C 01 00 00. Those texts are built with
    // a length of 6, two characters and four bytes, because their zeros would end them early.
    const struct {
        HKEY root;
        std::string path;
        const char *name;
        std::string expected;
    } registered[] = {
        {HKEY_CLASSES_ROOT, "Tvx.Kept", "Note", std::string("1:it's kept", 11) + '\0'},
        {HKEY_CLASSES_ROOT, "Tvx.Kept\\Child", nullptr, std::string("1:child value") + '\0'},
        {HKEY_CLASSES_ROOT, "Tvx.Kept\\Foreign", nullptr, std::string("1:someone else's") + '\0'},
        {HKEY_CLASSES_ROOT, "Tvx.Forced", nullptr, std::string("1:forced") + '\0'},
        {HKEY_CLASSES_ROOT, "Tvx.Forced\\Stale", nullptr, "(no key)"},
        {HKEY_CLASSES_ROOT, "Tvx.Forced\\Inner", "Count", std::string("4:\x10\0\0\0", 6)},
        {HKEY_CLASSES_ROOT, "Tvx.Forced\\Inner", "Size", std::string("4:\x2C\x01\0\0", 6)},
        {HKEY_CLASSES_ROOT, "Tvx.Forced\\Inner", "Data", "3:\x0A\x0B\xFF"},
        {HKEY_CLASSES_ROOT, "Tvx.Plain", nullptr, std::string("1:100% sure") + '\0'},
        {HKEY_CLASSES_ROOT, "Tvx.Plain\\Quoted Name", nullptr,
         std::string("1:C:\\Tavix's\\server.dll") + '\0'},
        {HKEY_CLASSES_ROOT, "Tvx.Gone", nullptr, "(no key)"},
        {HKEY_LOCAL_MACHINE, "Software\\Tvx.Suite", nullptr, std::string("1:x") + '\0'},
    };
    for (const auto &r : registered)
        EXPECT_EQ(value(r.root, r.path, r.name), r.expected) << r.path;

    // Unregistering takes out what the script names and does not restore what registering deleted:
    // Stale and Tvx.Gone stay gone.
    ASSERT_EQ(apply(kScript, FALSE, kModule), S_OK);
    EXPECT_EQ(dump(), "Tvx.Kept\n"
                      "Tvx.Kept\\Foreign\n"
                      "   = 1:someone else's" +
                          std::string(1, '\0') +
                          "\n"
                          "Tvx.Forced (missing)\n"
                          "Tvx.Plain (missing)\n"
                          "Tvx.Shared (missing)\n"
                          "Tvx.Gone (missing)\n"
                          "Software\n"
                          "Software\\Other\n")
        << "NoRemove keys stay with what others put there, minus what the script named";
    EXPECT_EQ(apply(kScript, FALSE, kModule), S_OK) << "keys that are gone are passed over";
}

// Without NoRemove a key is removed on unregistering only if no foreign subkey is left in it. The
// script's own subkey Mine goes in either case.
TEST_F(Registrar, AKeyWithOthersSubkeysStaysOnUnregistering) {
    const std::string script = "HKCR { Tvx.Shared = s 'mine' { Mine } }";
    set_class_key("Tvx.Shared\\Theirs", "theirs");
    ASSERT_EQ(apply(script, TRUE), S_OK);
    ASSERT_EQ(apply(script, FALSE), S_OK);
    EXPECT_EQ(class_key("Tvx.Shared\\Mine"), "(missing)");
    EXPECT_EQ(class_key("Tvx.Shared\\Theirs"), "theirs");
    EXPECT_EQ(class_key("Tvx.Shared"), "mine") << "a kept key keeps its values";
    // Starts over without the foreign subkey, so the same script now removes the whole key.
    tvx::delete_registry_tree(HKEY_CLASSES_ROOT, "Tvx.Shared");
    ASSERT_EQ(apply(script, TRUE), S_OK);
    ASSERT_EQ(apply(script, FALSE), S_OK);
    EXPECT_EQ(class_key("Tvx.Shared"), "(missing)") << "alone, it goes";
}

TEST_F(Registrar, RefusesADamagedScriptAndChangesNothing) {
    set_class_key("Tvx.Kept\\Foreign", "someone else's");
    std::string before = dump();
    // The braces are balanced, 40 nested keys and the root's block, so the depth is the one thing
    // wrong with this script.
    std::string deep = "HKCR {";
    for (int i = 0; i < 40; ++i)
        deep += " K" + std::to_string(i) + " {";
    for (int i = 0; i < 40; ++i)
        deep += " }";
    deep += " }";
    // Each script has a single flaw. 4294967296 is 2 to the 32nd, one more than a DWORD holds, and
    // ABC has three hex digits, which leaves half a byte. In the last case the first root is well
    // formed, yet it must not be written: the whole script is checked before the first change.
    const struct {
        const char *why;
        std::string script;
    } cases[] = {
        {"an unterminated quote", "HKCR { Tvx.Gone = s 'open }"},
        {"a missing closing brace", "HKCR { Tvx.Gone { Sub }"},
        {"a closing brace too many", "HKCR { Tvx.Gone } }"},
        {"an unknown root", "HKXX { Tvx.Gone }"},
        {"a root without a block", "HKCR Tvx.Gone"},
        {"an unknown value type", "HKCR { Tvx.Gone = q 'x' }"},
        {"an equals sign without a value", "HKCR { Tvx.Gone = }"},
        {"a number that is none", "HKCR { Tvx.Gone { val N = d 12x } }"},
        {"a number beyond 32 bits", "HKCR { Tvx.Gone { val N = d 4294967296 } }"},
        {"odd hex digits", "HKCR { Tvx.Gone { val B = b ABC } }"},
        {"an unknown replacement", "HKCR { Tvx.Gone = s '%NOSUCH%' }"},
        {"an unpaired percent sign", "HKCR { Tvx.Gone = s '50%' }"},
        {"a name with a backslash", "HKCR { 'Tvx.Gone\\Sub' }"},
        {"an empty name", "HKCR { '' }"},
        {"a named value outside a key", "HKCR { val X = s 'y' }"},
        {"a keyword as a bare name", "HKCR { NoRemove Delete }"},
        {"a flag without a name", "HKCR { ForceRemove }"},
        {"nesting deeper than 32 blocks", deep},
        {"a zero inside the script", std::string("HKCR { Tvx.Gone \0 }", 19)},
        {"a good root, then a damaged one", "HKCR { Tvx.Gone } HKLM { Software = }"},
    };
    // The dump is compared after each script, so a script applied in part is reported under its
    // own case. Unregistering must refuse it too, or a damaged script could delete keys.
    for (const auto &c : cases) {
        EXPECT_EQ(apply(c.script, TRUE, kModule), DISP_E_EXCEPTION) << c.why;
        EXPECT_EQ(apply(c.script, FALSE, kModule), DISP_E_EXCEPTION) << c.why;
        EXPECT_EQ(dump(), before) << c.why;
    }
    // A null script with a length is a wrong argument and gets its own code, apart from the one
    // for damaged text.
    EXPECT_EQ(AtlRegistrarApply(nullptr, 4, nullptr, TRUE), E_INVALIDARG);
    EXPECT_EQ(apply("", TRUE), S_OK) << "an empty script registers nothing";
    // The length of 10 covers the eight characters and two zeros. Zeros are accepted at the end
    // only; the case above with one before the closing brace is refused.
    EXPECT_EQ(apply(std::string("HKCR { }\0\0", 10), TRUE), S_OK) << "trailing zeros are no text";
}

TEST_F(Registrar, ReportsARegistryFailure) {
    TvxRegistryDenyAccess("HKCR\\Tvx.Forced", FALSE);
    // The script itself is sound, so the result carries the registry's own error and not the
    // DISP_E_EXCEPTION of a damaged script.
    EXPECT_EQ(apply(kScript, TRUE, kModule), HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED));
    TvxRegistryDenyAccess(nullptr, FALSE);
}

} // namespace
