// The PDF settings record: its defaults, and its styles and configuration in the ini file.
#include "pdflane/pdf_settings.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <variant>

#include "tvxplat/ascii_case.h"
#include "tvxutl/ini.h"
#include "tvxutl/utlstr.h"

namespace {

constexpr LPCSTR kIniFileName = "tavixpdf.ini";
constexpr LPCSTR kConfigSection = "Config";
constexpr LPCSTR kStylePrefix = "Style";
constexpr int kPathSize = 260;             // folders and paths, as the platform's MAX_PATH
constexpr int kStringSize = 256;           // style names and profile names
constexpr LPCSTR kRefusedInName = "\r\n]"; // a line break or ']' would end the section name
constexpr LPCSTR kOuterBlanks = " \t";     // the profile functions trim these off names

using IntMember = int WPDFSettings::*;
using RealMember = double WPDFSettings::*;
using TextMember = CString WPDFSettings::*;

// One key of a style section and the member it holds. Reals are read back as integers.
struct StyleKey {
    LPCSTR key;
    // The alternative held here selects the conversion in ReadStyleKeys and WriteStyleKeys, so a
    // new setting of one of these three types needs no code of its own, just its table entries.
    std::variant<IntMember, RealMember, TextMember> member;
};

// The keys of a style, in the order SaveStyle writes them.
const StyleKey kStyleKeys[] = {
    {"PDFVersion", &WPDFSettings::pdfVersion},
    {"Portability", &WPDFSettings::portability},
    {"Quality", &WPDFSettings::quality},
    {"EmbedFonts", &WPDFSettings::embedFonts},
    {"TextAsText", &WPDFSettings::textAsText},
    {"PDFColorValue", &WPDFSettings::colorResolution},
    {"GrayScaleValue", &WPDFSettings::grayScaleValue},
    {"MonoValue", &WPDFSettings::monoValue},
    {"IncludeJobTicket", &WPDFSettings::includeJobTicket},
    {"EmbedJTF", &WPDFSettings::embedJobTicket},
    {"PDFColor", &WPDFSettings::downsampleColor},
    {"GrayScale", &WPDFSettings::downsampleGray},
    {"MonoChrome", &WPDFSettings::downsampleMono},
    {"PreserveDocument", &WPDFSettings::preserveDocument},
    {"PreserveHalftone", &WPDFSettings::preserveHalftone},
    {"PreserveSpotColor", &WPDFSettings::preserveSpotColor},
    {"MaintainOPI", &WPDFSettings::maintainOPI},
    {"ConvertTrueType", &WPDFSettings::convertTrueType},
    {"EmbedBase14", &WPDFSettings::embedBase14},
    {"SubsetFonts", &WPDFSettings::subsetFonts},
    {"SubsetPct", &WPDFSettings::subsetPercent},
    {"KeepHyperlinks", &WPDFSettings::keepHyperlinks},
    {"KeepNotes", &WPDFSettings::keepNotes},
    {"Linearize", &WPDFSettings::linearize},
    {"Outlines", &WPDFSettings::outlines},
    {"StartDisplayType", &WPDFSettings::startDisplayType},
    {"Thumbnails", &WPDFSettings::thumbnails},
    {"OpenedBookmarkLevel", &WPDFSettings::openedBookmarkLevel},
    {"ObjectColors", &WPDFSettings::objectColors},
    {"FountainSteps", &WPDFSettings::fountainSteps},
    {"UseColorProfile", &WPDFSettings::useColorProfile},
    {"ColorProfileForComposite", &WPDFSettings::compositeProfile},
    {"ColorProfileForSeperation", &WPDFSettings::separationProfile},
    {"ProfileType", &WPDFSettings::profileType},
    {"FillsAsBitmaps", &WPDFSettings::fillsAsBitmaps},
    {"CompressBitmaps", &WPDFSettings::compressBitmaps},
    {"CompressText", &WPDFSettings::compressText},
    {"OPIVersion", &WPDFSettings::opiVersion},
    {"OutputEPSAs", &WPDFSettings::outputEPSAs},
    {"AllowCopy", &WPDFSettings::allowCopy},
    {"AllowNotes", &WPDFSettings::allowNotes},
    {"AllowOther", &WPDFSettings::allowOther},
    {"AllowPrint", &WPDFSettings::allowPrint},
    {"IncludeBleed", &WPDFSettings::includeBleed},
    {"Bleed", &WPDFSettings::bleed},
    {"CropMarks", &WPDFSettings::cropMarks},
    {"FileInformation", &WPDFSettings::fileInformation},
    {"RegistrationMarks", &WPDFSettings::registrationMarks},
    {"DensitometerScales", &WPDFSettings::densitometerScales},
    {"Invert", &WPDFSettings::invert},
    {"Mirror", &WPDFSettings::mirror},
};
// A new style key needs an entry in kStyleKeys, this count raised and its name added to
// kLoadOrder.
static_assert(std::size(kStyleKeys) == 51);

// The export range lives in "Config"; LoadStyle reads it among the style's keys.
const StyleKey kExportRangeKey = {"ExportRange", &WPDFSettings::exportRange};

// The order LoadStyle reads the keys in: every style key, and the export range.
constexpr LPCSTR kLoadOrder[] = {
    "PDFVersion",
    "Portability",
    "MaintainOPI",
    "PreserveDocument",
    "PreserveHalftone",
    "PreserveSpotColor",
    "PDFColorValue",
    "GrayScaleValue",
    "MonoValue",
    "PDFColor",
    "ExportRange",
    "IncludeJobTicket",
    "EmbedJTF",
    "GrayScale",
    "MonoChrome",
    "Quality",
    "TextAsText",
    "EmbedFonts",
    "ConvertTrueType",
    "EmbedBase14",
    "SubsetFonts",
    "SubsetPct",
    "KeepHyperlinks",
    "KeepNotes",
    "Linearize",
    "Outlines",
    "StartDisplayType",
    "Thumbnails",
    "OpenedBookmarkLevel",
    "ObjectColors",
    "FountainSteps",
    "UseColorProfile",
    "ColorProfileForComposite",
    "ColorProfileForSeperation",
    "ProfileType",
    "FillsAsBitmaps",
    "CompressBitmaps",
    "CompressText",
    "OPIVersion",
    "OutputEPSAs",
    "AllowCopy",
    "AllowNotes",
    "AllowOther",
    "AllowPrint",
    "IncludeBleed",
    "Bleed",
    "CropMarks",
    "FileInformation",
    "RegistrationMarks",
    "DensitometerScales",
    "Invert",
    "Mirror",
};
// Compares the counts only. The names in kLoadOrder must match the table's spelling and case
// exactly, because style_key answers with the export range for a name it does not find.
static_assert(std::size(kLoadOrder) == std::size(kStyleKeys) + 1);

// Returns a reference to the table entry itself, not a copy, because ReadStyleKeys recognises the
// export range by its address.
const StyleKey &style_key(std::string_view key) {
    for (const StyleKey &k : kStyleKeys)
        if (key == k.key)
            return k;
    return kExportRangeKey;
}

// A name that reads back as the same section: no line break or ']', no outer blank or tab.
bool is_section_safe(std::string_view name) {
    if (name.find_first_of(kRefusedInName) != std::string_view::npos)
        return false;
    // An empty name is accepted here, which also keeps front() and back() below from being called
    // on an empty view. Its section is plain "Style".
    if (name.empty())
        return true;
    return !std::strchr(kOuterBlanks, name.front()) && !std::strchr(kOuterBlanks, name.back());
}

// The reverse of what GetStyleList strips: "Web" becomes "StyleWeb". A null name counts as empty.
CString style_section(LPCSTR name) {
    return CString(kStylePrefix) + (name ? name : "");
}

CString documents_folder() {
    char folder[kPathSize] = "";
    // The result is not checked. The buffer starts out empty, so a lookup that writes nothing
    // gives an empty folder.
    UTLGetSpecialFolder(UTL_FOLDER_PERSONAL, folder, sizeof folder);
    return folder;
}

// The folder part of a path; empty when it has none or it does not fit.
CString folder_of(const CString &path) {
    char folder[kPathSize] = "";
    if (!UTLSplitPath(path, folder, sizeof folder, nullptr, 0))
        folder[0] = 0;
    return folder;
}

} // namespace

CString PDFStyleName(UINT id) {
    CString text;
    if (!text.LoadString(id))
        text.Empty();
    return text;
}

// Converting a double outside the target's range is undefined in C++, so both ends are clamped
// before the cast. 400.7 gives 400, -1 gives 0 and 5000000000 gives 4294967295.
uint32_t WPDFSettings::ResolutionWord(double value) {
    constexpr double kLargest = 4294967295.0;
    if (!(value > 0)) // also a NaN
        return 0;
    return value >= kLargest ? UINT32_MAX : uint32_t(value);
}

// Members are initialised in the order the class declares them, so `lastFolder` must stay declared
// before `lastTicketFolder`, which copies it. Inside the constructor `name` means the parameter,
// not the member.
WPDFSettings::WPDFSettings(LPCSTR name, int)
    : currentStyle(PDFStyleName(IDS_PDF_CURRENT_STYLE)), name(name ? name : ""),
      lastFolder(documents_folder()), lastTicketFolder(lastFolder) {
    char folder[kPathSize] = "";
    char file[kPathSize] = "";
    // When either call finds no folder or path, Open is not called and the profiler stays closed.
    // The object is still usable with its defaults.
    if (INIGetConfigDir(folder, sizeof folder) > 0 &&
        UTLMakePathName(file, sizeof file, folder, kIniFileName) > 0)
        profiler.Open(file);
}

WPDFSettings::~WPDFSettings() {
    if (jobTicket)
        jobTicket->Release();
}

int WPDFSettings::GetStyleList(CStringList &list) const {
    return profiler.EnumSections(kStylePrefix, 0, list);
}

// Existence is decided from the list of sections, since a read cannot tell: it succeeds with the
// default for a missing section too. A null name is taken as empty and matches only a section
// called just "Style".
bool WPDFSettings::StyleExists(LPCSTR name) const {
    CStringList styles;
    if (!GetStyleList(styles))
        return false;
    std::string_view wanted = name ? name : "";
    for (POSITION at = styles.GetHeadPosition(); at;)
        if (tvx::ascii::iequals(LPCSTR(styles.GetNext(at)), wanted))
            return true;
    return false;
}

// Each member's present value serves as the default of its own read, so a key absent from the file
// leaves the member as it was, even if an earlier load set it. When a read fails, the members
// already read keep their new values.
int WPDFSettings::ReadStyleKeys(const CString &section) {
    for (LPCSTR key : kLoadOrder) {
        const StyleKey &k = style_key(key);
        // The export range belongs to "Config", not to a style, so loading any style also brings
        // back the one range saved there.
        LPCSTR from = &k == &kExportRangeKey ? kConfigSection : LPCSTR(section);
        int ok = std::visit(
            [&](auto member) -> int {
                using Member = decltype(member);
                if constexpr (std::is_same_v<Member, TextMember>) {
                    char text[kStringSize];
                    // The text goes through a separate buffer because the member's own characters
                    // are the default during the call. At most 255 characters survive the reading.
                    if (!profiler.ReadString(from, k.key, this->*member, text, sizeof text,
                                             nullptr))
                        return 0;
                    this->*member = text;
                } else if constexpr (std::is_same_v<Member, RealMember>) {
                    int value;
                    // The platform parses an unsigned 32-bit integer, so the default is clamped
                    // and passed as its bit pattern. The number ends at the first character that
                    // is not a digit: a stored "400.5" comes back as 400.
                    if (!profiler.ReadInt(from, k.key, int(ResolutionWord(this->*member)), &value))
                        return 0;
                    // The step through uint32_t undoes the signed form: 4294967295 arrives as -1
                    // and becomes 4294967295.0 again, not -1.0.
                    this->*member = double(uint32_t(value));
                } else {
                    if (!profiler.ReadInt(from, k.key, this->*member, &(this->*member)))
                        return 0;
                }
                return 1;
            },
            k.member);
        if (!ok)
            return 0;
    }
    return 1;
}

int WPDFSettings::WriteStyleKeys(const CString &section) {
    // The export range is not in this table, so saving a style does not touch "Config"; SaveConfig
    // writes that key itself. A failed write stops the loop, and the keys written before it stay
    // in the file.
    for (const StyleKey &k : kStyleKeys) {
        int ok = std::visit(
            [&](auto member) -> int {
                using Member = decltype(member);
                // An empty CString still hands over a valid pointer, so the key is stored with an
                // empty value and not deleted.
                if constexpr (std::is_same_v<Member, TextMember>)
                    return profiler.WriteString(section, k.key, this->*member);
                else if constexpr (std::is_same_v<Member, RealMember>)
                    return profiler.WriteDouble(section, k.key, this->*member);
                else
                    return profiler.WriteInt(section, k.key, this->*member);
            },
            k.member);
        if (!ok)
            return 0;
    }
    return 1;
}

int WPDFSettings::LoadStyle(LPCSTR name) {
    // StyleExists is needed because the reads would otherwise report success for a style that was
    // never saved, having only returned the defaults. The members are untouched when any of the
    // three checks fails.
    if (!profiler.IsOpen() || !is_section_safe(name ? name : "") || !StyleExists(name))
        return 0;
    return ReadStyleKeys(style_section(name));
}

int WPDFSettings::SaveStyle(LPCSTR name) {
    if (!profiler.IsOpen() || !is_section_safe(name ? name : ""))
        return 0;
    return WriteStyleKeys(style_section(name));
}

// Restores the two folders first and then the remembered style. The steps take effect one by one,
// so a failure part way leaves the folders already read in place. It can also write to the file,
// when the default style has to be made.
int WPDFSettings::LoadConfig() {
    if (!profiler.IsOpen())
        return 0;
    CString documents = documents_folder();
    char folder[kPathSize];
    if (!profiler.ReadString(kConfigSection, "Pathname", documents, folder, sizeof folder, nullptr))
        return 0;
    lastFolder = folder;
    if (!profiler.ReadString(kConfigSection, "JTFPathname", documents, folder, sizeof folder,
                             nullptr))
        return 0;
    lastTicketFolder = folder;

    char saved[kStringSize];
    if (!profiler.ReadString(kConfigSection, "Style", "", saved, sizeof saved, nullptr))
        return 0;
    // Config may name no style, or one whose section is gone. Both cases fall back to the default
    // style's name.
    CString taken = saved;
    if (taken.IsEmpty() || !StyleExists(taken))
        taken = PDFStyleName(IDS_PDF_DEFAULT_STYLE);
    // The default style is made from the defaults only when it is missing, so a user's own
    // default style is never overwritten.
    int result = StyleExists(taken) ? LoadStyle(taken) : SaveStyle(taken);
    // Set even when the load or save above returned 0, so `currentStyle` names the style that was
    // tried, and the return value tells whether it worked.
    currentStyle = taken;
    return result;
}

int WPDFSettings::SaveConfig() {
    if (!profiler.IsOpen())
        return 0;
    CString style = PDFStyleName(IDS_PDF_CURRENT_STYLE);
    // Tested before the first write, so a style name that cannot be a section leaves the file
    // unchanged. SaveStyle repeats the test, but only after Config has been written.
    if (!is_section_safe(LPCSTR(style)))
        return 0;
    // Only the folder parts of `outputFile` and `jobTicketFile` are kept. They come back through
    // LoadConfig as `lastFolder` and `lastTicketFolder`, which are not updated here. An empty file
    // name stores an empty folder.
    if (!profiler.WriteInt(kConfigSection, "ExportRange", exportRange) ||
        !profiler.WriteString(kConfigSection, "Pathname", folder_of(outputFile)) ||
        !profiler.WriteString(kConfigSection, "JTFPathname", folder_of(jobTicketFile)))
        return 0;
    // The members always go to the current-settings style, and Config names it, so the next
    // LoadConfig loads what was saved here.
    currentStyle = style;
    if (!profiler.WriteString(kConfigSection, "Style", style))
        return 0;
    return SaveStyle(style);
}
