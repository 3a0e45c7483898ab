// Little-endian field readers and writers for file formats, chunks and byte protocols.
// Records that go to bytes are read and written field by field through these, never cast.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tvx::bytes {

// The value of a hexadecimal digit of either case, or -1.
constexpr int hex_digit(char c) {
    // Relies on digits and letters having consecutive codes: 'f' gives 'f' - 'a' + 10 = 15, while
    // 'g' matches no range and gives -1.
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
}

// Bytes 34 12 give 0x1234. Assembling from single bytes needs no alignment and ignores the host's
// byte order; the caller guarantees that two bytes are readable.
constexpr uint16_t get_u16(const uint8_t *p) { return uint16_t(p[0] | (p[1] << 8)); }
constexpr uint32_t get_u32(const uint8_t *p) {
    // Each byte is widened to unsigned before its shift, because a top byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
// Keeps the bit pattern and reads it as two's complement, so FF FF gives -1.
constexpr int16_t get_i16(const uint8_t *p) { return int16_t(get_u16(p)); }
constexpr int32_t get_i32(const uint8_t *p) { return int32_t(get_u32(p)); }
constexpr uint16_t get_u16_be(const uint8_t *p) { return uint16_t((p[0] << 8) | p[1]); }
constexpr uint32_t get_u32_be(const uint8_t *p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

inline void put_u16_be(uint8_t *p, uint16_t v) {
    p[0] = uint8_t(v >> 8);
    p[1] = uint8_t(v);
}
inline void put_u32_be(uint8_t *p, uint32_t v) {
    // The high half goes first: 0x12345678 is stored as 12 34 56 78.
    put_u16_be(p, uint16_t(v >> 16));
    put_u16_be(p + 2, uint16_t(v));
}

constexpr void put_u16(uint8_t *p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
constexpr void put_u32(uint8_t *p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
    p[2] = uint8_t(v >> 16);
    p[3] = uint8_t(v >> 24);
}

// A bounded cursor over bytes: every read checks the remaining length.
class Reader {
public:
    // Only a view is kept, so the bytes must outlive the Reader.
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}
    Reader(const void *data, size_t size)
        : data_(static_cast<const uint8_t *>(data), size) {}

    size_t offset() const { return pos_; }
    size_t size() const { return data_.size(); }
    // Cannot wrap below zero, since pos_ never passes the end of the data.
    size_t remaining() const { return data_.size() - pos_; }
    bool seek(size_t offset) {
        // An offset equal to the size is accepted and leaves the cursor at the end with nothing
        // remaining.
        if (offset > data_.size())
            return false;
        pos_ = offset;
        return true;
    }
    // Comparing n with what remains, rather than adding it to pos_ first, keeps a huge n from
    // overflowing. A refused skip leaves the cursor in place.
    bool skip(size_t n) { return n <= remaining() ? (pos_ += n, true) : false; }

    std::optional<uint8_t> u8() {
        if (remaining() < 1)
            return std::nullopt;
        return data_[pos_++];
    }
    std::optional<uint16_t> u16() {
        // A short read consumes nothing: with one byte left this returns nullopt and u8 can still
        // read that byte.
        if (remaining() < 2)
            return std::nullopt;
        auto v = get_u16(&data_[pos_]);
        pos_ += 2;
        return v;
    }
    std::optional<uint32_t> u32() {
        if (remaining() < 4)
            return std::nullopt;
        auto v = get_u32(&data_[pos_]);
        pos_ += 4;
        return v;
    }
    std::optional<int16_t> i16() {
        // The unsigned read does the length check and the advance; an empty result is passed on,
        // so it stays distinct from a stored 0.
        auto v = u16();
        return v ? std::optional<int16_t>(int16_t(*v)) : std::nullopt;
    }
    std::optional<int32_t> i32() {
        auto v = u32();
        return v ? std::optional<int32_t>(int32_t(*v)) : std::nullopt;
    }
    std::optional<uint16_t> u16_be() {
        if (remaining() < 2)
            return std::nullopt;
        auto v = get_u16_be(&data_[pos_]);
        pos_ += 2;
        return v;
    }
    std::optional<uint32_t> u32_be() {
        if (remaining() < 4)
            return std::nullopt;
        auto v = get_u32_be(&data_[pos_]);
        pos_ += 4;
        return v;
    }
    std::optional<int16_t> i16_be() {
        auto v = u16_be();
        return v ? std::optional<int16_t>(int16_t(*v)) : std::nullopt;
    }
    bool read(void *out, size_t n) {
        // All or nothing: when fewer than n bytes remain, neither the output nor the position
        // changes.
        if (remaining() < n)
            return false;
        std::memcpy(out, &data_[pos_], n);
        pos_ += n;
        return true;
    }

private:
    std::span<const uint8_t> data_;
    // Invariant: at most data_.size(). Every method that moves it checks the length first.
    size_t pos_ = 0;
};

// A growing byte buffer written field by field.
class Writer {
public:
    void u8(uint8_t v) { buf_.push_back(v); }
    void u16(uint16_t v) {
        buf_.push_back(uint8_t(v));
        buf_.push_back(uint8_t(v >> 8));
    }
    void u32(uint32_t v) {
        // Low byte first: the shifts are 0, 8, 16 and 24.
        for (int i = 0; i < 4; ++i)
            buf_.push_back(uint8_t(v >> (8 * i)));
    }
    void i16(int16_t v) { u16(uint16_t(v)); }
    void i32(int32_t v) { u32(uint32_t(v)); }
    // Big-endian fields, as font tables store them.
    void u16_be(uint16_t v) {
        buf_.push_back(uint8_t(v >> 8));
        buf_.push_back(uint8_t(v));
    }
    void u32_be(uint32_t v) {
        u16_be(uint16_t(v >> 16));
        u16_be(uint16_t(v));
    }
    void i16_be(int16_t v) { u16_be(uint16_t(v)); }
    // Overwrites four bytes already written, for fields such as lengths that are known only later.
    // Write a placeholder first; at + 4 must not exceed size().
    void patch_u32_be(size_t at, uint32_t v) { put_u32_be(&buf_[at], v); }
    void bytes(const void *p, size_t n) {
        auto b = static_cast<const uint8_t *>(p);
        // The source must not lie inside buf_ itself, as growing the vector may move its storage.
        buf_.insert(buf_.end(), b, b + n);
    }
    // The parameter type takes a four-character literal with its terminator; only the four
    // characters are written.
    void fourcc(const char (&cc)[5]) { bytes(cc, 4); }
    void patch_u32(size_t at, uint32_t v) { put_u32(&buf_[at], v); }
    size_t size() const { return buf_.size(); }
    // Gives direct access to the buffer itself; later appends may reallocate it and invalidate
    // pointers taken from it.
    std::vector<uint8_t> &data() { return buf_; }
    const std::vector<uint8_t> &data() const { return buf_; }

private:
    std::vector<uint8_t> buf_;
};

} // namespace tvx::bytes
