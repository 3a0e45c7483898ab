// Strings from module resource tables, wsprintf, and the code page 1252 character helpers.
#include <cstdarg>
#include <cstring>
#include <string>

#include "tvxplat/cp1252.h"
#include "tvxplat/resources.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

uint8_t byte(char c) {
    return static_cast<uint8_t>(c);
}

// A pointer argument below 0x10000 is a character passed by value; null falls under this too and
// so is not read through.
bool is_single_char(const void *p) {
    return (reinterpret_cast<uintptr_t>(p) >> 16) == 0;
}

// Width counts sign and prefix: -42 at width 6 with `zero` gives -00042, and 255 in base 16 with
// `alt`, `zero` and width 8 gives 0x0000ff. `left` beats `zero`, and so does a given precision,
// which pads the digits alone.
void format_integer(std::string &out, uint64_t magnitude, bool negative, int base, bool upper,
                    bool left, bool zero, bool alt, int width, int precision) {
    char digits[32];
    int n = 0;
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Digits come out lowest first and are reversed into body below; the do-while gives 0 its one
    // digit. The longest 64-bit number in base 10 has 20 digits, so 32 places suffice.
    do {
        digits[n++] = set[magnitude % unsigned(base)];
        magnitude /= unsigned(base);
    } while (magnitude);
    std::string body;
    for (int i = n; i < precision; ++i)
        body += '0';
    while (n)
        body += digits[--n];
    std::string prefix = negative ? "-" : "";
    if (alt && base == 16)
        prefix += upper ? "0X" : "0x";
    int pad = width - int(prefix.size() + body.size());
    if (pad <= 0) {
        out += prefix + body;
    } else if (left) {
        out += prefix + body + std::string(size_t(pad), ' ');
    } else if (zero && precision < 0) {
        out += prefix + std::string(size_t(pad), '0') + body;
    } else {
        out += std::string(size_t(pad), ' ') + prefix + body;
    }
}

// Precision cuts before width pads: "abcdef" with width 5 and precision 3 gives two spaces and
// "abc". A negative precision means no cut.
void format_text(std::string &out, const std::string &s, bool left, int width, int precision) {
    std::string t =
        precision >= 0 && size_t(precision) < s.size() ? s.substr(0, size_t(precision)) : s;
    int pad = width - int(t.size());
    if (pad > 0 && !left)
        out.append(size_t(pad), ' ');
    out += t;
    if (pad > 0 && left)
        out.append(size_t(pad), ' ');
}

// Copies the string resource `id` into a caller's buffer of `size` units, truncated and
// terminated, each byte as `unit` makes it; its length, or 0 when there is no such string.
template <class Unit, class Convert>
int load_string(HINSTANCE instance, UINT id, Unit *buffer, int size, Convert unit) {
    const char *text = TvxFindString(instance, id);
    if (!buffer || size <= 0)
        return 0;
    if (!text) {
        // The buffer is emptied too, so a caller that ignores the 0 still finds a terminated
        // string.
        buffer[0] = 0;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return 0;
    }
    int n = std::min(int(std::strlen(text)), size - 1);
    for (int i = 0; i < n; ++i)
        buffer[i] = unit(byte(text[i]));
    buffer[n] = 0;
    return n;
}

} // namespace

extern "C" {

TVX_EXPORT int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int size) {
    return load_string(instance, id, buffer, size, [](uint8_t b) { return char(b); });
}

// One byte becomes one unit, so the length matches that of LoadStringA for the same size.
TVX_EXPORT int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int size) {
    return load_string(instance, id, buffer, size, tvx::cp1252::to_unicode);
}

// Builds the text in s and copies it out at the end, at most 1023 characters and the terminator.
// `out` must have room for the result, as no size is passed.
static int WINAPI wvsprintfA(LPSTR out, LPCSTR format, va_list args) {
    constexpr size_t kLimit = 1024;
    std::string s;
    for (const char *p = format; *p && s.size() < kLimit; ++p) {
        if (*p != '%') {
            s += *p;
            continue;
        }
        ++p;
        bool left = false, zero = false, alt = false;
        for (;; ++p) {
            if (*p == '-')
                left = true;
            else if (*p == '0')
                zero = true;
            else if (*p == '#')
                alt = true;
            else
                break;
        }
        int width = 0, precision = -1;
        while (*p >= '0' && *p <= '9')
            width = width * 10 + (*p++ - '0');
        if (*p == '.') {
            precision = 0;
            for (++p; *p >= '0' && *p <= '9'; ++p)
                precision = precision * 10 + (*p - '0');
        }
        bool wide = false, longlong = false;
        if (*p == 'l') {
            wide = true; // LONG is 32 bits; "ls" is a wide string
            ++p;
        } else if (*p == 'h') {
            ++p;
        } else if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
            longlong = true;
            p += 3;
        }
        switch (*p) {
        case 'd':
        case 'i': {
            // The argument must be taken at the width the caller passed, or the ones after it
            // would be read wrongly. Only I64 takes 64 bits here; an l prefix still takes 32.
            int64_t v = longlong ? va_arg(args, int64_t) : int64_t(va_arg(args, int32_t));
            format_integer(s, uint64_t(v < 0 ? -v : v), v < 0, 10, false, left, zero, false, width,
                           precision);
            break;
        }
        case 'u':
        case 'x':
        case 'X': {
            uint64_t v = longlong ? va_arg(args, uint64_t) : uint64_t(va_arg(args, uint32_t));
            format_integer(s, v, false, *p == 'u' ? 10 : 16, *p == 'X', left, zero, alt, width,
                           precision);
            break;
        }
        case 'c':
            format_text(s, std::string(1, char(va_arg(args, int))), left, width, -1);
            break;
        case 'C':
            format_text(s,
                        tvx::cp1252::narrow(std::u16string(1, char16_t(va_arg(args, int))).c_str()),
                        left, width, -1);
            break;
        case 's':
            if (wide) {
                const WCHAR *w = va_arg(args, const WCHAR *);
                format_text(s, w ? tvx::cp1252::narrow(w) : "(null)", left, width, precision);
            } else {
                const char *a = va_arg(args, const char *);
                format_text(s, a ? a : "(null)", left, width, precision);
            }
            break;
        case 'S': {
            const WCHAR *w = va_arg(args, const WCHAR *);
            format_text(s, w ? tvx::cp1252::narrow(w) : "(null)", left, width, precision);
            break;
        }
        case 0:
            // The format ended inside a conversion: stepping back lets the loop's own ++p land on
            // the terminator and stop there, not beyond it.
            --p;
            break;
        default:
            // Covers %% as well as unknown letters: the character is written and no argument is
            // used.
            s += *p;
            break;
        }
    }
    // The loop tests the length only between conversions, so a single wide one can overshoot the
    // limit and is cut here.
    if (s.size() > kLimit - 1)
        s.resize(kLimit - 1);
    std::memcpy(out, s.c_str(), s.size() + 1);
    return int(s.size());
}

TVX_EXPORT int __cdecl wsprintfA(LPSTR out, LPCSTR format, ...) {
    va_list args;
    va_start(args, format);
    int n = wvsprintfA(out, format, args);
    va_end(args);
    return n;
}

TVX_EXPORT LPSTR WINAPI CharUpperA(LPSTR s) {
    if (is_single_char(s))
        return reinterpret_cast<LPSTR>(uintptr_t(tvx::cp1252::to_upper(uint8_t(uintptr_t(s)))));
    for (char *p = s; *p; ++p)
        *p = char(tvx::cp1252::to_upper(byte(*p)));
    return s;
}

TVX_EXPORT LPSTR WINAPI CharLowerA(LPSTR s) {
    if (is_single_char(s))
        return reinterpret_cast<LPSTR>(uintptr_t(tvx::cp1252::to_lower(uint8_t(uintptr_t(s)))));
    for (char *p = s; *p; ++p)
        *p = char(tvx::cp1252::to_lower(byte(*p)));
    return s;
}

// Works by count, not by terminator: a zero byte inside the length does not stop it. A null
// pointer gives 0.
TVX_EXPORT DWORD WINAPI CharUpperBuffA(LPSTR s, DWORD length) {
    for (DWORD i = 0; s && i < length; ++i)
        s[i] = char(tvx::cp1252::to_upper(byte(s[i])));
    return s ? length : 0;
}

TVX_EXPORT DWORD WINAPI CharLowerBuffA(LPSTR s, DWORD length) {
    for (DWORD i = 0; s && i < length; ++i)
        s[i] = char(tvx::cp1252::to_lower(byte(s[i])));
    return s ? length : 0;
}

static BOOL WINAPI IsCharUpperA(CHAR c) {
    return tvx::cp1252::is_upper(byte(c));
}
static BOOL WINAPI IsCharLowerA(CHAR c) {
    return tvx::cp1252::is_lower(byte(c));
}
// ß, ª and º, the bytes 0xDF, 0xAA and 0xBA, are letters without a case partner in code page 1252,
// so they are named on their own.
TVX_EXPORT BOOL WINAPI IsCharAlphaA(CHAR c) {
    return IsCharUpperA(c) || IsCharLowerA(c) || byte(c) == 0xDF || byte(c) == 0xAA ||
           byte(c) == 0xBA;
}

// Compares lower-cased bytes by their unsigned value, a null string as an empty one. A shorter
// string sorts before its extension: at the end of "ab" against "abc", 0 meets c and gives -1.
TVX_EXPORT int WINAPI lstrcmpiA(LPCSTR a, LPCSTR b) {
    a = a ? a : "";
    b = b ? b : "";
    for (;; ++a, ++b) {
        int x = tvx::cp1252::to_lower(byte(*a)), y = tvx::cp1252::to_lower(byte(*b));
        if (x != y)
            return x < y ? -1 : 1;
        if (!x)
            return 0;
    }
}

// Case decides only between strings that are otherwise equal: "a" against "B" is settled by the
// folded compare, "a" against "A" gives -1 further down. Equal folding also means equal length, so
// testing *a alone ends the loop in time for both.
TVX_EXPORT int WINAPI lstrcmpA(LPCSTR a, LPCSTR b) {
    if (int folded = lstrcmpiA(a, b))
        return folded;
    a = a ? a : "";
    b = b ? b : "";
    for (; *a; ++a, ++b) {
        if (*a == *b)
            continue;
        // Same letter in another case: lower case sorts first.
        return tvx::cp1252::is_lower(byte(*a)) ? -1 : 1;
    }
    return 0;
}

} // extern "C"
