// Reading, creating and saving "panose100.bin", and the preference accessors of its image.
#include "fontbay/panose/settings_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "fontbay/panose/engine_resources.h"
#include "fontbay/panose/file_replace.h"
#include "fontbay/panose/panose_engine.h"
#include "fontbay/panose/panose_lookup.h"
#include "fontbay/panose/text_field.h"
#include "win32/global_block.h"

namespace {

using tvx::bytes::get_u16;
using tvx::bytes::get_u32;

// Field offsets of the preferences block, the exception record and the spelling record.
constexpr size_t kAllowAt = 0, kShowAt = 4, kToleranceAt = 8, kNameAt = 10, kLabelAt = 74;
// The offsets follow from the field sizes: the name's 64 bytes run from 10 to 74, the label's 96
// from 74 to 170, and the number begins there.
constexpr size_t kNumberAt = 170;
// Names take 64 bytes and second names 32, which gives 0, 64, 96, 160 and then 192 for the single
// kind byte.
constexpr size_t kMissingNameAt = 0, kMissingSecondAt = 64, kSubstituteNameAt = 96;
constexpr size_t kSubstituteSecondAt = 160, kKindAt = 192;
constexpr size_t kMacintoshAt = 0, kWindowsAt = 64;
// Two 32-bit values and one 16-bit value, as fill_defaults reads them: 4 + 4 + 2.
constexpr size_t kRcDefaultsSize = 10;

// Offset and length of the text fields inside an exception record. The kind byte is not text and
// so is not listed.
constexpr GArrayCharField kExceptionText[] = {{kMissingNameAt, 64},
                                              {kMissingSecondAt, 32},
                                              {kSubstituteNameAt, 64},
                                              {kSubstituteSecondAt, 32}};
constexpr GArrayCharField kSpellingText[] = {{kMacintoshAt, 64}, {kWindowsAt, 64}};

constexpr GArrayLayout kExceptionsLayout = {kGArrayExceptions, kPanoseExceptionSize,
                                            kPanoseSettingsListCapacity, kExceptionText};
constexpr GArrayLayout kSpellingsLayout = {kGArraySpellings, kPanoseSpellingSize,
                                           kPanoseSettingsListCapacity, kSpellingText};

static_assert(kMissingSecondAt == sizeof(PanoseException::missingName) &&
                  kKindAt + 1 == kPanoseExceptionSize && kWindowsAt + 64 == kPanoseSpellingSize,
              "the records' fields fill their documented sizes");
// A change to one of the offsets or to the number's length stops the build here instead of
// shifting the file format unnoticed.
static_assert(kNumberAt + kPanoseDigits == kPanosePreferencesSize);

struct DefaultSpelling {
    const char *macintosh;
    const char *windows;
};

// Appended to a new settings image in this order. A pair may have the same name on both sides, as
// "Souvenir" does.
constexpr DefaultSpelling kDefaultSpellings[] = {
    {"American Typewriter", "AmericanTypewriter"},
    {"Brush Script", "BrushScript"},
    {"Century Old Style", "CenturyOldStyle"},
    {"Cooper Black", "CooperBlack"},
    {"Freestyle Script", "FreestyleScript"},
    {"Friz Quadrata", "FrizQuadrata"},
    {"H Franklin Gothic", "Heavy FrGothHeavy"},
    {"Letter Gothic", "LetterGothic"},
    {"Lubalin Graph", "LubalinGraph"},
    {"New Century Schlbk", "NewCenturySchlbk"},
    {"News Gothic", "NewsGothic"},
    {"Park Avenue", "ParkAvenue"},
    {"Souvenir", "Souvenir"},
    {"Trump Mediaeval", "TrumpMediaeval"},
    {"Times Roman", "TimesRoman"},
    {"Zapf Calligraphic", "ZapfCalligraphic"},
    {"Zapf Chancery", "ZapfChancery"},
    {"Zapf Dingbats", "ZapfDingbats"},
};

// Copies the full field and forces a terminator into its last byte, so a file whose 64 bytes are
// all letters yields a string of 63 and later string calls stay inside the field.
template <size_t N> void get_text(char (&field)[N], const uint8_t *p) {
    std::memcpy(field, p, N);
    field[N - 1] = 0;
}

// Writes the full field, including the bytes after the terminator, so records keep their fixed
// size.
template <size_t N> void put_text(uint8_t *p, const char (&field)[N]) {
    std::memcpy(p, field, N);
}

// Values below 0 become 0 and values above the maximum become the maximum. File, resource and
// setter values all pass through here, so the stored tolerance is in range.
uint16_t clamp_tolerance(int value) {
    return uint16_t(std::clamp(value, 0, int(kPanoseToleranceMax)));
}

PanosePreferences decode_preferences(const uint8_t *p) {
    PanosePreferences prefs{};
    prefs.allowMatching = get_u32(p + kAllowAt);
    prefs.showResults = get_u32(p + kShowAt);
    prefs.tolerance = clamp_tolerance(get_u16(p + kToleranceAt));
    get_text(prefs.defaultName, p + kNameAt);
    get_text(prefs.defaultLabel, p + kLabelAt);
    std::memcpy(prefs.defaultNumber, p + kNumberAt, kPanoseDigits);
    return prefs;
}

void encode_preferences(const PanosePreferences &prefs, tvx::bytes::Writer &out) {
    // Zeroed first, so a byte that no field covers would reach the file as 0 and not as stack
    // content.
    uint8_t p[kPanosePreferencesSize] = {};
    tvx::bytes::put_u32(p + kAllowAt, prefs.allowMatching);
    tvx::bytes::put_u32(p + kShowAt, prefs.showResults);
    tvx::bytes::put_u16(p + kToleranceAt, prefs.tolerance);
    put_text(p + kNameAt, prefs.defaultName);
    put_text(p + kLabelAt, prefs.defaultLabel);
    std::memcpy(p + kNumberAt, prefs.defaultNumber, kPanoseDigits);
    out.bytes(p, sizeof p);
}

// A fresh image with room for its path after it, zero-filled and not locked.
tvx::GlobalBlock allocate_image(const std::string &path) {
    tvx::GlobalBlock image =
        tvx::GlobalBlock::allocate(kPanoseBlockFlags, sizeof(PanoseSettings) + path.size() + 1);
    tvx::LockedBlock locked(image.get());
    if (!locked)
        return {};
    auto *settings = locked.as<PanoseSettings>();
    // Counts the terminator too: a path of 20 characters is stored as 21.
    settings->pathSize = uint32_t(path.size() + 1);
    std::memcpy(settings->path(), path.c_str(), path.size() + 1);
    return image;
}

// The lists keep their elements in blocks outside the image, so these must be freed before the
// image's own memory goes.
void free_lists(PanoseSettings &settings) {
    settings.exceptions.free_blocks();
    settings.spellings.free_blocks();
}

// A new image for the file at path, filled by fill(settings); empty when it cannot be had or
// fill fails (whatever fill gave the lists is freed then).
template <typename Fill> tvx::GlobalBlock make_image(const std::string &path, Fill &&fill) {
    tvx::GlobalBlock image = allocate_image(path);
    tvx::LockedBlock locked(image.get());
    if (!locked)
        return {};
    auto &settings = *locked.as<PanoseSettings>();
    // A fill may fail after the first list has its blocks, for instance when the second list is
    // damaged, so both lists are freed here while the image is still locked.
    if (!fill(settings)) {
        free_lists(settings);
        return {};
    }
    return image;
}

// The stored header, when the bytes begin with one of this version.
std::optional<PanoseSettingsHeader> read_header(PanoseByteSource &source) {
    uint8_t bytes[kPanoseSettingsHeaderSize];
    // A file shorter than a header, one with another magic number and one of another version are
    // all refused in the same way.
    if (!source.read(0, bytes, sizeof bytes) || get_u16(bytes) != kPanoseSettingsMagic ||
        get_u16(bytes + 2) != kPanoseSettingsVersion)
        return std::nullopt;
    PanoseSettingsHeader h{};
    h.magic = kPanoseSettingsMagic;
    h.version = kPanoseSettingsVersion;
    // The reserved words are kept as read, and PanoseSerializeSettings writes them back unchanged.
    h.reserved[0] = get_u16(bytes + 4);
    h.reserved[1] = get_u16(bytes + 6);
    h.preferencesOffset = get_u32(bytes + 8);
    h.exceptionsOffset = get_u32(bytes + 12);
    h.spellingsOffset = get_u32(bytes + 16);
    return h;
}

bool read_image(PanoseByteSource &source, PanoseSettings &settings) {
    auto header = read_header(source);
    if (!header)
        return false;
    settings.header = *header;
    uint8_t prefs[kPanosePreferencesSize];
    if (!source.read(header->preferencesOffset, prefs, sizeof prefs))
        return false;
    settings.preferences = decode_preferences(prefs);
    // A result of 0 from either list counts as failure. The caller, make_image, then frees
    // whatever the first one had read.
    return settings.exceptions.read_from(source, header->exceptionsOffset, kExceptionsLayout) > 0 &&
           settings.spellings.read_from(source, header->spellingsOffset, kSpellingsLayout) > 0;
}

bool file_exists(const std::string &path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    // A directory of that name does not count as a settings file.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Whether a file can be made where none is: made, closed and deleted again.
bool can_create(const std::string &path) {
    // CREATE_NEW fails when the file exists, so this trial can neither empty nor delete a file
    // that was already there.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return DeleteFileA(path.c_str()) != FALSE;
}

// The next NUL-terminated string of a resource block; nullopt when none is left whole.
std::optional<std::string_view> next_string(std::span<const uint8_t> block, size_t &at) {
    // Limits the start to the block's end, so a position past it finds no string instead of
    // reading outside the resource.
    auto begin = block.begin() + std::ptrdiff_t(std::min(at, block.size()));
    auto end = std::find(begin, block.end(), uint8_t(0));
    if (end == block.end())
        return std::nullopt;
    std::string_view text(reinterpret_cast<const char *>(&*begin), size_t(end - begin));
    // Steps over the terminator as well: reading "Arial" at position 0 moves the position to 6.
    // When no whole string is left, the position stays put.
    at += text.size() + 1;
    return text;
}

void note_error(PanoseEngine *engine, PanoseError error) {
    if (engine)
        engine->errorWord = PanoseErrorCode(error);
}

// The exceptions of RCDATA 6977, four strings each, until an empty missing name.
void append_default_exceptions(PanoseEngine *engine, std::span<const uint8_t> block, GArray &list) {
    size_t at = 0;
    for (;;) {
        std::optional<std::string_view> text[4];
        for (auto &t : text)
            t = next_string(block, at);
        // Testing the first and last string covers the middle ones: a failed read does not
        // advance, so the reads after it fail too. The end of the block therefore stops the loop
        // just as an empty missing name does.
        if (!text[0] || text[0]->empty() || !text[3])
            return;
        PanoseException e{};
        PanoseCopyField(e.missingName, std::string(*text[0]).c_str());
        PanoseCopyField(e.missingSecondName, std::string(*text[1]).c_str());
        PanoseCopyField(e.substituteName, std::string(*text[2]).c_str());
        PanoseCopyField(e.substituteSecondName, std::string(*text[3]).c_str());
        e.kind = kPanoseExceptionSubstitute;
        uint8_t element[kPanoseExceptionSize];
        PanoseEncodeException(e, element);
        // Stops at the first element that cannot be added. Those already in the list stay, and the
        // error goes to the engine if there is one.
        if (auto error = list.append(element); error != PanoseError::None)
            return note_error(engine, error);
    }
}

void append_default_spellings(PanoseEngine *engine, GArray &list) {
    for (const auto &d : kDefaultSpellings) {
        PanoseSpelling s{};
        PanoseCopyField(s.macintoshName, d.macintosh);
        PanoseCopyField(s.windowsName, d.windows);
        uint8_t element[kPanoseSpellingSize];
        PanoseEncodeSpelling(s, element);
        if (auto error = list.append(element); error != PanoseError::None)
            return note_error(engine, error);
    }
}

bool fill_defaults(PanoseEngine *engine, PanoseSettings &settings) {
    auto defaults = PanoseLockResource(kPanoseRcPreferenceDefaults, kPanoseRcDataType);
    auto exceptions = PanoseLockResource(kPanoseRcDefaultExceptions, kPanoseRcDataType);
    // A short defaults block is refused before its 10 bytes are read.
    if (!defaults || defaults->size() < kRcDefaultsSize || !exceptions)
        return false;
    // The offsets in the header stay zero for now; PanoseSerializeSettings works them out when the
    // image is written.
    settings.header.magic = kPanoseSettingsMagic;
    settings.header.version = kPanoseSettingsVersion;
    auto &prefs = settings.preferences;
    prefs.allowMatching = get_u32(defaults->data());
    prefs.showResults = get_u32(defaults->data() + 4);
    prefs.tolerance = clamp_tolerance(get_u16(defaults->data() + 8));
    // Sets the label and number along with the name, and marks the settings as modified.
    settings.set_default_font(kPanosePrefsDefaultFont);
    if (!settings.exceptions.init(kGArrayExceptions, kPanoseExceptionSize, 1,
                                  kPanoseSettingsListCapacity) ||
        !settings.spellings.init(kGArraySpellings, kPanoseSpellingSize, 1,
                                 kPanoseSettingsListCapacity))
        return false;
    // The lists must be initialised before this. A failed append leaves a shorter list and an
    // error code, but the new settings are still used.
    append_default_exceptions(engine, *exceptions, settings.exceptions);
    append_default_spellings(engine, settings.spellings);
    return true;
}

} // namespace

PanoseException PanoseDecodeException(const uint8_t *p) {
    PanoseException e{};
    get_text(e.missingName, p + kMissingNameAt);
    get_text(e.missingSecondName, p + kMissingSecondAt);
    get_text(e.substituteName, p + kSubstituteNameAt);
    get_text(e.substituteSecondName, p + kSubstituteSecondAt);
    e.kind = p[kKindAt];
    return e;
}

// `p` needs room for a whole record: 192 bytes of text and the kind byte. The layout matches
// PanoseDecodeException field for field.
void PanoseEncodeException(const PanoseException &e, uint8_t *p) {
    put_text(p + kMissingNameAt, e.missingName);
    put_text(p + kMissingSecondAt, e.missingSecondName);
    put_text(p + kSubstituteNameAt, e.substituteName);
    put_text(p + kSubstituteSecondAt, e.substituteSecondName);
    p[kKindAt] = e.kind;
}

PanoseSpelling PanoseDecodeSpelling(const uint8_t *p) {
    PanoseSpelling s{};
    get_text(s.macintoshName, p + kMacintoshAt);
    get_text(s.windowsName, p + kWindowsAt);
    return s;
}

void PanoseEncodeSpelling(const PanoseSpelling &s, uint8_t *p) {
    put_text(p + kMacintoshAt, s.macintoshName);
    put_text(p + kWindowsAt, s.windowsName);
}

const GArrayLayout &PanoseExceptionsLayout() {
    return kExceptionsLayout;
}

const GArrayLayout &PanoseSpellingsLayout() {
    return kSpellingsLayout;
}

void PanoseSettings::set_allow_matching(bool on) {
    preferences.allowMatching = on ? 1 : 0;
    modified = 1;
}

void PanoseSettings::set_show_results(bool on) {
    preferences.showResults = on ? 1 : 0;
    modified = 1;
}

void PanoseSettings::set_tolerance(int value) {
    preferences.tolerance = clamp_tolerance(value);
    modified = 1;
}

// The label and the number are both derived from the name as stored, so the three stay in
// agreement even if the copy had to shorten it.
void PanoseSettings::set_default_font(const char *name) {
    PanoseCopyField(preferences.defaultName, name);
    PanoseBuildLabel(preferences.defaultName, kPanoseStringPrefsDefaultSuffix,
                     preferences.defaultLabel, sizeof preferences.defaultLabel);
    PanoseLookupByName(preferences.defaultName, preferences.defaultNumber);
    modified = 1;
}

void PanoseSettings::snapshot_preferences() {
    savedPreferences = preferences;
    savedModified = modified;
}

void PanoseSettings::restore_preferences() {
    // The modified mark goes back together with the values, so edits that are taken back do not
    // leave the settings marked as changed.
    preferences = savedPreferences;
    modified = savedModified;
}

std::string PanoseSettingsPath(const char *path) {
    // A given path is used as it stands; a null one means the standard file name in the Windows
    // folder.
    if (path)
        return path;
    char folder[MAX_PATH] = "";
    GetWindowsDirectoryA(folder, sizeof folder);
    return std::string(folder) + "\\" + kPanoseSettingsFileName;
}

HGLOBAL PanoseReadSettings(PanoseByteSource &source, const std::string &path) {
    // release() passes ownership of the image to the caller, who gives it back through
    // FreeExceptionsFile. The result is null when reading failed.
    return make_image(path, [&](PanoseSettings &s) { return read_image(source, s); }).release();
}

HGLOBAL ReadExceptionsFile(const char *path) {
    const std::string file = PanoseSettingsPath(path);
    if (!file_exists(file))
        return nullptr;
    auto source = PanoseFileSource(file);
    return source ? PanoseReadSettings(*source, file) : nullptr;
}

HGLOBAL CreateExceptionsFile(PanoseEngine *engine, const char *path) {
    const std::string file = PanoseSettingsPath(path);
    // The trial runs before the image is built, so a folder that cannot be written to fails early.
    // An existing file skips it and is replaced by the defaults.
    if (!file_exists(file) && !can_create(file))
        return nullptr;
    tvx::GlobalBlock image =
        make_image(file, [&](PanoseSettings &s) { return fill_defaults(engine, s); });
    if (!image)
        return nullptr;
    // New settings are handed out only once they are on disk, so the caller never gets an image
    // whose file could not be written.
    if (WriteExceptionsFile(image.get()) != kPanoseSuccess) {
        // FreeExceptionsFile frees the lists' blocks and the image itself, so the handle is
        // released from its owner first to avoid freeing it twice.
        FreeExceptionsFile(image.release());
        return nullptr;
    }
    return image.release();
}

bool PanoseSettingsAreSound(PanoseByteSource &source) {
    auto header = read_header(source);
    const uint64_t size = source.size();
    // The offset is checked first, so the subtraction on the next line cannot wrap. With a size of
    // 300 and an offset of 250, just 50 bytes remain and the preferences do not fit.
    return header && header->preferencesOffset <= size &&
           kPanosePreferencesSize <= size - header->preferencesOffset &&
           GArray::file_form_size(source, header->exceptionsOffset, kExceptionsLayout) > 0 &&
           GArray::file_form_size(source, header->spellingsOffset, kSpellingsLayout) > 0;
}

HGLOBAL PanoseLoadOrCreateSettings(PanoseEngine *engine, const char *path) {
    const std::string file = PanoseSettingsPath(path);
    // Three outcomes follow: a missing file is created, a sound one is read, and a damaged or
    // unopenable one is set aside and replaced by defaults.
    if (!file_exists(file))
        return CreateExceptionsFile(engine, file.c_str());
    // A sound file that cannot be read now (no memory) stays as it is, and so does the engine.
    auto source = PanoseFileSource(file);
    if (source && PanoseSettingsAreSound(*source))
        return PanoseReadSettings(*source, file);
    // Closes the file before it is renamed, since an open handle could block the move.
    source.reset();
    const std::string kept = file + ".bad";
    // An earlier ".bad" copy is overwritten. If the move fails the function stops, since going on
    // would write the defaults over the file it meant to keep.
    if (!MoveFileExA(file.c_str(), kept.c_str(), MOVEFILE_REPLACE_EXISTING))
        return nullptr;
    return CreateExceptionsFile(engine, file.c_str());
}

bool PanoseSerializeSettings(PanoseSettings &settings, tvx::bytes::Writer &headerAndPreferences,
                             tvx::bytes::Writer &exceptions, tvx::bytes::Writer &spellings) {
    // The lists are written first because the spellings' offset depends on how many bytes the
    // exceptions take: with 500 bytes it is kPanoseExceptionsOffset + 500.
    const size_t exceptionBytes = settings.exceptions.write_to(exceptions);
    if (exceptionBytes == 0 || settings.spellings.write_to(spellings) == 0)
        return false;
    auto &h = settings.header;
    h.preferencesOffset = kPanosePreferencesOffset;
    h.exceptionsOffset = kPanoseExceptionsOffset;
    h.spellingsOffset = uint32_t(kPanoseExceptionsOffset + exceptionBytes);
    auto &out = headerAndPreferences;
    // Written field by field in the order read_header expects: the four words at 0, 2, 4 and 6,
    // then the offsets at 8, 12 and 16.
    out.u16(h.magic);
    out.u16(h.version);
    out.u16(h.reserved[0]);
    out.u16(h.reserved[1]);
    out.u32(h.preferencesOffset);
    out.u32(h.exceptionsOffset);
    out.u32(h.spellingsOffset);
    encode_preferences(settings.preferences, out);
    return true;
}

uint16_t WriteExceptionsFile(HGLOBAL image) {
    tvx::LockedBlock locked(image);
    // The size is checked before the block is treated as settings, so a handle to a smaller block
    // is refused.
    if (!locked || GlobalSize(image) < sizeof(PanoseSettings))
        return kPanoseFailure;
    auto &settings = *locked.as<PanoseSettings>();
    tvx::bytes::Writer head, exceptions, spellings;
    if (!PanoseSerializeSettings(settings, head, exceptions, spellings))
        return kPanoseFailure;
    bool saved = PanoseWriteFileThroughTemporary(
        settings.path(), {head.data(), exceptions.data(), spellings.data()}, PanoseReplace::Always);
    return saved ? kPanoseSuccess : kPanoseFailure;
}

void FreeExceptionsFile(HGLOBAL image) {
    if (!image)
        return;
    {
        // The lock lasts for this block alone, so the image is unlocked again before GlobalFree.
        // If it cannot be locked, the image is still freed.
        tvx::LockedBlock locked(image);
        if (locked)
            free_lists(*locked.as<PanoseSettings>());
    }
    GlobalFree(image);
}
