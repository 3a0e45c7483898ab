// The registry store's file form. Each line is one record: "K <path>" names a key by its full
// path from a predefined root and makes it the current key; "V <name> <type> <hex data>" is a
// value of the current key ("@" names the default value, "%40" a value named "@"). Names escape
// their spaces, controls, '%' and bytes above 0x7E as %XX. The writer always ends a line with '\n',
// so a last line without one is a truncated file.
#include "registry_store.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "tvxplat/ascii_case.h"

namespace tvx::registry {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::string escape(const std::string &s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x21 || c == '%' || c >= 0x7F) {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    return out;
}

// Decodes the %XX escapes of a name; false when one is cut short or not hex.
bool unescape(std::string_view s, std::string &out) {
    out.clear();
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out += s[i];
            continue;
        }
        if (s.size() - i < 3)
            return false;
        int high = hex_digit(s[i + 1]), low = hex_digit(s[i + 2]);
        if (high < 0 || low < 0)
            return false;
        out += char(high << 4 | low);
        i += 2;
    }
    return true;
}

bool decode_hex(std::string_view hex, std::vector<uint8_t> &out) {
    if (hex.size() % 2)
        return false;
    out.clear();
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = hex_digit(hex[i]), low = hex_digit(hex[i + 1]);
        if (high < 0 || low < 0)
            return false;
        out.push_back(uint8_t(high << 4 | low));
    }
    return true;
}

bool decode_type(std::string_view digits, DWORD &type) {
    if (digits.empty() || !std::isdigit(static_cast<unsigned char>(digits[0])))
        return false;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), type);
    return error == std::errc() && end == digits.data() + digits.size();
}

// The fields of a record after its kind, separated by single spaces.
std::vector<std::string_view> fields(std::string_view rest) {
    std::vector<std::string_view> out;
    for (size_t at = 0;;) {
        size_t space = rest.find(' ', at);
        out.push_back(rest.substr(at, space == std::string_view::npos ? space : space - at));
        if (space == std::string_view::npos)
            return out;
        at = space + 1;
    }
}

bool is_root_name(std::string_view name) {
    for (const char *r : kRootNames)
        if (name == r)
            return true;
    return false;
}

// The key a "K" record names, made as needed; null when the path is damaged or over the limits.
Key *key_of_record(Key &store, std::string_view encoded) {
    std::string path;
    if (!unescape(encoded, path))
        return nullptr;
    std::vector<std::string> folded, names;
    for (size_t at = 0;;) {
        size_t slash = path.find('\\', at);
        std::string name = path.substr(at, slash == std::string::npos ? slash : slash - at);
        bool isRoot = names.empty();
        if (isRoot ? !is_root_name(name) : !key_name_fits(name))
            return nullptr;
        if (names.size() > kMaxKeyDepth)
            return nullptr;
        folded.push_back(isRoot ? name : ascii::folded(name));
        names.push_back(std::move(name));
        if (slash == std::string::npos)
            break;
        at = slash + 1;
    }
    return make_keys(store, folded, names);
}

bool read_value(Key &key, const std::vector<std::string_view> &f) {
    if (f.size() != 3 || f[0].empty())
        return false;
    Value v;
    if (f[0] != "@" && !unescape(f[0], v.name))
        return false;
    if (!decode_type(f[1], v.type) || !decode_hex(f[2], v.data))
        return false;
    std::string folded = ascii::folded(v.name);
    key.values[folded] = std::move(v);
    return true;
}

std::string value_name_field(const std::string &name) {
    if (name.empty())
        return "@";
    return name == "@" ? "%40" : escape(name);
}

void write_key(std::string &out, const std::string &path, const Key &k) {
    out += "K " + escape(path) + "\n";
    for (auto &[folded, v] : k.values) {
        out += "V " + value_name_field(v.name) + " " + std::to_string(v.type) + " ";
        char buf[3];
        for (uint8_t b : v.data) {
            std::snprintf(buf, sizeof buf, "%02X", b);
            out += buf;
        }
        out += "\n";
    }
}

} // namespace

std::unique_ptr<Key> empty_store() {
    auto store = std::make_unique<Key>();
    for (const char *r : kRootNames) {
        store->children[r] = std::make_unique<Key>();
        store->children[r]->name = r;
    }
    return store;
}

Key *make_keys(Key &store, const std::vector<std::string> &path,
               const std::vector<std::string> &names) {
    Key *k = &store;
    for (size_t i = 0; i < path.size(); ++i) {
        auto &slot = k->children[path[i]];
        if (!slot) {
            slot = std::make_unique<Key>();
            slot->name = names[i];
        }
        k = slot.get();
    }
    return k;
}

std::unique_ptr<Key> parse_store(std::string_view bytes) {
    auto store = empty_store();
    Key *current = nullptr;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        if (end == std::string_view::npos)
            return nullptr;
        std::string_view line = bytes.substr(at, end - at);
        at = end + 1;
        if (line.size() < 2 || line[1] != ' ')
            return nullptr;
        auto f = fields(line.substr(2));
        if (line[0] == 'K') {
            current = f.size() == 1 ? key_of_record(*store, f[0]) : nullptr;
            if (!current)
                return nullptr;
        } else if (line[0] != 'V' || !current || !read_value(*current, f)) {
            return nullptr;
        }
    }
    return store;
}

std::string write_store(const Key &store) {
    // Depth first, children in enumeration order, with an explicit stack: a deep tree must not
    // take the call stack with it.
    struct Pending {
        const Key *key;
        std::string path;
    };
    std::vector<Pending> pending;
    auto push_children = [&pending](const Key &k, const std::string &prefix) {
        for (auto it = k.children.rbegin(); it != k.children.rend(); ++it)
            pending.push_back({it->second.get(), prefix + it->second->name});
    };
    std::string out;
    push_children(store, "");
    while (!pending.empty()) {
        Pending next = std::move(pending.back());
        pending.pop_back();
        write_key(out, next.path, *next.key);
        push_children(*next.key, next.path + "\\");
    }
    return out;
}

} // namespace tvx::registry
