// The ini profiler: the writability probe, the section list and the reads and writes that need
// an open file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdflane/ini_profiler.h"
#include "tvxplat/testing.h"

namespace {

class IniProfiler : public tvx::testing::PlatformTest {
protected:
    static constexpr const char *kFile = "C:\\test.ini";

    static std::vector<std::string> names(const CStringList &list) {
        std::vector<std::string> out;
        for (POSITION at = list.GetHeadPosition(); at;)
            out.emplace_back(LPCSTR(list.GetNext(at)));
        return out;
    }
};

TEST_F(IniProfiler, OpenProbesTheFileAndLeavesItsContentAsItWas) {
    write_file(kFile, "[A]\r\nk=v\r\n");
    WPDFINIProfiler profiler;
    EXPECT_STREQ(profiler.GetRuntimeClass()->m_lpszClassName, "WPDFINIProfiler");
    ASSERT_EQ(profiler.Open(kFile), 1);
    EXPECT_EQ(profiler.open, 1);
    EXPECT_STREQ(profiler.path, kFile);
    EXPECT_EQ(read_file(kFile), "[A]\r\nk=v\r\n");
}

TEST_F(IniProfiler, AFailedProbeLeavesTheProfilerAsItWas) {
    WPDFINIProfiler profiler;
    EXPECT_EQ(profiler.Open(nullptr), 0);
    EXPECT_EQ(profiler.Open(""), 0);
    EXPECT_EQ(profiler.open, 0);
    ASSERT_EQ(profiler.Open(kFile), 1);

    TvxFaultFailWritesTo(native("C:\\Locked").c_str());
    EXPECT_EQ(profiler.Open("C:\\Locked\\other.ini"), 0);
    EXPECT_EQ(profiler.open, 1);
    EXPECT_STREQ(profiler.path, kFile);
    EXPECT_FALSE(file_exists("C:\\Locked\\other.ini"));
}

TEST_F(IniProfiler, NothingIsReadOrWrittenBeforeOpen) {
    write_file(kFile, "[A]\r\nk=7\r\n");
    WPDFINIProfiler profiler;
    profiler.path = kFile; // even with a path, a closed profiler does not touch it
    int value = -1;
    char text[16] = "x";
    CStringList list;
    EXPECT_EQ(profiler.ReadInt("A", "k", 3, &value), 0);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(profiler.ReadString("A", "k", "d", text, sizeof text, nullptr), 0);
    EXPECT_STREQ(text, "x");
    EXPECT_EQ(profiler.EnumSections(nullptr, 0, list), 0);
    EXPECT_EQ(profiler.WriteInt("A", "k", 1), 0);
    EXPECT_EQ(profiler.WriteDouble("A", "k", 1.0), 0);
    EXPECT_EQ(profiler.WriteString("A", "k", "1"), 0);
    EXPECT_EQ(read_file(kFile), "[A]\r\nk=7\r\n");
}

TEST_F(IniProfiler, ReadsAndWritesValues) {
    WPDFINIProfiler profiler;
    ASSERT_EQ(profiler.Open(kFile), 1);
    EXPECT_EQ(profiler.WriteInt("S", "Int", -42), 1);
    EXPECT_EQ(profiler.WriteDouble("S", "Real", 400.0), 1);
    EXPECT_EQ(profiler.WriteString("S", "Text", "hello"), 1);
    EXPECT_EQ(read_file(kFile), "[S]\r\nInt=-42\r\nReal=400.\r\nText=hello\r\n");

    int value = 0, length = -1;
    char text[4];
    EXPECT_EQ(profiler.ReadInt("S", "Int", 3, &value), 1);
    EXPECT_EQ(value, -42);
    EXPECT_EQ(profiler.ReadInt("S", "Missing", 3, &value), 1);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(profiler.ReadString("S", "Text", "d", text, sizeof text, &length), 1);
    EXPECT_STREQ(text, "hel"); // cut to the buffer
    EXPECT_EQ(length, 3);
    EXPECT_EQ(profiler.ReadString("S", "Missing", nullptr, text, sizeof text, &length), 1);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(length, 0);
}

TEST_F(IniProfiler, EnumeratesSectionsByPrefixIgnoringCase) {
    write_file(kFile, "[StyleA]\r\n[Config]\r\n[STYLEb]\r\n[Styl]\r\n[style]\r\n");
    WPDFINIProfiler profiler;
    ASSERT_EQ(profiler.Open(kFile), 1);
    struct Case {
        const char *prefix;
        int keepPrefix;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {nullptr, 0, {"StyleA", "Config", "STYLEb", "Styl", "style"}},
        {"Style", 0, {"A", "b", ""}},
        {"Style", 1, {"StyleA", "STYLEb", "style"}},
        {"config", 0, {""}},
        {"Other", 0, {}},
    };
    for (const Case &c : cases) {
        CStringList list;
        EXPECT_EQ(profiler.EnumSections(c.prefix, c.keepPrefix, list), 1);
        EXPECT_EQ(names(list), c.names) << (c.prefix ? c.prefix : "(none)") << " " << c.keepPrefix;
    }
}

TEST_F(IniProfiler, EnumeratesEverySectionOfAListPastTheFirstBuffer) {
    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 1200; ++i) { // about 30000 bytes of section names
        std::string name = "Style" + std::to_string(i) + "_padding_padding";
        text += "[" + name + "]\r\n";
        expected.push_back(name.substr(5));
    }
    write_file(kFile, text);
    WPDFINIProfiler profiler;
    ASSERT_EQ(profiler.Open(kFile), 1);
    CStringList list;
    EXPECT_EQ(profiler.EnumSections("Style", 0, list), 1);
    EXPECT_EQ(names(list), expected);
}

} // namespace
