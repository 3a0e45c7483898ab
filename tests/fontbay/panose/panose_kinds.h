// The kinds of face a PANOSE number tells apart (sans, serif, monospace, script, symbol): a
// shared check of the tests that map fonts by kind.
#pragma once

#include <string>

#include "fontbay/panose/panose_number.h"

namespace panose_test {

// Whether a number has the family and serif-style digits of the kind (the proportion for
// monospace).
inline bool fits_kind(const std::string &kind, const PanoseNumber &n) {
    constexpr uint8_t kTextFamily = 2, kScriptFamily = 3, kPictorialFamily = 5;
    constexpr uint8_t kFirstSans = 11, kLastSans = 15, kFirstSerif = 2, kLastSerif = 10;
    constexpr uint8_t kMonospaced = 9;
    if (kind == "sans")
        return n[0] == kTextFamily && n[1] >= kFirstSans && n[1] <= kLastSans &&
               n[3] != kMonospaced;
    if (kind == "serif")
        return n[0] == kTextFamily && n[1] >= kFirstSerif && n[1] <= kLastSerif &&
               n[3] != kMonospaced;
    if (kind == "monospace")
        return n[0] == kTextFamily && n[3] == kMonospaced;
    if (kind == "script")
        return n[0] == kScriptFamily;
    if (kind == "symbol")
        return n[0] == kPictorialFamily;
    return false;
}

} // namespace panose_test
