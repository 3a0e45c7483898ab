// The barcode font names: a name is a barcode name when, upper-cased, it begins with an entry of
// the group its start chooses.
#include <cctype>
#include <cstring>
#include <span>
#include <string>

#include "fontbay/enumerated_faces.h"

namespace {

// Sorts typeface names into barcode and other names by comparing their beginnings with constant
// upper-case tables. The tables are reached through kGroups, whose order is the search order: the
// first group that accepts the start of a name decides alone, and a miss inside it is final.
// Nothing is kept between calls.
const char *const kC39[] = {"C39HRP24DH", "C39HRP24DL", "C39HRP24DM", "C39HRP36DL", "C39HRP36DM",
                            "C39HRP48DH", "C39HRP48DL", "C39HRP48DM", "C39HRP60DH", "C39HRP60DL",
                            "C39HRP60DM", "C39HRP72DL", "C39HRP72DM", "C39P12DH",   "C39P12DL",
                            "C39P12DM",   "C39P24DH",   "C39P24DL",   "C39P24DM",   "C39P36DL",
                            "C39P36DM",   "C39P48DH",   "C39P48DL",   "C39P48DM",   "C39P60DH",
                            "C39P60DL",   "C39P60DM",   "C39P72DL",   "C39P72DM"};
const char *const kEan[] = {"EANBWRP36", "EANBWRP36X", "EANBWRP72", "EANBWRP72X",
                            "EANP36",    "EANP36X",    "EANP72",    "EANP72X"};
const char *const kInt[] = {"INTHRP24DL", "INTHRP24DM", "INTHRP36DL", "INTHRP36DM", "INTHRP48DL",
                            "INTHRP48DM", "INTHRP60DL", "INTHRP60DM", "INTHRP72DL", "INTHRP72DM",
                            "INTP12DL",   "INTP12DM",   "INTP24DL",   "INTP24DM",   "INTP36DL",
                            "INTP36DM",   "INTP48DL",   "INTP48DM",   "INTP60DL",   "INTP60DM",
                            "INTP72DL",   "INTP72DM"};
const char *const kUpc[] = {"UPCBWRP36",   "UPCBWRP36X", "UPCBWRP72",   "UPCBWRP72X", "UPCEBWRP36",
                            "UPCEBWRP36X", "UPCEBWRP72", "UPCEBWRP72X", "UPCEP36",    "UPCEP36X",
                            "UPCEP72",     "UPCEP72X",   "UPCHR",       "UPCP36",     "UPCP36X",
                            "UPCP72",      "UPCP72X"};
const char *const kPostnet[] = {"POSTNET", "POSTNETHR"};
const char *const kOther[] = {"FIMCODES"};

struct BarcodeGroup {
    const char *prefix; // null for the group of every other name
    std::span<const char *const> entries;
};

// The null prefix accepts whatever name reaches it, so that group has to stay last; a group placed
// after it would not be reached.
const BarcodeGroup kGroups[] = {
    {"C39", kC39}, {"EAN", kEan},         {"INT", kInt},
    {"UPC", kUpc}, {"POSTNET", kPostnet}, {nullptr, kOther},
};

// A name shorter than the prefix compares unequal, so "UPC" does not match "UPCHR".
bool starts_with(const std::string &name, const char *prefix) {
    return name.compare(0, std::strlen(prefix), prefix) == 0;
}

} // namespace

bool FMIsBarcodeFontName(const char *name) {
    if (!name)
        return false;
    std::string upper = name;
    // toupper is undefined for negative values other than EOF, so a byte such as 0xE9 goes through
    // unsigned char first.
    for (char &c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    for (const BarcodeGroup &group : kGroups) {
        if (group.prefix && !starts_with(upper, group.prefix))
            continue;
        // Text may follow an entry: "c39p24dm Bold" matches C39P24DM, while "Interstate" enters
        // the INT group, matches no entry there and is refused.
        for (const char *entry : group.entries)
            if (starts_with(upper, entry))
                return true;
        return false;
    }
    return false;
}
