// The type manager's own state and font list: whether it is installed (a root setting), its
// client session, its flags, and the Type 1 faces of the font set found by family and style.
#pragma once

#include <memory>
#include <string_view>

#include "tvxplat/fontstore.h"
#include "win32/types.h"

namespace tvx::atm {

// [typemanager] installed of "<root>/platform.ini" (default 1): 0 is a machine without the
// type manager.
bool installed();
// [typemanager] busy (default 0): 1 makes the type manager refuse to let its client go.
bool busy();

// The client's session: while it is open GDI enumerates and realises the Type 1 faces.
void open_session();
void close_session();

// Sets the bits of `mask` to those of `flags`; the previous flags.
WORD set_flags(WORD flags, WORD mask);

struct FaceMatch {
    std::shared_ptr<const fonts::FaceInfo> face;
    bool exact = false; // the face has exactly the weight class and slant asked for
};

// The Type 1 face of a family (compared without case on its first 31 characters) nearest to a
// weight class (0 = 400) and slant: the same slant first, then the nearest weight, the lighter
// of two equally near. An empty match when the family is not the type manager's.
FaceMatch find_face(std::u16string_view family, int weight, bool italic);

} // namespace tvx::atm
