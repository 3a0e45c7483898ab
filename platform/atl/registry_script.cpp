// Reading registry scripts: replacements first, then tokens (bare words, single-quoted strings
// with doubled quotes, '='), then the grammar of roots, keys, values and blocks, with every
// limit checked so that no script can make the reader fail in any way but an empty answer.
#include "registry_script.h"

#include <cstdint>

#include "tvxplat/cp1252.h"
#include "win32/bytes.h"

namespace tvx::atl {
namespace {

constexpr int kMaxDepth = 32;             // blocks inside blocks
constexpr size_t kMaxNameLength = 255;    // the registry's own limit for a key name
constexpr size_t kMaxValueLength = 16383; // a value name's

bool same_word(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (cp1252::to_lower(uint8_t(a[i])) != cp1252::to_lower(uint8_t(b[i])))
            return false;
    return true;
}

bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

struct Token {
    std::string text;
    bool quoted = false;

    // An unquoted word of the grammar, ignoring case.
    bool is(std::string_view word) const { return !quoted && same_word(text, word); }
    bool is_punctuation() const { return is("{") || is("}") || is("="); }
};

class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    // The next token, or nothing at the end or at a damaged token (see failed).
    std::optional<Token> next() {
        if (ahead_) {
            auto token = std::move(*ahead_);
            ahead_.reset();
            return token;
        }
        return read();
    }
    const std::optional<Token> &peek() {
        if (!ahead_)
            ahead_ = read();
        return *ahead_;
    }
    bool failed() const { return failed_; }

private:
    std::optional<Token> read() {
        while (at_ < text_.size() && is_space(text_[at_]))
            ++at_;
        if (at_ == text_.size())
            return std::nullopt;
        if (text_[at_] == '\'')
            return quoted();
        if (text_[at_] == '=') {
            ++at_;
            return Token{"=", false};
        }
        size_t start = at_;
        while (at_ < text_.size() && !is_space(text_[at_]) && text_[at_] != '=' &&
               text_[at_] != '\'')
            ++at_;
        return Token{std::string(text_.substr(start, at_ - start)), false};
    }

    // A quoted string: '' inside stands for one quote.
    std::optional<Token> quoted() {
        Token token{{}, true};
        ++at_;
        for (;;) {
            size_t end = text_.find('\'', at_);
            if (end == std::string_view::npos) {
                failed_ = true;
                return std::nullopt;
            }
            token.text.append(text_.substr(at_, end - at_));
            at_ = end + 1;
            if (at_ < text_.size() && text_[at_] == '\'') {
                token.text += '\'';
                ++at_;
                continue;
            }
            return token;
        }
    }

    std::string_view text_;
    size_t at_ = 0;
    std::optional<std::optional<Token>> ahead_;
    bool failed_ = false;
};

std::optional<HKEY> root_key(const Token &t) {
    if (t.is("HKCR") || t.is("HKEY_CLASSES_ROOT"))
        return HKEY_CLASSES_ROOT;
    if (t.is("HKCU") || t.is("HKEY_CURRENT_USER"))
        return HKEY_CURRENT_USER;
    if (t.is("HKLM") || t.is("HKEY_LOCAL_MACHINE"))
        return HKEY_LOCAL_MACHINE;
    if (t.is("HKU") || t.is("HKEY_USERS"))
        return HKEY_USERS;
    return std::nullopt;
}

// A d value: decimal, or hex after 0x, within 32 bits.
std::optional<uint32_t> number(const std::string &text) {
    bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (text.empty() || text == "0x" || text == "0X")
        return std::nullopt;
    uint64_t value = 0;
    for (size_t i = hex ? 2 : 0; i < text.size(); ++i) {
        int d = hex ? bytes::hex_digit(text[i])
                    : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
        if (d < 0)
            return std::nullopt;
        value = value * (hex ? 16 : 10) + uint64_t(d);
        if (value > UINT32_MAX)
            return std::nullopt;
    }
    return uint32_t(value);
}

// A b value: pairs of hex digits.
std::optional<std::vector<BYTE>> binary(const std::string &text) {
    if (text.size() % 2)
        return std::nullopt;
    std::vector<BYTE> bytes;
    for (size_t i = 0; i < text.size(); i += 2) {
        int high = bytes::hex_digit(text[i]), low = bytes::hex_digit(text[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(BYTE(high << 4 | low));
    }
    return bytes;
}

// A key's name: the grammar's words only when quoted, no backslash (one key per name).
bool valid_key_name(const Token &t) {
    bool keyword = t.is("val") || t.is("NoRemove") || t.is("ForceRemove") || t.is("Delete");
    return !t.is_punctuation() && !keyword && !t.text.empty() && t.text.size() <= kMaxNameLength &&
           t.text.find('\\') == std::string::npos;
}

class Parser {
public:
    explicit Parser(std::string_view script) : tokens_(script) {}

    std::optional<std::vector<ScriptRoot>> parse() {
        std::vector<ScriptRoot> roots;
        while (auto t = tokens_.next()) {
            auto root = root_key(*t);
            if (!root || !expect("{"))
                return std::nullopt;
            ScriptRoot block{*root, {}};
            if (!body(block.keys, nullptr, 1))
                return std::nullopt;
            roots.push_back(std::move(block));
        }
        if (tokens_.failed())
            return std::nullopt;
        return roots;
    }

private:
    bool expect(std::string_view word) {
        auto t = tokens_.next();
        return t && t->is(word);
    }

    // Keys (and, inside a key, named values) up to the block's closing brace.
    bool body(std::vector<ScriptKey> &keys,
              std::vector<std::pair<std::string, ScriptValue>> *values, int depth) {
        if (depth > kMaxDepth)
            return false;
        for (;;) {
            auto t = tokens_.next();
            if (!t)
                return false;
            if (t->is("}"))
                return true;
            if (values && t->is("val")) {
                if (!named_value(*values))
                    return false;
                continue;
            }
            if (!key(std::move(*t), keys, depth))
                return false;
        }
    }

    bool named_value(std::vector<std::pair<std::string, ScriptValue>> &values) {
        auto name = tokens_.next();
        if (!name || name->is_punctuation() || name->text.size() > kMaxValueLength || !expect("="))
            return false;
        auto v = value();
        if (!v)
            return false;
        values.emplace_back(name->text, std::move(*v));
        return true;
    }

    bool key(Token t, std::vector<ScriptKey> &keys, int depth) {
        ScriptKey key;
        using Removal = ScriptKey::Removal;
        Removal removal = t.is("NoRemove")      ? Removal::NoRemove
                          : t.is("ForceRemove") ? Removal::ForceRemove
                          : t.is("Delete")      ? Removal::Delete
                                                : Removal::Normal;
        if (removal != Removal::Normal) {
            auto name = tokens_.next();
            if (!name)
                return false;
            t = std::move(*name);
        }
        if (!valid_key_name(t))
            return false;
        key.removal = removal;
        key.name = std::move(t.text);
        if (tokens_.peek() && tokens_.peek()->is("=")) {
            tokens_.next();
            key.value = value();
            if (!key.value)
                return false;
        }
        if (tokens_.peek() && tokens_.peek()->is("{")) {
            tokens_.next();
            if (!body(key.keys, &key.values, depth + 1))
                return false;
        }
        keys.push_back(std::move(key));
        return true;
    }

    std::optional<ScriptValue> value() {
        auto type = tokens_.next();
        auto data = tokens_.next();
        if (!type || !data || type->quoted || data->is_punctuation())
            return std::nullopt;
        if (type->is("s")) {
            std::vector<BYTE> bytes(data->text.begin(), data->text.end());
            bytes.push_back(0);
            return ScriptValue{REG_SZ, std::move(bytes)};
        }
        if (type->is("d")) {
            auto n = number(data->text);
            if (!n)
                return std::nullopt;
            return ScriptValue{REG_DWORD,
                               {BYTE(*n), BYTE(*n >> 8), BYTE(*n >> 16), BYTE(*n >> 24)}};
        }
        if (type->is("b")) {
            auto bytes = binary(data->text);
            if (!bytes)
                return std::nullopt;
            return ScriptValue{REG_BINARY, std::move(*bytes)};
        }
        return std::nullopt;
    }

    Tokens tokens_;
};

} // namespace

std::optional<std::string> substitute(std::string_view script,
                                      const AtlRegistrarReplacement *replacements) {
    std::string out;
    out.reserve(script.size());
    for (size_t at = 0; at < script.size();) {
        size_t percent = script.find('%', at);
        out.append(script.substr(at, percent == std::string_view::npos ? percent : percent - at));
        if (percent == std::string_view::npos)
            break;
        size_t close = script.find('%', percent + 1);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string_view name = script.substr(percent + 1, close - percent - 1);
        at = close + 1;
        if (name.empty()) {
            out += '%';
            continue;
        }
        const AtlRegistrarReplacement *found = nullptr;
        for (const AtlRegistrarReplacement *r = replacements; r && r->key && !found; ++r)
            if (same_word(name, r->key))
                found = r;
        if (!found)
            return std::nullopt;
        out += found->value ? found->value : "";
    }
    return out;
}

std::optional<std::vector<ScriptRoot>> parse_script(std::string_view script) {
    return Parser(script).parse();
}

} // namespace tvx::atl
