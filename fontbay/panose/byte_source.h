// Random access to the bytes of an outside file the engine reads ("panose.dat",
// "panose100.bin"): over memory the caller keeps alive, or over a file opened read-only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

class PanoseByteSource {
public:
    virtual ~PanoseByteSource() = default;
    virtual uint64_t size() const = 0;
    // Reads exactly n bytes at offset; false when it cannot.
    virtual bool read(uint64_t offset, void *out, size_t n) = 0;
};

// A source over bytes the caller keeps alive.
std::unique_ptr<PanoseByteSource> PanoseMemorySource(std::span<const uint8_t> bytes);
// A source over a file opened read-only (a Windows or native path); null when it cannot be opened.
std::unique_ptr<PanoseByteSource> PanoseFileSource(const std::string &path);
