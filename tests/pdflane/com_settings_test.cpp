// The settings interface: every pair through its slot, the checked setters, the job ticket,
// the embedded file names, the named-style load and the copy between two objects.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "pdflane/bstr_array.h"
#include "pdflane/com_settings.h"
#include "settings_fixture.h"
#include "tvxplat/com_testing.h"

namespace {

using pdflane_test::kCurrentStyle;
using S = IPDFSettings;

// A job-ticket object on the stack that counts its references.
class CountingTicket : public IUnknown {
public:
    // With false the object is still a proper IUnknown but refuses the job-ticket interface, which
    // is how SetJobTicket can be given something that is no ticket.
    explicit CountingTicket(bool isTicket = true) : isTicket_(isTicket) {}
    STDMETHODIMP QueryInterface(REFIID iid, void **object) override {
        if (iid == IID_IUnknown || (isTicket_ && iid == IID_IPDFJobTicket)) {
            *object = this;
            // A successful QueryInterface hands out a reference, so it shows in the count like any
            // other.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(++refs); }
    // Counts without deleting, since the object is on the stack. A holder must therefore let go
    // before the test function returns.
    STDMETHODIMP_(ULONG) Release() override { return ULONG(--refs); }

    LONG refs = 1; // the test's own

private:
    bool isTicket_;
};

// Holds one settings object per test. The tests call it through the interface and look at the
// members behind it through object().
class ComSettings : public pdflane_test::SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        ASSERT_EQ(WPDFComSettings::Create(&settings), S_OK);
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        // A test that gives up the last reference itself sets `settings` to null, which stops a
        // second Release here.
        if (settings)
            settings->Release();
        SettingsTest::TearDown();
    }
    // Valid because Create makes a WPDFComSettings behind the interface. It opens the members to
    // the tests, past getters and setters.
    WPDFComSettings &object() const { return *static_cast<WPDFComSettings *>(settings); }

    // The caller owns the one reference and must release it. The result can be null when Create
    // fails, as the check is an EXPECT.
    static IPDFSettings *make() {
        IPDFSettings *made = nullptr;
        EXPECT_EQ(WPDFComSettings::Create(&made), S_OK);
        return made;
    }
    // Copies the names into standard strings so that a whole list can be compared, and printed, in
    // one check.
    static std::vector<std::string> names_of(const WPDFComSettings &o) {
        std::vector<std::string> out;
        for (const CString &name : o.embedFileNames)
            out.emplace_back(LPCSTR(name));
        return out;
    }

    IPDFSettings *settings = nullptr;
};

TEST_F(ComSettings, AnswersItsInterfacesOnly) {
    void *answer = nullptr;
    EXPECT_EQ(settings->QueryInterface(IID_IPDFSettings, &answer), S_OK);
    EXPECT_EQ(answer, settings);
    EXPECT_EQ(settings->QueryInterface(IID_IUnknown, &answer), S_OK);
    EXPECT_EQ(answer, settings);
    // Create gives one reference and the two successful queries add one each, so the count runs 3,
    // 2, 1. The last one is left to TearDown.
    EXPECT_EQ(settings->Release(), 2u);
    EXPECT_EQ(settings->Release(), 1u);
    // Any non-null value will do: the refused query has to set it to null.
    answer = &answer;
    EXPECT_EQ(settings->QueryInterface(IID_IPDFJobTicket, &answer), E_NOINTERFACE);
    EXPECT_EQ(answer, nullptr);
    EXPECT_EQ(settings->QueryInterface(IID_IPDFSettings, nullptr), E_POINTER);
    EXPECT_EQ(WPDFComSettings::Create(nullptr), E_POINTER);
    EXPECT_STREQ(object().name, "");
}

// Makes the first allocation fail, then the second, and so on, until Create gets through without
// meeting the fault. Each failing step must give the same error and no object.
TEST_F(ComSettings, ObjectsThatCannotBeMadeGiveOutOfMemory) {
    for (int nth = 1; nth < 20; ++nth) {
        // A pointer that is not an object, so that the null check below proves Create cleared it.
        IPDFSettings *made = reinterpret_cast<IPDFSettings *>(&nth);
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, nth, FALSE);
        HRESULT hr = WPDFComSettings::Create(&made);
        // The fault is switched off before anything is checked, so that it cannot hit the code
        // that follows.
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
        if (hr == S_OK) {
            // Success at the first try would mean that no allocation was ever made to fail and the
            // loop had shown nothing.
            ASSERT_GT(nth, 1) << "the object allocates";
            made->Release();
            return;
        }
        EXPECT_EQ(hr, E_OUTOFMEMORY) << nth;
        EXPECT_EQ(made, nullptr) << nth;
    }
    // Reached when 19 tries were not enough; the bound keeps an object that never gets made from
    // looping forever.
    FAIL() << "never made";
}

// Joins a setter and a getter with the member they should share, so that one loop can check the
// methods and the storage against each other.
struct IntPair {
    const char *name;
    HRESULT (S::*set)(int);
    HRESULT (S::*get)(int *);
    // The member belongs to the base class; `object().*p.member` works because WPDFComSettings
    // derives from it.
    int WPDFSettings::*member;
};

// Takes two names because the methods and the member differ in their first letter: INT_PAIR(Bleed,
// bleed) gives SetBleed, GetBleed and bleed.
#define INT_PAIR(Name, member)                                                                     \
    { #Name, &S::Set##Name, &S::Get##Name, &WPDFSettings::member }
// The pairs without a range check, also where other code gives meaning to just a few values:
// ExportRange accepts -7 as readily as Bleed does. A pair that gains a check has to move to
// kCheckedPairs.
const IntPair kIntPairs[] = {
    INT_PAIR(IncludeJobTicket, includeJobTicket),
    INT_PAIR(EmbedJobTicket, embedJobTicket),
    INT_PAIR(ExportRange, exportRange),
    INT_PAIR(CompressBitmaps, compressBitmaps),
    INT_PAIR(Quality, quality),
    INT_PAIR(DownsampleColor, downsampleColor),
    INT_PAIR(DownsampleGray, downsampleGray),
    INT_PAIR(DownsampleMono, downsampleMono),
    INT_PAIR(CompressText, compressText),
    INT_PAIR(TextAsText, textAsText),
    INT_PAIR(EmbedFonts, embedFonts),
    INT_PAIR(EmbedBase14, embedBase14),
    INT_PAIR(ConvertTrueType, convertTrueType),
    INT_PAIR(SubsetFonts, subsetFonts),
    INT_PAIR(SubsetPercent, subsetPercent),
    INT_PAIR(ObjectColors, objectColors),
    INT_PAIR(UseColorProfile, useColorProfile),
    INT_PAIR(FillsAsBitmaps, fillsAsBitmaps),
    INT_PAIR(PreserveDocument, preserveDocument),
    INT_PAIR(PreserveHalftone, preserveHalftone),
    INT_PAIR(PreserveSpotColor, preserveSpotColor),
    INT_PAIR(MaintainOPI, maintainOPI),
    INT_PAIR(FountainSteps, fountainSteps),
    INT_PAIR(IncludeBleed, includeBleed),
    INT_PAIR(Bleed, bleed),
    INT_PAIR(Linearize, linearize),
    INT_PAIR(KeepHyperlinks, keepHyperlinks),
    INT_PAIR(Outlines, outlines),
    INT_PAIR(Thumbnails, thumbnails),
    INT_PAIR(StartDisplayType, startDisplayType),
    INT_PAIR(EmbedFile, embedFile),
    INT_PAIR(AllowPrint, allowPrint),
    INT_PAIR(AllowOther, allowOther),
    INT_PAIR(AllowNotes, allowNotes),
    INT_PAIR(AllowCopy, allowCopy),
    INT_PAIR(CropMarks, cropMarks),
    INT_PAIR(RegistrationMarks, registrationMarks),
    INT_PAIR(DensitometerScales, densitometerScales),
    INT_PAIR(FileInformation, fileInformation),
};
#undef INT_PAIR

TEST_F(ComSettings, PlainPairsStoreAndReturnTheValueAsItIs) {
    // Grows by one per pair, so the first pair stores 1000 and the second 1001. A setter wired to
    // another pair's member leaves its own member without the expected number.
    int seed = 1000;
    for (const IntPair &p : kIntPairs) {
        // A fresh number, a negative one and zero: none may be clamped, turned into a flag or
        // taken as unset.
        for (int value : {seed++, -7, 0}) {
            EXPECT_EQ((settings->*p.set)(value), S_OK) << p.name;
            EXPECT_EQ(object().*p.member, value) << p.name;
            // Differs from each value stored here, so a getter that writes nothing is caught.
            int got = 12345;
            EXPECT_EQ((settings->*p.get)(&got), S_OK) << p.name;
            EXPECT_EQ(got, value) << p.name;
        }
        object().*p.member = seed; // the getter reads the member, not a copy
        int got = 0;
        (settings->*p.get)(&got);
        EXPECT_EQ(got, seed) << p.name;
        EXPECT_EQ((settings->*p.get)(nullptr), E_POINTER) << p.name;
    }
}

// Like IntPair, for settings that accept 0 up to `largest` and nothing else.
struct CheckedPair {
    const char *name;
    HRESULT (S::*set)(int);
    HRESULT (S::*get)(int *);
    int WPDFSettings::*member;
    // The highest accepted value, itself included; one more is refused.
    int largest;
};

const CheckedPair kCheckedPairs[] = {
    {"Portability", &S::SetPortability, &S::GetPortability, &WPDFSettings::portability, 1},
    {"ProfileType", &S::SetProfileType, &S::GetProfileType, &WPDFSettings::profileType, 1},
    {"OutputEPSAs", &S::SetOutputEPSAs, &S::GetOutputEPSAs, &WPDFSettings::outputEPSAs, 1},
    {"PDFVersion", &S::SetPDFVersion, &S::GetPDFVersion, &WPDFSettings::pdfVersion, 2},
};

// The two directions differ. A bad value given to the setter is an error and changes nothing,
// while a bad value already in the member is read as 0 without an error.
TEST_F(ComSettings, CheckedSettersRefuseValuesOutOfTheirRange) {
    for (const CheckedPair &p : kCheckedPairs) {
        // Ends with `largest` in the member, which the refused values below must leave there:
        // PDFVersion holds 2 after 3 has been refused.
        for (int value = 0; value <= p.largest; ++value) {
            EXPECT_EQ((settings->*p.set)(value), S_OK) << p.name << " " << value;
            int got = -1;
            EXPECT_EQ((settings->*p.get)(&got), S_OK);
            EXPECT_EQ(got, value) << p.name;
        }
        for (int value : {-1, p.largest + 1, 100}) {
            EXPECT_EQ((settings->*p.set)(value), E_INVALIDARG) << p.name << " " << value;
            EXPECT_EQ(object().*p.member, p.largest) << p.name << " kept";
        }
        for (int stored : {-1, p.largest + 1, 77}) { // as a damaged ini file may leave it
            // Written past the setter, which would refuse it. The getter must answer 0 for -1, for
            // one above the range and for 77.
            object().*p.member = stored;
            int got = -1;
            EXPECT_EQ((settings->*p.get)(&got), S_OK);
            EXPECT_EQ(got, 0) << p.name << " " << stored;
        }
        EXPECT_EQ((settings->*p.get)(nullptr), E_POINTER) << p.name;
    }
}

struct TextPair {
    const char *name;
    // The string stays the caller's: the setter makes its own copy, as the tests go on using and
    // freeing theirs.
    HRESULT (S::*set)(BSTR);
    HRESULT (S::*get)(BSTR *);
    CString WPDFSettings::*member;
};

#define TEXT_PAIR(Name, member)                                                                    \
    { #Name, &S::Set##Name, &S::Get##Name, &WPDFSettings::member }
const TextPair kTextPairs[] = {
    TEXT_PAIR(OutputFile, outputFile), TEXT_PAIR(JobTicketFile, jobTicketFile),
    TEXT_PAIR(Author, author),         TEXT_PAIR(Subject, subject),
    TEXT_PAIR(Keywords, keywords),     TEXT_PAIR(PageRange, pageRange),
    TEXT_PAIR(Text2, text2),           TEXT_PAIR(Text1, text1),
};
#undef TEXT_PAIR

TEST_F(ComSettings, TextPairsCopyTheirStrings) {
    for (const TextPair &p : kTextPairs) {
        // The accented letter is one UTF-16 unit here and one byte, 0xE9, in the member, so both
        // conversions are exercised. The length check below would show a doubled or lost
        // character.
        CComBSTR text(u"Caf\u00e9 1-3");
        EXPECT_EQ((settings->*p.set)(text), S_OK) << p.name;
        EXPECT_STREQ(object().*p.member, "Caf\xe9 1-3") << p.name;
        CComBSTR got;
        EXPECT_EQ((settings->*p.get)(&got), S_OK) << p.name;
        EXPECT_EQ(std::u16string(got, got.Length()), u"Caf\u00e9 1-3") << p.name;
        // The getter hands out a string of its own that the caller frees; returning the setter's
        // pointer would have it freed twice.
        EXPECT_NE(BSTR(got), BSTR(text)) << p.name << ": a new string";
        // A null BSTR counts as an empty string in COM, so it clears the setting instead of
        // failing.
        EXPECT_EQ((settings->*p.set)(nullptr), S_OK) << p.name;
        EXPECT_STREQ(object().*p.member, "") << p.name;
        EXPECT_EQ((settings->*p.get)(nullptr), E_POINTER) << p.name;
    }
}

TEST_F(ComSettings, AStringThatCannotBeMadeGivesOutOfMemory) {
    object().author = "Someone";
    // Starts as a non-null pointer that is not a string. A caller may free what it gets after a
    // failure, so the getter must replace it with null.
    BSTR got = reinterpret_cast<BSTR>(&object());
    CComBSTR other(u"Other");
    size_t live = TvxComLiveObjects();
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(settings->GetAuthor(&got), E_OUTOFMEMORY);
    EXPECT_EQ(got, nullptr);
    // The fault is armed again so that the setter meets a failure on its own first allocation.
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(settings->SetAuthor(other), E_OUTOFMEMORY);
    // The old text survives, which means the member may be replaced only after the new string has
    // been converted.
    EXPECT_STREQ(object().author, "Someone");
    EXPECT_EQ(TvxComLiveObjects(), live);
}

// The interface speaks in unsigned 32-bit numbers while the member is a double, so these pairs
// have conversions and limits of their own. `key` is the name under which the member goes into the
// ini file.
struct ResolutionPair {
    const char *name;
    HRESULT (S::*set)(uint32_t);
    HRESULT (S::*get)(uint32_t *);
    double WPDFSettings::*member;
    const char *key;
};

// The names cross here: the gray methods work on monoValue and its MonoValue key, the mono methods
// on grayScaleValue and GrayScaleValue. CopyFrom follows the same pairing. Changing one side alone
// would move a saved number to the other resolution.
const ResolutionPair kResolutionPairs[] = {
    {"ColorResolution", &S::SetColorResolution, &S::GetColorResolution,
     &WPDFSettings::colorResolution, "PDFColorValue"},
    {"GrayResolution", &S::SetGrayResolution, &S::GetGrayResolution, &WPDFSettings::monoValue,
     "MonoValue"},
    {"MonoResolution", &S::SetMonoResolution, &S::GetMonoResolution, &WPDFSettings::grayScaleValue,
     "GrayScaleValue"},
};

TEST_F(ComSettings, ResolutionsAreUnsigned32BitValues) {
    for (const ResolutionPair &p : kResolutionPairs) {
        // 3000000000 is above the largest signed 32-bit number, 2147483647, so a detour through
        // int would turn it negative. A double holds every 32-bit integer exactly, which is why
        // the comparison needs no tolerance.
        for (uint32_t value : {300u, 3000000000u, 0u, 4294967295u}) {
            EXPECT_EQ((settings->*p.set)(value), S_OK) << p.name;
            EXPECT_EQ(object().*p.member, double(value)) << p.name;
            uint32_t got = 1;
            EXPECT_EQ((settings->*p.get)(&got), S_OK) << p.name;
            EXPECT_EQ(got, value) << p.name;
        }
        struct Stored {
            double real;
            uint32_t word;
        };
        // The getter cuts off the fraction, 1200.9 to 1200, and limits what does not fit: -3 gives
        // 0 and 1e12 gives 4294967295. The limits must be applied before the conversion, as C++
        // leaves converting an out-of-range double to an integer undefined.
        for (Stored s : {Stored{1200.9, 1200u}, Stored{-3.0, 0u}, Stored{1e12, 4294967295u}}) {
            object().*p.member = s.real;
            uint32_t got = 1;
            EXPECT_EQ((settings->*p.get)(&got), S_OK);
            EXPECT_EQ(got, s.word) << p.name << " " << s.real;
        }
        EXPECT_EQ((settings->*p.get)(nullptr), E_POINTER) << p.name;
    }
}

TEST_F(ComSettings, ResolutionSlotsReachTheirIniKeys) {
    for (const ResolutionPair &p : kResolutionPairs) {
        ASSERT_EQ((settings->*p.set)(3000000000u), S_OK);
        ASSERT_EQ(object().SaveStyle("Slots"), 1);
        // The number is written with a trailing point, even when it is whole, and in full rather
        // than with an exponent.
        EXPECT_NE(ini_text().find(std::string(p.key) + "=3000000000.\r\n"), std::string::npos)
            << p.name;
        // A second object has not seen the value, so the number it returns can have come only from
        // the file.
        IPDFSettings *other = make();
        auto &loaded = *static_cast<WPDFComSettings *>(other);
        ASSERT_EQ(loaded.LoadStyle("Slots"), 1);
        uint32_t got = 0;
        EXPECT_EQ((other->*p.get)(&got), S_OK);
        EXPECT_EQ(got, 3000000000u) << p.name;
        other->Release();
        // Puts a small number back, so that the next pair's save has 3000000000 under its own key
        // and not under this one.
        ASSERT_EQ((settings->*p.set)(100u), S_OK);
    }
}

TEST_F(ComSettings, TheParentWindowIsPointerSized) {
    // Uses more than 32 bits, so a handle stored in an int anywhere on the way would come back cut
    // short.
    HWND window = reinterpret_cast<HWND>(uintptr_t(0x123456789ABCull));
    EXPECT_EQ(settings->SetParentWindow(window), S_OK);
    HWND got = nullptr;
    EXPECT_EQ(settings->GetParentWindow(&got), S_OK);
    EXPECT_EQ(got, window);
    EXPECT_EQ(settings->GetParentWindow(nullptr), E_POINTER);
}

TEST_F(ComSettings, ConfigSlotsLoadAndSave) {
    int result = -1;
    EXPECT_EQ(settings->LoadConfig(&result), S_OK);
    // The HRESULT tells that the call worked, and the separate result, 1 or 0, whether the load
    // did.
    EXPECT_EQ(result, 1);
    // Set in the member and saved by this object, then read by another one, which shows that
    // SaveConfig and LoadConfig meet in the same file.
    object().quality = 8;
    EXPECT_EQ(settings->SaveConfig(&result), S_OK);
    EXPECT_EQ(result, 1);
    IPDFSettings *other = make();
    EXPECT_EQ(other->LoadConfig(&result), S_OK);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(static_cast<WPDFComSettings *>(other)->quality, 8);
    other->Release();
    EXPECT_EQ(settings->LoadConfig(nullptr), E_POINTER);
    EXPECT_EQ(settings->SaveConfig(nullptr), E_POINTER);
    EXPECT_EQ(settings->LoadNamedStyle(nullptr), E_POINTER);
}

TEST_F(ComSettings, LoadNamedStyleTakesTheNamedOrTheDefaultStyle) {
    // Written after the object was made and its profiler opened, so the load has to pick up text
    // that was not there at that time.
    write_ini("[StyleDefault]\r\nQuality=9\r\n[StyleMine]\r\nQuality=3\r\n");
    WPDFComSettings &o = object();
    ASSERT_EQ(o.profiler.open, 1);
    int result = -1;
    // No style name has been set, so the default style is taken and the quality becomes 9.
    EXPECT_EQ(settings->LoadNamedStyle(&result), S_OK);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(o.quality, 9);
    EXPECT_EQ(settings->SetStyleName(CComBSTR(u"Mine")), S_OK);
    EXPECT_STREQ(o.styleName, "Mine");
    EXPECT_EQ(settings->LoadNamedStyle(&result), S_OK);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(o.quality, 3);
    EXPECT_EQ(settings->SetStyleName(CComBSTR(u"Missing")), S_OK);
    EXPECT_EQ(settings->LoadNamedStyle(&result), S_OK);
    // A style that is not in the file is no error: the result is 0 and the settings keep what they
    // had, here the 3 from the load before.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(o.quality, 3);
}

TEST_F(ComSettings, LoadNamedStyleReopensOnAnotherIniFile) {
    write_file("C:\\Other.INI", "[StyleCurrent Settings]\r\nQuality=4\r\n");
    // Setting the path succeeds by itself; the change of file happens in LoadNamedStyle.
    EXPECT_EQ(settings->SetIniPath(CComBSTR(u"C:\\Other.INI")), S_OK);
    int result = -1;
    EXPECT_EQ(settings->LoadNamedStyle(&result), S_OK);
    // The empty name leads to a different style than in the test above, where no ini path was set
    // and the default style was loaded.
    EXPECT_EQ(result, 1); // an empty name is the current-settings style there
    EXPECT_EQ(object().quality, 4);
    EXPECT_STREQ(object().profiler.path, "C:\\Other.INI");
}

// Each file carries its own quality for the same style, 3 in the open file, 6 and 7 in those
// refused, so a wrong read would show which file it came from.
TEST_F(ComSettings, LoadNamedStyleKeepsTheOldFileWhenItCannotReopen) {
    write_ini("[StyleMine]\r\nQuality=3\r\n");
    const std::string notes = "[StyleMine]\r\nQuality=6\r\n; not an ini file by name\r\n";
    write_file("C:\\notes.txt", notes);
    write_file("C:\\Locked\\locked.ini", "[StyleMine]\r\nQuality=7\r\n");
    // Makes the locked file one that can be read but not written, which is enough for the
    // reopening to be refused.
    TvxFaultFailWritesTo(native("C:\\Locked").c_str());
    // A copy of the text, because the member itself is what the failed reopening might change. It
    // must not be empty, or the comparison would say nothing.
    const std::string old(object().profiler.path);
    ASSERT_FALSE(old.empty());
    settings->SetStyleName(CComBSTR(u"Mine"));
    // Three ways to be refused: a name with another extension, a file that cannot be written, and
    // a name that is just "ini" without the dot.
    for (const char16_t *path : {u"C:\\notes.txt", u"C:\\Locked\\locked.ini", u"C:\\ini"}) {
        int result = -1;
        EXPECT_EQ(settings->SetIniPath(CComBSTR(path)), S_OK);
        EXPECT_EQ(settings->LoadNamedStyle(&result), S_OK);
        EXPECT_EQ(result, 0);
        // Still the value of a new object. A failed reopening does not fall back on loading the
        // style from the old file, which would give 3.
        EXPECT_EQ(object().quality, 5);
        EXPECT_EQ(std::string(object().profiler.path), old);
        EXPECT_EQ(object().profiler.open, 1);
    }
    // Trying a file must not alter it, so the contents of both are compared in full.
    EXPECT_EQ(read_file("C:\\notes.txt"), notes);
    EXPECT_EQ(read_file("C:\\Locked\\locked.ini"), "[StyleMine]\r\nQuality=7\r\n");
    ASSERT_EQ(object().LoadStyle("Mine"), 1); // still the old file
    EXPECT_EQ(object().quality, 3);
}

TEST_F(ComSettings, TheJobTicketIsHeldWithOneReference) {
    CountingTicket ticket;
    CountingTicket notATicket(false);
    EXPECT_EQ(settings->SetJobTicket(&ticket), S_OK);
    // One reference is the test's and one the settings'.
    EXPECT_EQ(ticket.refs, 2);
    IUnknown *got = nullptr;
    EXPECT_EQ(settings->GetJobTicket(&got), S_OK);
    EXPECT_EQ(got, &ticket);
    // The getter lends the ticket: the caller must not release it and must add a reference to keep
    // it beyond the settings' own hold.
    EXPECT_EQ(ticket.refs, 2); // no reference added
    // Setting the ticket that is already held must leave the count as it was, with no second
    // reference and none lost.
    EXPECT_EQ(settings->SetJobTicket(&ticket), S_OK);
    EXPECT_EQ(ticket.refs, 2);
    // Refused because the object does not answer for the job-ticket interface. It keeps no
    // reference, and the earlier ticket stays in place.
    EXPECT_EQ(settings->SetJobTicket(&notATicket), E_INVALIDARG);
    EXPECT_EQ(notATicket.refs, 1);
    EXPECT_EQ(settings->GetJobTicket(&got), S_OK);
    EXPECT_EQ(got, &ticket);
    EXPECT_EQ(settings->GetJobTicket(nullptr), E_POINTER);
    // Null is a valid argument that gives up the held ticket.
    EXPECT_EQ(settings->SetJobTicket(nullptr), S_OK);
    EXPECT_EQ(ticket.refs, 1);
    EXPECT_EQ(settings->SetJobTicket(&ticket), S_OK);
    // The last Release must come inside this test, while the ticket on the stack still exists; the
    // null assignment then keeps TearDown away from the dead object.
    EXPECT_EQ(settings->Release(), 0u);
    settings = nullptr;
    EXPECT_EQ(ticket.refs, 1); // released with the settings
}

TEST_F(ComSettings, EmbedFileNamesCrossAsATaskMemoryArray) {
    CComBSTR first(u"C:\\a.txt"), second(u"C:\\b\u00e9.txt");
    BSTR names[] = {first, second};
    // A null array is an error when names are promised, but with a count of 0, further down, it is
    // the way to empty the list.
    EXPECT_EQ(settings->SetEmbedFileNames(2, nullptr), E_POINTER);
    EXPECT_EQ(settings->SetEmbedFileNames(-1, names), E_INVALIDARG);
    EXPECT_EQ(settings->SetEmbedFileNames(2, names), S_OK);
    EXPECT_EQ(names_of(object()), (std::vector<std::string>{"C:\\a.txt", "C:\\b\xe9.txt"}));

    size_t live = TvxComLiveObjects();
    int count = 0;
    BSTR *got = nullptr;
    EXPECT_EQ(settings->GetEmbedFileNames(&count, &got), S_OK);
    ASSERT_EQ(count, 2);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(std::u16string(got[0]), u"C:\\a.txt");
    EXPECT_EQ(std::u16string(got[1]), u"C:\\b\u00e9.txt");
    // Two strings were added to the count of live objects; the array that holds them does not
    // appear in it.
    EXPECT_EQ(TvxComLiveObjects(), live + 2);
    // The caller owns the array and the strings in it. BstrArray takes both over, and reset()
    // frees them, bringing the count back.
    pdflane::BstrArray(count, got).reset();
    EXPECT_EQ(TvxComLiveObjects(), live);

    EXPECT_EQ(settings->GetEmbedFileNames(nullptr, &got), E_POINTER);
    EXPECT_EQ(settings->GetEmbedFileNames(&count, nullptr), E_POINTER);
    EXPECT_EQ(settings->SetEmbedFileNames(0, nullptr), S_OK);
    // Non-null before the call, so that an empty list is seen to give a null array, with nothing
    // for the caller to free.
    got = names;
    EXPECT_EQ(settings->GetEmbedFileNames(&count, &got), S_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(got, nullptr);
}

TEST_F(ComSettings, EmbedFileNamesThatCannotBeCopiedGiveOutOfMemory) {
    CComBSTR first(u"one"), second(u"two");
    BSTR names[] = {first, second};
    ASSERT_EQ(settings->SetEmbedFileNames(2, names), S_OK);
    size_t live = TvxComLiveObjects();
    // The array, then each string: every one of them failing in turn.
    for (int nth = 1;; ++nth) {
        ASSERT_LT(nth, 10);
        int count = -1;
        BSTR *got = names;
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, nth, FALSE);
        HRESULT hr = settings->GetEmbedFileNames(&count, &got);
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
        if (hr == S_OK) {
            // Copying two names takes three allocations, the array and two strings, so the first
            // three rounds fail and the fourth succeeds. Another count of allocations in the
            // getter would change this number.
            EXPECT_EQ(nth, 4);
            pdflane::BstrArray(count, got).reset();
            break;
        }
        EXPECT_EQ(hr, E_OUTOFMEMORY) << nth;
        // Both outputs are reset on failure, so a caller that frees them by count does no harm.
        EXPECT_EQ(count, 0) << nth;
        EXPECT_EQ(got, nullptr) << nth;
        // When the second string fails, the first and the array have already been made and must be
        // freed again.
        EXPECT_EQ(TvxComLiveObjects(), live) << nth;
    }
    CComBSTR third(u"three");
    BSTR replacement[] = {third};
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, FALSE);
    EXPECT_EQ(settings->SetEmbedFileNames(1, replacement), E_OUTOFMEMORY);
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
    // The new list is put together in full before it replaces the old one; a failure midway leaves
    // both old names.
    EXPECT_EQ(names_of(object()), (std::vector<std::string>{"one", "two"}));
}

// ---- CopyFrom

class CopyFrom : public ComSettings {
protected:
    // Adds a second object as the source; the one from the base fixture is the target.
    void SetUp() override {
        ComSettings::SetUp();
        source = make();
        ASSERT_NE(source, nullptr);
    }
    void TearDown() override {
        // The same rule as for `settings`: a test that releases the source itself sets it to null.
        if (source)
            source->Release();
        ComSettings::TearDown();
    }
    WPDFComSettings &from() const { return *static_cast<WPDFComSettings *>(source); }

    IPDFSettings *source = nullptr;
};

// Turns on every condition that lets a dependent setting through: export range 3 for the page
// range, a job ticket that is not embedded for its file, downsampling for the resolutions, and the
// flags for subsetting, colour profile, bleed and embedded files. The next test looks at the
// conditions one at a time.
TEST_F(CopyFrom, CopiesEverySettingThroughThePairs) {
    WPDFComSettings &s = from();
    CountingTicket ticket;
    s.outputFile = "C:\\out.pdf";
    s.author = "A";
    s.subject = "S";
    s.keywords = "K";
    s.exportRange = 3;
    s.pageRange = "1-2";
    s.includeJobTicket = 1;
    s.embedJobTicket = 0;
    s.jobTicketFile = "C:\\job.jtf";
    // Set through the interface so that the settings take a counted reference; writing the member
    // directly would leave their final Release one too many.
    ASSERT_EQ(source->SetJobTicket(&ticket), S_OK);
    s.compressBitmaps = 3;
    s.quality = 8;
    s.downsampleColor = s.downsampleGray = s.downsampleMono = 1;
    s.colorResolution = 150;
    s.monoValue = 2400;
    s.grayScaleValue = 600;
    s.compressText = s.subsetFonts = s.useColorProfile = s.includeBleed = s.embedFile = 1;
    s.textAsText = s.embedFonts = s.embedBase14 = s.convertTrueType = 0;
    s.subsetPercent = 90;
    s.portability = 1;
    s.objectColors = 3;
    s.profileType = 1;
    s.fillsAsBitmaps = s.preserveDocument = s.preserveHalftone = 0;
    s.preserveSpotColor = s.maintainOPI = s.outputEPSAs = 1;
    s.fountainSteps = 64;
    s.pdfVersion = 2;
    s.bleed = 100;
    s.keepHyperlinks = s.outlines = s.thumbnails = 0;
    s.startDisplayType = 2;
    s.embedFileNames = {"x.txt", "y.txt"};
    s.text1 = "one";
    s.text2 = "two";
    s.allowPrint = s.allowOther = s.allowNotes = s.allowCopy = 0;
    s.linearize = s.cropMarks = s.registrationMarks = s.fileInformation = 1;
    s.densitometerScales = 1;
    // These have setters of their own, yet they say where this object loads from and which window
    // it belongs to, so the copy must leave the target's untouched.
    s.styleName = "not copied";
    s.iniPath = "C:\\not.ini";
    s.parentWindow = reinterpret_cast<HWND>(uintptr_t(0x10));
    s.keepNotes = 0; // no pair: stays with the file
    s.mirror = 1;

    EXPECT_EQ(settings->CopyFrom(source), S_OK);
    const WPDFComSettings &t = object();
    EXPECT_STREQ(t.outputFile, "C:\\out.pdf");
    EXPECT_STREQ(t.author, "A");
    EXPECT_STREQ(t.subject, "S");
    EXPECT_STREQ(t.keywords, "K");
    EXPECT_EQ(t.exportRange, 3);
    EXPECT_STREQ(t.pageRange, "1-2");
    EXPECT_EQ(t.includeJobTicket, 1);
    EXPECT_EQ(t.embedJobTicket, 0);
    EXPECT_STREQ(t.jobTicketFile, "C:\\job.jtf");
    EXPECT_EQ(t.jobTicket, &ticket);
    // Three holders now: the test, the source and the target, which takes its own reference.
    EXPECT_EQ(ticket.refs, 3);
    EXPECT_EQ(t.compressBitmaps, 3);
    EXPECT_EQ(t.quality, 8);
    EXPECT_EQ(t.colorResolution, 150.0);
    EXPECT_EQ(t.monoValue, 2400.0);
    EXPECT_EQ(t.grayScaleValue, 600.0);
    // Flags that should all be 1 are added up and compared with their number, and those that
    // should all be 0 with 0.
    EXPECT_EQ(t.downsampleColor + t.downsampleGray + t.downsampleMono, 3);
    EXPECT_EQ(t.compressText + t.subsetFonts + t.useColorProfile + t.includeBleed, 4);
    EXPECT_EQ(t.textAsText + t.embedFonts + t.embedBase14 + t.convertTrueType, 0);
    EXPECT_EQ(t.subsetPercent, 90);
    EXPECT_EQ(t.portability, 1);
    EXPECT_EQ(t.objectColors, 3);
    EXPECT_EQ(t.profileType, 1);
    EXPECT_EQ(t.fillsAsBitmaps + t.preserveDocument + t.preserveHalftone, 0);
    EXPECT_EQ(t.preserveSpotColor + t.maintainOPI + t.outputEPSAs, 3);
    EXPECT_EQ(t.fountainSteps, 64);
    EXPECT_EQ(t.pdfVersion, 2);
    EXPECT_EQ(t.bleed, 100);
    EXPECT_EQ(t.keepHyperlinks + t.outlines + t.thumbnails, 0);
    EXPECT_EQ(t.startDisplayType, 2);
    EXPECT_EQ(t.embedFile, 1);
    EXPECT_EQ(names_of(t), (std::vector<std::string>{"x.txt", "y.txt"}));
    EXPECT_STREQ(t.text1, "one");
    EXPECT_STREQ(t.text2, "two");
    EXPECT_EQ(t.allowPrint + t.allowOther + t.allowNotes + t.allowCopy, 0);
    EXPECT_EQ(t.linearize + t.cropMarks + t.registrationMarks + t.fileInformation, 4);
    EXPECT_EQ(t.densitometerScales, 1);
    EXPECT_STREQ(t.styleName, "");
    EXPECT_STREQ(t.iniPath, "");
    EXPECT_EQ(t.parentWindow, nullptr);
    // The last two show the target's own starting values, which differ from what the source was
    // given.
    EXPECT_EQ(t.keepNotes, 1);
    EXPECT_EQ(t.mirror, 0);

    // Both objects are released here because the ticket is on the stack: TearDown runs after it is
    // gone, and a release from there would touch a dead object.
    source->Release();
    source = nullptr;
    settings->Release();
    settings = nullptr;
    EXPECT_EQ(ticket.refs, 1);
}

// Some settings are copied only when another one asks for them, and the target otherwise keeps its
// own. Source and target start with different marker values, so each check can tell whether a
// setting came over.
TEST_F(CopyFrom, ConditionalPairsFollowTheValueJustCopied) {
    struct Case {
        const char *name;
        // Changes the source just before the copy; whatever it leaves alone has the value of a new
        // object or one of the markers.
        std::function<void(WPDFComSettings &)> source;
        std::function<void(const WPDFComSettings &)> check;
    };
    const Case cases[] = {
        {"export range 2 keeps the page range", [](auto &s) { s.exportRange = 2; },
         [](auto &t) { EXPECT_STREQ(t.pageRange, "kept"); }},
        {"export range 3 copies the page range", [](auto &s) { s.exportRange = 3; },
         [](auto &t) { EXPECT_STREQ(t.pageRange, "from source"); }},
        {"no downsampling keeps the resolutions",
         [](auto &s) { s.downsampleColor = s.downsampleGray = s.downsampleMono = 0; },
         [](auto &t) {
             EXPECT_EQ(t.colorResolution, 111.0);
             EXPECT_EQ(t.monoValue, 222.0);
             EXPECT_EQ(t.grayScaleValue, 333.0);
         }},
        {"gray downsampling copies the member of slots 41/42",
         [](auto &s) { s.downsampleGray = 1; },
         [](auto &t) {
             // Gray downsampling brings over monoValue, 1200 from the source in place of the 222,
             // while grayScaleValue keeps its 333. This is the same crossing as in
             // kResolutionPairs.
             EXPECT_EQ(t.monoValue, 1200.0);
             EXPECT_EQ(t.grayScaleValue, 333.0);
         }},
        {"mono downsampling copies the member of slots 43/44",
         [](auto &s) { s.downsampleMono = 1; },
         [](auto &t) {
             // The opposite half: mono downsampling replaces the 333 with the source's 400 and
             // leaves the 222.
             EXPECT_EQ(t.grayScaleValue, 400.0);
             EXPECT_EQ(t.monoValue, 222.0);
         }},
        {"no job ticket keeps every job-ticket setting", [](auto &s) { s.includeJobTicket = 0; },
         [](auto &t) {
             // includeJobTicket is 0, so neither the embed flag nor the file follows it.
             EXPECT_EQ(t.embedJobTicket, 1);
             EXPECT_STREQ(t.jobTicketFile, "kept");
         }},
        {"an embedded job ticket keeps the file",
         [](auto &s) { s.includeJobTicket = s.embedJobTicket = 1; },
         [](auto &t) {
             EXPECT_EQ(t.embedJobTicket, 1);
             EXPECT_STREQ(t.jobTicketFile, "kept");
         }},
        {"a job ticket that is not embedded copies the file",
         [](auto &s) {
             s.includeJobTicket = 1;
             s.embedJobTicket = 0;
         },
         [](auto &t) {
             // The embed flag is copied first and decides about the file: 0 replaces the target's
             // 1, and the file name comes along.
             EXPECT_EQ(t.embedJobTicket, 0);
             EXPECT_STREQ(t.jobTicketFile, "from source");
         }},
        {"no subsetting keeps the percent", [](auto &s) { s.subsetFonts = 0; },
         [](auto &t) { EXPECT_EQ(t.subsetPercent, 77); }},
        {"no colour profile keeps the profile type", [](auto &s) { s.useColorProfile = 0; },
         [](auto &t) { EXPECT_EQ(t.profileType, 1); }},
        {"no bleed keeps the bleed", [](auto &s) { s.includeBleed = 0; },
         [](auto &t) { EXPECT_EQ(t.bleed, 5); }},
        {"no embedded file keeps the names", [](auto &s) { s.embedFile = 0; },
         [](auto &t) { EXPECT_EQ(names_of(t), std::vector<std::string>{"kept"}); }},
        {"an embedded file copies the names", [](auto &s) { s.embedFile = 1; },
         [](auto &t) { EXPECT_EQ(names_of(t), std::vector<std::string>{"from source"}); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new pair for each case, so no copied value can carry over into the next.
        IPDFSettings *from = make(), *to = make();
        auto &s = *static_cast<WPDFComSettings *>(from);
        auto &t = *static_cast<WPDFComSettings *>(to);
        s.pageRange = s.jobTicketFile = "from source";
        s.embedFileNames = {"from source"};
        s.subsetPercent = 35;
        t.pageRange = t.jobTicketFile = "kept";
        t.embedJobTicket = 1;
        t.embedFileNames = {"kept"};
        // Three different numbers that no new object has, so a kept resolution cannot be mistaken
        // for a copied one.
        t.colorResolution = 111;
        t.monoValue = 222;
        t.grayScaleValue = 333;
        t.subsetPercent = 77;
        t.profileType = 1;
        t.bleed = 5;
        // Runs after the markers are set, so that a case has the last word on the source.
        c.source(s);
        EXPECT_EQ(to->CopyFrom(from), S_OK);
        c.check(t);
        from->Release();
        to->Release();
    }
}

TEST_F(CopyFrom, ANullSourceIsRefused) {
    EXPECT_EQ(settings->CopyFrom(nullptr), E_POINTER);
}

// Fails each allocation of the copy in turn, like the test on making objects, but on one target
// throughout: every attempt starts from whatever the last one left behind.
TEST_F(CopyFrom, ACopyShortOfMemoryReportsItAndLeaksNothing) {
    from().author = "Writer";
    from().embedFile = 1;
    from().embedFileNames = {"a", "b"};
    size_t live = TvxComLiveObjects();
    for (int nth = 1;; ++nth) {
        // Stops the test if the copy keeps failing with ever later faults.
        ASSERT_LT(nth, 40);
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, nth, FALSE);
        HRESULT hr = settings->CopyFrom(source);
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
        // Checked before leaving the loop, so it covers the successful copy as well: the strings
        // that pass between getter and setter must be freed on every path.
        EXPECT_EQ(TvxComLiveObjects(), live) << nth;
        if (hr == S_OK)
            break;
        EXPECT_EQ(hr, E_OUTOFMEMORY) << nth;
    }
    // After the interrupted attempts, the one that succeeds must still deliver the full text and
    // the list without repeated or missing names.
    EXPECT_STREQ(object().author, "Writer");
    EXPECT_EQ(names_of(object()), (std::vector<std::string>{"a", "b"}));
}

} // namespace
