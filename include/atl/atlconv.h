// Text conversions between code page 1252 and UTF-16, as objects that own their result:
// CA2W gives the wide form of ANSI text, CW2A the ANSI form of wide text (characters the code
// page lacks become '?'). With a length, zeros inside the text are kept.
#pragma once

#include <string>
#include <string_view>

#include "tvxplat/cp1252.h"
#include "win32/types.h"

class CA2W {
public:
    explicit CA2W(LPCSTR text) : text_(tvx::cp1252::widen(text ? text : "")) {}
    CA2W(LPCSTR text, size_t length) : text_(tvx::cp1252::widen(std::string_view(text, length))) {}
    operator LPCWSTR() const { return text_.c_str(); }
    size_t length() const { return text_.size(); }

private:
    std::u16string text_;
};

class CW2A {
public:
    explicit CW2A(LPCWSTR text) : text_(tvx::cp1252::narrow(text)) {}
    CW2A(LPCWSTR text, size_t length)
        : text_(tvx::cp1252::narrow(std::u16string_view(text, length))) {}
    operator LPCSTR() const { return text_.c_str(); }
    size_t length() const { return text_.size(); }

private:
    std::string text_;
};
