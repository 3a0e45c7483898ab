// The type manager's state, its root settings and its list of Type 1 faces.
#include "type_manager.h"

#include <cstdlib>
#include <mutex>

#include "tvxplat/ascii_case.h"
#include "tvxplat/root.h"
#include "win32/gdi32.h"
#include "win32/kernel32.h"

namespace tvx::atm {
namespace {

// A LOGFONT face name has room for 31 characters and its zero, so a longer family name has to
// match on those 31 alone.
constexpr size_t kFamilyNameLimit = LF_FACESIZE - 1;

struct State {
    std::mutex lock;
    bool session = false;
    WORD flags = 0;

    static State &the() {
        static State state;
        return state;
    }
};

// Nothing is cached here: each call asks for the key again, and a missing key gives the fallback.
int setting(const char *key, int fallback) {
    std::string file = std::string(TvxGetRoot()) + "/platform.ini";
    return int(GetPrivateProfileIntA("typemanager", key, fallback, file.c_str()));
}

bool same_family(std::u16string_view a, std::u16string_view b) {
    return ascii::iequals(a.substr(0, kFamilyNameLimit), b.substr(0, kFamilyNameLimit));
}

// Lower is better: another slant costs more than any weight difference; of two weights equally
// far, the lighter wins.
int distance(const fonts::FaceInfo &face, int weight, bool italic) {
    // Doubling the difference frees the lowest bit for the tie-break: for a wanted 500, a 400 face
    // costs 200 and a 600 face 201.
    int d = std::abs(int(face.weight) - weight) * 2 + (int(face.weight) > weight ? 1 : 0);
    return d + (face.italic != italic ? 10000 : 0);
}

} // namespace

bool installed() {
    return setting("installed", 1) != 0;
}

bool busy() {
    return setting("busy", 0) != 0;
}

// Sessions do not nest: after two opens a single close ends the session. The lock keeps the flag
// and the font store's switch in step.
void open_session() {
    State &state = State::the();
    std::lock_guard guard(state.lock);
    state.session = true;
    fonts::FontStore::the().set_type1_for_gdi(true);
}

void close_session() {
    State &state = State::the();
    std::lock_guard guard(state.lock);
    if (!state.session)
        return;
    state.session = false;
    fonts::FontStore::the().set_type1_for_gdi(false);
}

WORD set_flags(WORD flags, WORD mask) {
    State &state = State::the();
    std::lock_guard guard(state.lock);
    WORD previous = state.flags;
    // With previous flags 5, flags 2 and mask 3, bit 4 is kept and the result is 6; the call
    // returns 5.
    state.flags = WORD((previous & ~mask) | (flags & mask));
    return previous;
}

FaceMatch find_face(std::u16string_view family, int weight, bool italic) {
    if (family.empty())
        return {};
    if (weight <= 0)
        weight = FW_NORMAL;
    FaceMatch best;
    int best_distance = 0;
    auto set = fonts::FontStore::the().current();
    for (const auto &face : set->faces) {
        if (face->format != fonts::OutlineFormat::Type1 || !same_family(face->family, family))
            continue;
        int d = distance(*face, weight, italic);
        // The first candidate is taken whatever its distance, as best_distance starts at 0 without
        // meaning anything yet. On a tie the earlier face stays.
        if (best.face && d >= best_distance)
            continue;
        best.face = face;
        best_distance = d;
    }
    // A weight of 0 has become FW_NORMAL by now, so a 400 face counts as exact for it.
    best.exact = best.face && best.face->weight == weight && best.face->italic == italic;
    return best;
}

} // namespace tvx::atm
