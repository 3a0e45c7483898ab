// Test fixtures for RIFF drawing files: a writer that builds chunk trees into bytes (with sizes
// and pads that may be set wrong on purpose) and a strict walker that parses bytes back into a
// tree, checking every size, bound and pad byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace riff {

// A chunk to write: a leaf with data, or a container ("RIFF", "LIST") with a type and children.
struct Chunk {
    std::string id;
    std::string type; // containers only
    std::string data; // leaves only
    std::vector<Chunk> children;
    std::optional<uint32_t> size; // written in place of the real size
    bool pad = true;              // write the pad byte after odd contents
    // A "RIFF" or "LIST" with data is written as a leaf, to make malformed containers.
    bool container() const { return (id == "RIFF" || id == "LIST") && data.empty(); }
};

Chunk leaf(const std::string &id, const std::string &data);
Chunk list(const std::string &type, std::vector<Chunk> children);
Chunk form(const std::string &type, std::vector<Chunk> children);
std::string bytes(const Chunk &chunk);

// The link strings of a "url " chunk, one vector per list in chunk order.
struct Links {
    std::vector<std::string> anrs = {}, urls = {}, tars = {}, elbs = {}, tbgs = {};
    bool operator==(const Links &) const = default;
};
// A "url " chunk as the library writes it: one LIST per non-empty list.
Chunk url(const Links &links);
Chunk version(uint16_t value = 800);
// A drawing file: a RIFF form of the type with its "vrsn" chunk and then the chunks.
std::string drawing(std::vector<Chunk> chunks, const std::string &type = "OVX8",
                    uint16_t versionValue = 800);

// A parsed chunk.
struct Node {
    std::string id;
    std::string type;
    uint32_t size = 0;
    std::string data; // leaves
    std::vector<Node> children;
};
// Parses a whole file, one top-level chunk, and checks it strictly: sizes within their parents,
// 0 pad bytes after odd chunks, nothing after the form. On failure returns nothing and says why.
std::optional<Node> walk(const std::string &file, std::string *why = nullptr);
// A short text of a tree: ids, types, sizes and short leaf texts, e.g.
// RIFF:OVX8{vrsn(2) url {LIST:urll{urls(1)'a'}} abcd(3)'xyz'}.
std::string describe(const Node &node);
// The links of the first "url " chunk among the form's children (empty when none).
Links links_of(const Node &form);

} // namespace riff
