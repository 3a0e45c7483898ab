// Reads what the font store keeps about each face of a font file through FreeType and the table
// readers, and a Type 1 face's kerning pairs from its metrics file.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "tvxplat/fontstore.h"

namespace tvx::fonts {

// The usable faces of one file: TrueType-outline faces and Type 1 faces. CFF-flavoured OpenType,
// bitmap-only and unreadable files give none.
std::vector<std::shared_ptr<const FaceInfo>> read_font_file(FT_Library library,
                                                            const std::string &path);

// The .afm beside a Type 1 file (same stem, any case, a regular file), empty when none.
std::string find_metrics_file(const std::string &fontPath);

// Selects the charmap the store promises for a face (see LockedFace).
void select_charmap(FT_Face face, const FaceInfo &info);

// Gives a Type 1 face what its metrics file adds (kerning), from the file's bytes read once here;
// nothing when the file cannot be read.
void attach_metrics(FT_Face face, const std::string &metricsPath);

// A Type 1 face's KPX pairs mapped to glyph indices through its glyph names.
std::vector<GlyphKern> read_metrics_kerning(FT_Face face, const std::string &metricsPath);

// Bytes of a regular file, at most `limit` of them; empty when it cannot be read or is not a
// regular file (a pipe is not waited for).
std::string read_small_file(const std::string &path, size_t limit);

} // namespace tvx::fonts
