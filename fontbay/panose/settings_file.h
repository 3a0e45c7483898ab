// "panose100.bin": the user's font-matching preferences, matching exceptions and alternate
// spellings. In memory it is one settings image in a global-memory block; on disk a 20-byte
// header, the 180-byte preferences block and the two lists in their array file form, all
// little-endian and read field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "fontbay/panose/byte_source.h"
#include "fontbay/panose/garray.h"
#include "fontbay/panose/panose_number.h"

struct PanoseEngine;

inline constexpr uint16_t kPanoseSettingsMagic = 0x1204;
inline constexpr uint16_t kPanoseSettingsVersion = 0x1002;
inline constexpr size_t kPanoseSettingsHeaderSize = 20;
inline constexpr size_t kPanosePreferencesSize = 180;
inline constexpr uint32_t kPanosePreferencesOffset = 20;
inline constexpr uint32_t kPanoseExceptionsOffset = 200;
inline constexpr uint16_t kPanoseToleranceMax = 60;
inline constexpr uint16_t kPanoseSettingsListCapacity = 256;
inline constexpr char kPanoseSettingsFileName[] = "panose100.bin";
inline constexpr char kPanosePrefsDefaultFont[] = "AvantGarde Bk BT-Normal";

// The preferences block.
struct PanosePreferences {
    uint32_t allowMatching;
    uint32_t showResults;
    uint16_t tolerance; // 0-60
    char defaultName[64];
    char defaultLabel[96]; // the name followed by " (PANOSE default)"
    uint8_t defaultNumber[kPanoseDigits];
};

struct PanoseSettingsHeader {
    uint16_t magic;
    uint16_t version;
    uint16_t reserved[2];
    uint32_t preferencesOffset;
    uint32_t exceptionsOffset;
    uint32_t spellingsOffset;
};

// A matching exception (193 bytes in its list).
enum PanoseExceptionKind : uint8_t {
    kPanoseExceptionPrefsDefault = 0, // the preferences' default font
    kPanoseExceptionFMDefault = 1,    // the font manager's default font
    kPanoseExceptionSubstitute = 2,   // the named substitute
};

struct PanoseException {
    char missingName[64];
    char missingSecondName[32];
    char substituteName[64];
    char substituteSecondName[32];
    uint8_t kind;
};
inline constexpr uint16_t kPanoseExceptionSize = 193;

// An alternate spelling (128 bytes in its list).
struct PanoseSpelling {
    char macintoshName[64];
    char windowsName[64];
};
inline constexpr uint16_t kPanoseSpellingSize = 128;

// An element of the two lists and back, field by field.
PanoseException PanoseDecodeException(const uint8_t *element);
void PanoseEncodeException(const PanoseException &exception, uint8_t *element);
PanoseSpelling PanoseDecodeSpelling(const uint8_t *element);
void PanoseEncodeSpelling(const PanoseSpelling &spelling, uint8_t *element);

// The layouts the two lists must have in the file.
const GArrayLayout &PanoseExceptionsLayout();
const GArrayLayout &PanoseSpellingsLayout();

// The settings image. The file's path follows it in its block, NUL-terminated, so that no
// path is too long to be saved back where it was read.
struct PanoseSettings {
    uint32_t modified; // the preferences changed (the lists have flags of their own)
    uint32_t pathSize; // bytes of the path after the image, its terminator included
    PanoseSettingsHeader header;
    PanosePreferences preferences;
    PanosePreferences savedPreferences; // taken when the preferences dialog opens
    uint32_t savedModified;             // the modified flag as the snapshot found it
    GArray exceptions;
    GArray spellings;

    const char *path() const { return reinterpret_cast<const char *>(this + 1); }
    char *path() { return reinterpret_cast<char *>(this + 1); }
    bool any_modified() const { return modified || exceptions.modified || spellings.modified; }
    void clear_modified() { modified = exceptions.modified = spellings.modified = 0; }

    // Each setter marks the preferences modified.
    void set_allow_matching(bool on);
    void set_show_results(bool on);
    // Clamped to 0-60.
    void set_tolerance(int value);
    // The name (at most 63 characters), its label with string 6976 and its PANOSE number.
    void set_default_font(const char *name);
    void snapshot_preferences();
    // Puts the snapshot back with the preferences' modified flag as it was then, so that a
    // change kept before the snapshot is still saved.
    void restore_preferences();
};

// The path a null path means: "panose100.bin" in the Windows folder.
std::string PanoseSettingsPath(const char *path);

// The settings of an engine that opens: the file as read; else, once a file that cannot be
// read as settings is kept as "<path>.bad" (replacing an older one), a fresh file. Null when
// neither works: a file that cannot be set aside is never overwritten, and a sound file that
// cannot be read for want of memory is left as it is.
HGLOBAL PanoseLoadOrCreateSettings(PanoseEngine *engine, const char *path);
// Whether the bytes are a settings file of this version whose parts all lie within them.
bool PanoseSettingsAreSound(PanoseByteSource &source);

// Reads the file: null when it does not exist, is not a settings file of this version, or its
// bytes are damaged or run short.
HGLOBAL ReadExceptionsFile(const char *path);
// Reads settings bytes from any source; the image records `path` as its file.
HGLOBAL PanoseReadSettings(PanoseByteSource &source, const std::string &path);
// Makes the settings of a fresh installation (RCDATA 6976 and 6977, the default font, the
// default spellings) and writes them to the file; null when a resource is missing or the file
// cannot be written. An append error (9 or 11) stops filling its list and goes to the engine's
// error word when an engine is given.
HGLOBAL CreateExceptionsFile(PanoseEngine *engine, const char *path);
// Saves the image to its file through a temporary file: 0, or kPanoseFailure with the old
// file in place.
uint16_t WriteExceptionsFile(HGLOBAL settings);
// The file form of the image: the offsets in its header are set to where the parts go.
bool PanoseSerializeSettings(PanoseSettings &settings, tvx::bytes::Writer &headerAndPreferences,
                             tvx::bytes::Writer &exceptions, tvx::bytes::Writer &spellings);
// Frees both lists' blocks and the image.
void FreeExceptionsFile(HGLOBAL settings);
