// The matching cascade on an engine with a small list of available fonts: which step maps each
// missing font, and what the result records of it.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fontbay/panose/font_list.h"
#include "fontbay/panose/map_fonts.h"
#include "fontbay/panose/text_field.h"
#include "tests/fontbay/panose/panose_test_support.h"
#include "tvxplat/i18n_testing.h"
#include "tvxplat/memory.h"

namespace {

// GDI charset numbers. No available font has kCyrillic, so a missing font in that charset cannot
// be matched within it.
constexpr uint8_t kAnsi = 0, kDefault = 1, kGreek = 161, kCyrillic = 204, kEastEurope = 238;

constexpr PanoseNumber kSans = {2, 11, 6, 4, 2, 2, 2, 2, 2, 4};
constexpr PanoseNumber kSansLight = {2, 11, 5, 4, 2, 2, 2, 2, 2, 4}; // weight one step down
constexpr PanoseNumber kSerif = {2, 2, 6, 3, 5, 4, 5, 2, 3, 4};
// Differs from kSerif in the last digit alone, 3 for 4, which makes a distance of 1. kMonoNear
// stands in the same relation to kMono.
constexpr PanoseNumber kSerifNear = {2, 2, 6, 3, 5, 4, 5, 2, 3, 3};
constexpr PanoseNumber kMono = {2, 7, 3, 9, 2, 2, 5, 2, 4, 4};
constexpr PanoseNumber kMonoNear = {2, 7, 3, 9, 2, 2, 5, 2, 4, 3};
constexpr PanoseNumber kScript = {3, 2, 7, 2, 4, 4, 5, 8, 5, 4};
constexpr PanoseNumber kDecorative = {4, 2, 5, 5, 2, 2, 2, 2, 2, 2};

// Serves both lists. On an available font the index comes back as the result's fontWord; on a
// missing font it comes back as the result's index.
struct Font {
    const char *name;
    const char *secondName;
    uint8_t charset;
    PanoseNumber number;
    int32_t index;
};

// The available fonts, in list order.
constexpr Font kAvailable[] = {
    {"Alpha-Normal", "Alpha", kAnsi, kSans, 0x00050001},
    {"Alpha-Normal", "Alpha", kEastEurope, kSans, 0x00050002},
    {"Beta-Bold", "Beta", kAnsi, kSerif, 0x00080003},
    {"Greek Mono", "GM", kGreek, kMono, 0x00050004},
    {"Prefs Face", "PF", kGreek, kScript, 0x00050005},
    {"Sub Face", "SF", kAnsi, kDecorative, 0x00050006},
    {"AmericanTypewriter", "", kAnsi, kSerif, 0x00050007},
};

constexpr char kPrefsFace[] = "Prefs Face";
// Deliberately unlike kScript, the number "Prefs Face" has in the available list, so a result
// shows which of the two it was given.
const PanoseNumber kPrefsNumber = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3};

struct Exception {
    const char *missing;
    const char *substitute;
    const char *substituteSecond;
    uint8_t kind;
};

// Only the kPanoseExceptionSubstitute rows use their substitute name to pick a font. "Nowhere" is
// not in kAvailable, which forces the cascade onward. The texts in the last two rows never reach a
// result: those report "Prefs Face" or "MS Sans Serif".
constexpr Exception kExceptions[] = {
    {"Exc Sub", "Sub Face", "SF", kPanoseExceptionSubstitute},
    {"Exc Nowhere", "Nowhere", "", kPanoseExceptionSubstitute},
    {"Exc Prefs", "AvantGarde Bk BT-Normal (PANOSE default)", "", kPanoseExceptionPrefsDefault},
    {"Exc FM", "MS Sans Serif (Tavix default)", "", kPanoseExceptionFMDefault},
};

// A copy of one result record that stays valid after the list is unlocked or freed.
struct Result {
    std::string name, secondName;
    uint8_t charset;
    PanoseNumber number;
    int32_t index, flags, fontWord;
    int16_t distance, status;
};

// Opens an engine with the seven available fonts, a preferences' default and four exceptions.
// Tests fill the missing list themselves, either through map() or directly with add().
class MapFonts : public panose_test::PanoseEngineTest {
protected:
    void SetUp() override {
        PanoseEngineTest::SetUp();
        TvxI18nSetCurrentCharset(kCyrillic); // the system's charset, told apart from the rest
        open();
        for (const auto &f : kAvailable)
            add(available_, f);
        with_engine([](PanoseEngine &e, PanoseSettings &s) {
            PanoseCopyField(s.preferences.defaultName, kPrefsFace);
            std::memcpy(s.preferences.defaultNumber, kPrefsNumber.data(), 10);
            for (const auto &x : kExceptions) {
                PanoseException rec{};
                PanoseCopyField(rec.missingName, x.missing);
                PanoseCopyField(rec.substituteName, x.substitute);
                PanoseCopyField(rec.substituteSecondName, x.substituteSecond);
                rec.kind = x.kind;
                // The settings keep exceptions as encoded elements of a fixed size, so each record
                // is encoded before it is appended.
                uint8_t element[kPanoseExceptionSize];
                PanoseEncodeException(rec, element);
                ASSERT_EQ(s.exceptions.append(element), PanoseError::None);
            }
            // The rows that end at the font manager's default expect this name, so a different one
            // should stop the test here.
            ASSERT_STREQ(e.fmDefaultName, "MS Sans Serif");
        });
    }
    void TearDown() override {
        // Freeing a list takes the engine, so this happens before the base TearDown. Handles that
        // a test never filled are still null and are skipped.
        for (HGLOBAL list : {available_, missing_, results_})
            if (list)
                PanoseListFree(engine_, list);
        TvxI18nSetCurrentCharset(0xFFFF);
        PanoseEngineTest::TearDown();
    }
    void add(HGLOBAL &list, const Font &f) {
        // The arguments are tag and value pairs closed by kPanoseTagEnd: strings go in directly,
        // the other values by address. The list goes in by address too, since a null handle is
        // filled with a new list on the first add. A failed assertion leaves only this helper, not
        // the calling test.
        ASSERT_EQ(PanoseListAddFont(engine_, &list, kPanoseTagName, f.name, kPanoseTagSecondName,
                                    f.secondName, kPanoseTagCharset, &f.charset, kPanoseTagNumber,
                                    f.number.data(), kPanoseTagIndex, &f.index, kPanoseTagEnd),
                  kPanoseSuccess)
            << f.name;
    }
    // Replaces the tolerance and the name of the default font only; the number stored with the
    // preferences stays kPrefsNumber, even when the name is one nobody has.
    void set_preferences(int tolerance, const char *defaultFont) {
        with_engine([&](PanoseEngine &, PanoseSettings &s) {
            s.set_tolerance(tolerance);
            PanoseCopyField(s.preferences.defaultName, defaultFont);
        });
    }
    // Maps the missing fonts; the results, empty when the call gave no list.
    std::vector<Result> map(const std::vector<Font> &missing,
                            int spelling = kPanoseSpellMacintoshToWindows) {
        // Drops the lists of the previous pass, so a test can map repeatedly. The exchange nulls
        // each handle, which keeps TearDown from freeing it a second time.
        for (HGLOBAL *list : {&missing_, &results_})
            if (*list)
                PanoseListFree(engine_, std::exchange(*list, nullptr));
        for (const auto &f : missing)
            add(missing_, f);
        // Any value other than 0 would do: it proves that the call itself writes the flag.
        int cancelled = 7;
        // The cascade alone: the results dialog has tests of its own.
        results_ = PanoseMapFonts(engine_, available_, missing_, nullptr, spelling,
                                  kPanoseResultsNever, 0, &cancelled);
        EXPECT_EQ(cancelled, 0);
        return read(results_);
    }
    // Copies every record out while the list is locked. A null list does not lock and gives an
    // empty vector, which is how callers see a pass without results.
    static std::vector<Result> read(HGLOBAL list) {
        std::vector<Result> out;
        PanoseLockedFontList locked(list, true);
        if (!locked)
            return out;
        for (uint16_t i = 0; i < locked.array().index_bound(); ++i) {
            // The reference is valid only while the lock is held. std::to_array turns the record's
            // plain digit array into one that compares with a PanoseNumber.
            const PanoseFontRecord &r = *locked.record(i);
            out.push_back({r.name, r.secondName, r.charset, std::to_array(r.panose), r.index,
                           r.flags, r.fontWord, r.distance, r.status});
        }
        return out;
    }
    // Reads the name back from the missing list, not from the results, because the spelling rules
    // rewrite that list in place.
    std::string missing_name(uint16_t i) {
        char name[64] = "";
        PanoseListGetFont(engine_, missing_, i, kPanoseTagName, name, kPanoseTagEnd);
        return name;
    }

    HGLOBAL available_ = nullptr, missing_ = nullptr, results_ = nullptr;
};

// Distance under a chosen threshold, kPanoseNoMatch when it is exceeded. Init comes first because
// it prepares the whole context; the threshold is then set on top.
uint16_t distance(const PanoseNumber &a, const PanoseNumber &b, uint16_t threshold) {
    PanoseMatchContext context;
    PanoseMatchInit(&context, sizeof context);
    PanoseSetThreshold(&context, threshold);
    return PanoseDistance(&context, a.data(), 10, b.data(), 10, b[0]);
}

// Guards the table below: if the penalties change, this test fails and shows that the constants,
// not the cascade, need a look.
TEST(MapFontsFixture, TheNumbersAreAsNearAsTheCasesSay) {
    EXPECT_EQ(distance(kSansLight, kSans, 60), 8) << "one weight step: 1 x 8";
    EXPECT_EQ(distance(kSerifNear, kSerif, 60), 1);
    EXPECT_EQ(distance(kMonoNear, kMono, 60), 1);
    // Uses 30, the tolerance of most rows in the cascade test, so there a sans can never be mapped
    // to a mono or a serif by number.
    EXPECT_EQ(distance(kSans, kMono, 30), kPanoseNoMatch) << "a sans is no mono";
    EXPECT_EQ(distance(kSans, kSerif, 30), kPanoseNoMatch);
    EXPECT_EQ(distance(kPanoseUnknown, kSans, 60), kPanoseNoMatch);
}

// One missing font per row, on its own mapping pass.
TEST_F(MapFonts, EachMissingFontTakesTheFirstStepThatApplies) {
    const auto avail = [](size_t i) { return kAvailable[i]; };
    // Looked up instead of written out, so the expectation follows whatever number the database
    // gives for the font manager's default.
    const PanoseNumber fmNumber = [] {
        PanoseNumber n;
        PanoseLookupByName("MS Sans Serif", n.data());
        return n;
    }();
    // Found means an available record was used as it is, Prefs the preferences' default, and FM
    // the font manager's default, which has no available record.
    enum class Is { Found, Prefs, FM };
    constexpr const char *kNone = "Not Installed"; // a preferences' default nobody has
    const struct Case {
        const char *step;
        Font missing;
        int tolerance;
        const char *prefsFont;
        // Expected: the available record used (-1: none), how, the status and the distance,
        // the second name and charset when they are not the record's own.
        int record;
        Is is;
        int16_t status;
        // Stays 0 for every step except the nearest match by number, even if the chosen font's
        // number is far from the missing one's.
        int16_t distance = 0;
        // Null means the record's own second name, while "" demands an empty one. The empty form
        // appears where a step takes a font regardless of its second name: any font of the
        // charset, or the preferences' default outside its own charset.
        const char *secondName = nullptr;
        // No row sets this, so each result is expected to carry the charset of the record used. A
        // kAnsi font mapped to "Prefs Face" therefore comes back as kGreek.
        int charset = -1;
    } cases[] = {
        // clang-format off
        {"a spelling, then exact", {"American Typewriter", "", kAnsi, kSerif, 1},
         30, kPrefsFace, 6, Is::Found, kPanoseStatusFound},
        {"exact", {"Alpha-Normal", "Alpha", kEastEurope, kSans, 2},
         30, kPrefsFace, 1, Is::Found, kPanoseStatusFound},
        {"exact in DEFAULT_CHARSET", {"Beta-Bold", "Beta", kDefault, kSans, 3},
         30, kPrefsFace, 2, Is::Found, kPanoseStatusFound},
        {"another charset is not exact: the preferences' default in the charset",
         {"Alpha-Normal", "Alpha", kGreek, kSans, 4},
         30, kPrefsFace, 4, Is::Prefs, kPanoseStatusPrefsDefault, 0, "PF"},
        {"another second name is not exact", {"Alpha-Normal", "Other", kAnsi, kSansLight, 5},
         30, kPrefsFace, 0, Is::Found, kPanoseStatusNearest, 8},
        {"exception of kind 2", {"Exc Sub", "", kAnsi, kSans, 6},
         30, kPrefsFace, 5, Is::Found, kPanoseStatusFound},
        {"exception of kind 2 without its substitute: PANOSE, the later of two as near",
         {"Exc Nowhere", "", kAnsi, kSerifNear, 7},
         30, kPrefsFace, 6, Is::Found, kPanoseStatusNearest, 1},
        {"exception of kind 0: the preferences' default in any charset",
         {"Exc Prefs", "", kAnsi, kSans, 8},
         30, kPrefsFace, 4, Is::Prefs, kPanoseStatusPrefsDefault, 0, ""},
        {"exception of kind 0 in the default's charset", {"Exc Prefs", "", kGreek, kMono, 9},
         30, kPrefsFace, 4, Is::Prefs, kPanoseStatusPrefsDefault, 0, "PF"},
        {"exception of kind 0 without the default", {"Exc Prefs", "", kAnsi, kSans, 10},
         30, kNone, -1, Is::FM, kPanoseStatusFound},
        {"exception of kind 1", {"Exc FM", "", kAnsi, kSans, 11},
         30, kPrefsFace, -1, Is::FM, kPanoseStatusFound},
        {"PANOSE within the tolerance", {"Lighter", "", kAnsi, kSansLight, 12},
         30, kPrefsFace, 0, Is::Found, kPanoseStatusNearest, 8},
        {"PANOSE in the charset only", {"Lighter", "", kEastEurope, kSansLight, 13},
         30, kPrefsFace, 1, Is::Found, kPanoseStatusNearest, 8},
        {"PANOSE beyond the tolerance: any font of the charset",
         {"Lighter", "", kAnsi, kSansLight, 14},
         7, kPrefsFace, 0, Is::Found, kPanoseStatusFound, 0, ""},
        {"PANOSE at tolerance 0 takes the same number", {"Same", "", kAnsi, kSerif, 15},
         0, kPrefsFace, 2, Is::Found, kPanoseStatusNearest, 0},
        {"PANOSE at tolerance 0, one step off", {"Near", "", kAnsi, kSerifNear, 16},
         0, kPrefsFace, 0, Is::Found, kPanoseStatusFound, 0, ""},
        {"PANOSE in DEFAULT_CHARSET takes any charset", {"Mono", "", kDefault, kMonoNear, 17},
         30, kPrefsFace, 3, Is::Found, kPanoseStatusNearest, 1},
        {"an unknown number in DEFAULT_CHARSET: the preferences' default",
         {"Unknown", "", kDefault, kPanoseUnknown, 18},
         30, kPrefsFace, 4, Is::Prefs, kPanoseStatusPrefsDefault, 0, "PF"},
        {"an unknown number in DEFAULT_CHARSET without the default: any font",
         {"Unknown", "", kDefault, kPanoseUnknown, 19},
         30, kNone, 0, Is::Found, kPanoseStatusFound, 0, ""},
        {"an unknown number: any font of the charset", {"Unknown", "", kAnsi, kPanoseUnknown, 20},
         30, kPrefsFace, 0, Is::Found, kPanoseStatusFound, 0, ""},
        {"no font of the charset: the preferences' default in any charset",
         {"Unknown", "", kCyrillic, kPanoseUnknown, 21},
         30, kPrefsFace, 4, Is::Prefs, kPanoseStatusPrefsDefault, 0, ""},
        {"nothing else: the font manager's default", {"Unknown", "", kCyrillic, kPanoseUnknown, 22},
         30, kNone, -1, Is::FM, kPanoseStatusFound},
        // clang-format on
    };
    // Two rows show the tolerance at work. kSansLight is 8 away from kSans: at 30 it maps to
    // record 0 as nearest with distance 8, while at 7 it falls through to any font of the charset,
    // again record 0, but as found with distance 0. Records 2 and 6 share kSerif: kSerifNear, 1
    // away from both, takes the later one, whereas kSerif itself at tolerance 0 takes the earlier.
    for (const auto &c : cases) {
        set_preferences(c.tolerance, c.prefsFont);
        const auto results = map({c.missing});
        // Fatal, because the next line reads the first result.
        ASSERT_EQ(results.size(), 1u) << c.step;
        const Result &r = results[0];
        EXPECT_EQ(r.index, c.missing.index) << c.step << ": the session entry";
        EXPECT_EQ(r.status, c.status) << c.step;
        EXPECT_EQ(r.distance, c.distance) << c.step;
        if (c.is == Is::FM) {
            EXPECT_EQ(r.name, "MS Sans Serif") << c.step;
            EXPECT_EQ(r.secondName, "") << c.step;
            // Not the missing font's charset: "Exc FM" asks for kAnsi and still gets the value
            // SetUp gave the system.
            EXPECT_EQ(r.charset, kCyrillic) << c.step << ": the system's charset";
            EXPECT_EQ(r.number, fmNumber) << c.step;
            // No available font stands behind this result, so there is no index to report.
            EXPECT_EQ(r.fontWord, -1) << c.step;
            EXPECT_EQ(r.flags, kPanoseResultPermanent | kPanoseResultFMDefault) << c.step;
            // Needed before the lookup below: these rows have record -1, which as a size_t would
            // index far outside kAvailable.
            continue;
        }
        const Font a = avail(size_t(c.record));
        EXPECT_EQ(r.fontWord, a.index) << c.step;
        EXPECT_EQ(r.secondName, c.secondName ? c.secondName : a.secondName) << c.step;
        EXPECT_EQ(r.charset, c.charset >= 0 ? c.charset : a.charset) << c.step;
        if (c.is == Is::Prefs) {
            // The name and number come from the preferences, but fontWord, charset and any second
            // name come from the available record of that name.
            EXPECT_EQ(r.name, kPrefsFace) << c.step;
            EXPECT_EQ(r.number, kPrefsNumber) << c.step << ": the number kept with the preferences";
            EXPECT_EQ(r.flags, kPanoseResultPermanent | kPanoseResultPrefsDefault) << c.step;
        } else {
            EXPECT_EQ(r.name, a.name) << c.step;
            EXPECT_EQ(r.number, a.number) << c.step;
            EXPECT_EQ(r.flags, kPanoseResultPermanent) << c.step;
        }
    }
}

// The indices descend and every font ends at a different step (any font, exact, exception,
// nearest), so ordering the results by index or by step would break the expected sequence.
TEST_F(MapFonts, ResultsFollowTheMissingListsOrder) {
    const std::vector<Font> missing = {
        {"Unknown", "", kAnsi, kPanoseUnknown, 40},
        {"Beta-Bold", "Beta", kAnsi, kSerif, 30},
        {"Exc FM", "", kAnsi, kSans, 20},
        {"Lighter", "", kAnsi, kSansLight, 10},
    };
    const auto results = map(missing);
    ASSERT_EQ(results.size(), 4u);
    std::vector<int32_t> indices;
    std::vector<int16_t> statuses;
    for (const auto &r : results) {
        indices.push_back(r.index);
        statuses.push_back(r.status);
    }
    EXPECT_EQ(indices, (std::vector<int32_t>{40, 30, 20, 10}));
    // 1 is a font found, 2 a nearest match by number; only "Lighter" is mapped by its number.
    EXPECT_EQ(statuses, (std::vector<int16_t>{1, 1, 1, 2}));
    EXPECT_EQ(results[2].fontWord, -1);
}

// A rule applies only to an exact, case-sensitive name and only in the direction of the mode, so
// "times roman" and names already in the target spelling stay as they are. Modes other than the
// two named ones, here 2 and -1, rename nothing.
TEST_F(MapFonts, SpellingsRenameTheMissingFontsInPlace) {
    const struct Case {
        int mode;
        const char *missing;
        const char *renamed;
    } cases[] = {
        {kPanoseSpellMacintoshToWindows, "Times Roman", "TimesRoman"},
        {kPanoseSpellMacintoshToWindows, "TimesRoman", "TimesRoman"},
        {kPanoseSpellMacintoshToWindows, "times roman", "times roman"},
        {kPanoseSpellWindowsToMacintosh, "ZapfDingbats", "Zapf Dingbats"},
        {kPanoseSpellWindowsToMacintosh, "Zapf Dingbats", "Zapf Dingbats"},
        {2, "Times Roman", "Times Roman"},
        {-1, "Times Roman", "Times Roman"},
    };
    for (const auto &c : cases) {
        // The mapping result is of no interest here; the pass is run for its effect on the missing
        // list.
        map({{c.missing, "", kAnsi, kPanoseUnknown, 1}}, c.mode);
        EXPECT_EQ(missing_name(0), c.renamed) << c.mode << " " << c.missing;
    }
}

// Both rules start from "Gamma" but lead to different available fonts. With the first rule, the
// renamed font matches "AmericanTypewriter" exactly, its second name being empty as well. If no
// rule applied, any font of the charset would be taken, "Alpha-Normal", also with status found, so
// it is the name that decides.
TEST_F(MapFonts, TheFirstSpellingRuleWins) {
    with_engine([](PanoseEngine &, PanoseSettings &s) {
        PanoseSpelling first{}, second{};
        PanoseCopyField(first.macintoshName, "Gamma");
        PanoseCopyField(first.windowsName, "AmericanTypewriter");
        PanoseCopyField(second.macintoshName, "Gamma");
        PanoseCopyField(second.windowsName, "Beta-Bold");
        for (const auto &rule : {first, second}) {
            uint8_t element[kPanoseSpellingSize];
            PanoseEncodeSpelling(rule, element);
            ASSERT_EQ(s.spellings.append(element), PanoseError::None);
        }
    });
    const auto results = map({{"Gamma", "", kAnsi, kPanoseUnknown, 1}});
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].name, "AmericanTypewriter");
    EXPECT_EQ(results[0].status, kPanoseStatusFound);
}

TEST_F(MapFonts, MissingOrEmptyInputsGiveNoResults) {
    HGLOBAL empty = PanoseNewFontList(1);
    add(missing_, {"Unknown", "", kAnsi, kPanoseUnknown, 1});
    const struct Case {
        const char *name;
        // Every row spoils one argument and leaves the other two valid. The last row passes a live
        // handle of the wrong kind, which must be refused just like a null one.
        HGLOBAL engine, available, missing;
    } cases[] = {
        {"no engine", nullptr, available_, missing_},
        {"no available list", engine_, nullptr, missing_},
        {"no missing list", engine_, available_, nullptr},
        {"an empty available list", engine_, empty, missing_},
        {"an empty missing list", engine_, available_, empty},
        {"a list for an engine", available_, available_, missing_},
    };
    for (const auto &c : cases) {
        int cancelled = 5;
        EXPECT_EQ(PanoseMapFonts(c.engine, c.available, c.missing, nullptr, 1, 2, 0, &cancelled),
                  nullptr)
            << c.name;
        // The flag is cleared even when the call refuses its input, so a caller never reads a
        // stale value.
        EXPECT_EQ(cancelled, 0) << c.name;
    }
    // Also shows that the three good arguments do give a list, so each null above is due to the
    // spoiled one. Kept in results_ so that TearDown frees it.
    results_ = PanoseMapFonts(engine_, available_, missing_, nullptr, 1, 2, 0, nullptr);
    EXPECT_NE(results_, nullptr) << "the cancelled flag may be left out";
    PanoseListFree(engine_, empty);
}

// A pass that cannot store a result gives none, and leaves no block or lock behind.
TEST_F(MapFonts, APassThatRunsOutOfMemoryGivesNothingAndLeavesNothing) {
    // Nine fonts that differ only in index, all mapped by number, give the pass several results to
    // store and so more places to fail.
    std::vector<Font> missing;
    for (int32_t i = 0; i < 9; ++i)
        missing.push_back({"Lighter", "", kAnsi, kSansLight, i});
    for (const auto &f : missing)
        add(missing_, f);
    // Taken once both input lists exist, so that any later difference comes from a mapping pass.
    const size_t live = TvxGlobalLiveBlocks();
    for (int kind : {TVX_FAULT_GLOBAL_ALLOC, TVX_FAULT_GLOBAL_LOCK}) {
        const int before = TvxFaultCount(kind);
        // A pass without faults, run only to count how many calls of this kind it makes; that
        // count sets how many failure points the loop visits. Its result is freed at once to
        // return to the baseline.
        HGLOBAL good = PanoseMapFonts(engine_, available_, missing_, nullptr, 1, 2, 0, nullptr);
        const int calls = TvxFaultCount(kind) - before;
        ASSERT_NE(good, nullptr);
        PanoseListFree(engine_, good);
        ASSERT_GE(calls, 2) << kind;
        int failed = 0;
        // Fails the first call, then the second, and so on up to the last, one in each pass. With
        // 5 calls counted, 5 passes run, each broken at a different place.
        for (int n = 1; n <= calls; ++n) {
            const std::string step = std::to_string(kind) + "/" + std::to_string(n);
            TvxFaultFailNth(kind, n, FALSE);
            HGLOBAL results =
                PanoseMapFonts(engine_, available_, missing_, nullptr, 1, 2, 0, nullptr);
            // Disarmed before anything else runs, since read() and the list lock below make calls
            // of the same kinds and could hit a fault that had not fired yet.
            TvxFaultFailNth(kind, 0, FALSE);
            // A pass may survive a failed call, but then it must deliver all nine results; a
            // shortened list counts as an error.
            if (results) {
                EXPECT_EQ(read(results).size(), 9u) << step;
                PanoseListFree(engine_, results);
            } else {
                ++failed;
            }
            // Checked after the results are freed, so the same baseline holds for a pass that
            // failed and one that survived.
            EXPECT_EQ(TvxGlobalLiveBlocks(), live) << step;
            EXPECT_EQ(TvxGlobalLockCount(engine_), 0u) << step;
            // The wrapper gives access to the list's block handles, and the first block must have
            // no lock left on it. It goes out of scope with each round, so its own hold on the
            // list ends before the next pass.
            PanoseLockedFontList list(available_);
            EXPECT_EQ(TvxGlobalLockCount(list.array().blocks[0]), 0u) << step;
        }
        // At least one fault must have made the pass fail; otherwise the leak checks would only
        // ever have seen successful passes.
        EXPECT_GT(failed, 0) << kind;
    }
}

} // namespace
