// The font mapper: the face, charset and simulations GDI chooses for a LOGFONT.
#pragma once

#include <optional>

#include "font_catalog.h"

namespace tvx::gdi {

struct FaceChoice {
    const GdiFamily *family = nullptr;
    const GdiFace *face = nullptr;
    BYTE charset = ANSI_CHARSET;
    LONG weight = FW_NORMAL; // tmWeight: the requested weight when bold is simulated
    bool simulate_bold = false;
    bool simulate_italic = false;
};

// An installed family of the requested name always wins; else [FontSubstitutes] of win.ini when
// its substitute is installed; else the family that fits charset, output precision, pitch and
// family best. Within the family the style nearest in slant, then weight. Nothing only when the
// catalogue is empty.
std::optional<FaceChoice> choose_face(const Catalog &catalog, const LOGFONTW &logfont);

} // namespace tvx::gdi
