// The RIFF fixture writer and walker.
#include "riff_fixture.h"

#include <stdexcept>

#include "win32/bytes.h"

namespace riff {
namespace {

// Turns Chunk trees into RIFF bytes and parses such bytes into Node trees. When writing, bytes and
// contents call each other: one adds id, size and pad, the other joins the children. When reading,
// walk starts Walker::chunk at offset 0, and it calls itself for the children with the parent's
// end as the limit; the first failure ends the whole parse. Sizes are checked only when reading,
// so the writer can produce malformed files. describe and links_of work on the parsed tree.
void put_u32(std::string &out, uint32_t v) {
    uint8_t b[4];
    tvx::bytes::put_u32(b, v);
    out.append(reinterpret_cast<const char *>(b), 4);
}

// A "RIFF" or "LIST" that has data takes the leaf path, so its type and children are not written.
std::string contents(const Chunk &chunk) {
    if (!chunk.container())
        return chunk.data;
    std::string out = chunk.type;
    // The bytes of a child include its pad, so the parent's size counts it: a list with one 3-byte
    // leaf has size 4 + 8 + 3 + 1 = 16.
    for (const auto &child : chunk.children)
        out += bytes(child);
    return out;
}

// Keeps a reference to the file's bytes, which must outlive the walker. Positions are offsets from
// the start of the file at every depth.
struct Walker {
    const std::string &file;
    std::string why;

    // Keeps the first reason only, and answers false so that a check can fail and return in one
    // statement.
    bool fail(const std::string &reason) {
        if (why.empty())
            why = reason;
        return false;
    }

    // Parses the chunk at `at` inside [.., end); moves `at` past its pad byte.
    bool chunk(size_t &at, size_t end, Node &node) {
        // The subtraction is unsigned and needs `at` to be no greater than `end`; the loops and
        // the pad check below keep it so.
        if (end - at < 8)
            return fail("partial header at " + std::to_string(at));
        node.id = file.substr(at, 4);
        node.size = tvx::bytes::get_u32(reinterpret_cast<const uint8_t *>(file.data() + at + 4));
        size_t data = at + 8;
        // Compared with the room left instead of adding size to data, so a huge size cannot wrap
        // around.
        if (node.size > end - data)
            return fail(node.id + " at " + std::to_string(at) + " runs past its parent");
        size_t dataEnd = data + node.size;
        if (node.id == "RIFF" || node.id == "LIST") {
            if (node.size < 4)
                return fail(node.id + " without a type");
            node.type = file.substr(data, 4);
            // Children are held to this chunk's own end. Each successful call moves `child` on by
            // at least the 8 header bytes, so the loop ends.
            for (size_t child = data + 4; child < dataEnd;) {
                node.children.emplace_back();
                if (!chunk(child, dataEnd, node.children.back()))
                    return false;
            }
        } else {
            // A "url " node keeps its raw contents here as well as the children parsed from the
            // same bytes.
            node.data = file.substr(data, node.size);
            // The "url " chunk is a plain chunk whose contents are chunks.
            for (size_t child = data; node.id == "url " && child < dataEnd;) {
                node.children.emplace_back();
                if (!chunk(child, dataEnd, node.children.back()))
                    return false;
            }
        }
        at = dataEnd;
        // The size leaves out the pad, which must still lie inside the parent. With data at 8 and
        // size 3, the pad is at 11 and the next chunk at 12.
        if (node.size & 1) {
            if (at >= end)
                return fail(node.id + " misses its pad byte");
            if (file[at] != 0)
                return fail(node.id + " has a pad byte other than 0");
            ++at;
        }
        return true;
    }
};

void describe_into(const Node &node, std::string &out) {
    out += node.id;
    // A "url " chunk has no type but is shown with braces even when empty, as "url {}".
    if (!node.type.empty() || node.id == "url ") {
        out += node.type.empty() ? "{" : ":" + node.type + "{";
        for (size_t i = 0; i < node.children.size(); ++i) {
            if (i)
                out += " ";
            describe_into(node.children[i], out);
        }
        out += "}";
        return;
    }
    out += "(" + std::to_string(node.size) + ")";
    // Text is shown only up to 16 bytes and when all are printable. Version 800 is stored as 0x20
    // 0x03, and 0x03 fails the test, so it shows as "vrsn(2)".
    bool text = node.size <= 16;
    for (char c : node.data)
        text = text && c >= 0x20 && c < 0x7F;
    if (text && node.size)
        out += "'" + node.data + "'";
}

} // namespace

Chunk leaf(const std::string &id, const std::string &data) {
    Chunk chunk;
    chunk.id = id;
    chunk.data = data;
    return chunk;
}

Chunk list(const std::string &type, std::vector<Chunk> children) {
    Chunk chunk;
    chunk.id = "LIST";
    chunk.type = type;
    chunk.children = std::move(children);
    return chunk;
}

Chunk form(const std::string &type, std::vector<Chunk> children) {
    Chunk chunk = list(type, std::move(children));
    chunk.id = "RIFF";
    return chunk;
}

std::string bytes(const Chunk &chunk) {
    if (chunk.id.size() != 4)
        throw std::invalid_argument("chunk ids have four characters");
    std::string body = contents(chunk);
    std::string out = chunk.id;
    // A size set by the test replaces only this field; the pad below still follows the real length
    // of the body.
    put_u32(out, chunk.size.value_or(uint32_t(body.size())));
    out += body;
    if ((body.size() & 1) && chunk.pad)
        out += '\0';
    return out;
}

Chunk url(const Links &links) {
    Chunk chunk = leaf("url ", "");
    // The order here is the order of the lists in the chunk. Each stem gives the list type with
    // "l" and the string id with "s".
    const std::pair<const char *, const std::vector<std::string> *> kinds[] = {
        {"anr", &links.anrs},
        {"url", &links.urls},
        {"tar", &links.tars},
        {"elb", &links.elbs},
        {"tbg", &links.tbgs}};
    for (const auto &[stem, strings] : kinds) {
        if (strings->empty())
            continue;
        Chunk lst = list(std::string(stem) + "l", {});
        for (const auto &s : *strings)
            lst.children.push_back(leaf(std::string(stem) + "s", s));
        // Stored as data, not as children, because "url " is not a container for the writer and
        // its children would be ignored.
        chunk.data += bytes(lst);
    }
    return chunk;
}

Chunk version(uint16_t value) {
    uint8_t b[2];
    tvx::bytes::put_u16(b, value);
    return leaf("vrsn", std::string(reinterpret_cast<const char *>(b), 2));
}

std::string drawing(std::vector<Chunk> chunks, const std::string &type, uint16_t versionValue) {
    chunks.insert(chunks.begin(), version(versionValue));
    return bytes(form(type, std::move(chunks)));
}

std::optional<Node> walk(const std::string &file, std::string *why) {
    Walker walker{file, {}};
    Node root;
    size_t at = 0;
    bool ok = walker.chunk(at, file.size(), root);
    if (ok && at != file.size())
        ok = walker.fail("bytes after the form");
    // Also written on success, when it becomes empty.
    if (why)
        *why = walker.why;
    if (!ok)
        return std::nullopt;
    return root;
}

std::string describe(const Node &node) {
    std::string out;
    describe_into(node, out);
    return out;
}

Links links_of(const Node &form) {
    Links links;
    for (const auto &chunk : form.children) {
        if (chunk.id != "url ")
            continue;
        for (const auto &lst : chunk.children)
            for (const auto &s : lst.children) {
                // The string's own id decides where it goes, not the type of its list; strings
                // with other ids are skipped.
                auto *target = s.id == "anrs"   ? &links.anrs
                               : s.id == "urls" ? &links.urls
                               : s.id == "tars" ? &links.tars
                               : s.id == "elbs" ? &links.elbs
                               : s.id == "tbgs" ? &links.tbgs
                                                : nullptr;
                if (target)
                    target->push_back(s.data);
            }
        break;
    }
    return links;
}

} // namespace riff
