// Byte sources over memory and over a file read through kernel32.
#include "fontbay/panose/byte_source.h"

#include <cstring>

#include "win32/kernel32.h"

namespace {

class MemorySource final : public PanoseByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }
    bool read(uint64_t offset, void *out, size_t n) override {
        if (offset > bytes_.size() || n > bytes_.size() - offset)
            return false;
        std::memcpy(out, bytes_.data() + offset, n);
        return true;
    }

private:
    std::span<const uint8_t> bytes_;
};

class FileSource final : public PanoseByteSource {
public:
    FileSource(HANDLE file, uint64_t size) : file_(file), size_(size) {}
    ~FileSource() override { CloseHandle(file_); }
    FileSource(const FileSource &) = delete;
    FileSource &operator=(const FileSource &) = delete;

    uint64_t size() const override { return size_; }
    bool read(uint64_t offset, void *out, size_t n) override {
        if (offset > size_ || n > size_ - offset || n > 0xFFFFFFFFu)
            return false;
        LONG high = LONG(offset >> 32);
        SetLastError(NO_ERROR);
        if (SetFilePointer(file_, LONG(uint32_t(offset)), &high, FILE_BEGIN) ==
                INVALID_SET_FILE_POINTER &&
            GetLastError() != NO_ERROR)
            return false;
        DWORD got = 0;
        return ReadFile(file_, out, DWORD(n), &got, nullptr) && got == n;
    }

private:
    HANDLE file_;
    uint64_t size_;
};

} // namespace

std::unique_ptr<PanoseByteSource> PanoseMemorySource(std::span<const uint8_t> bytes) {
    return std::make_unique<MemorySource>(bytes);
}

std::unique_ptr<PanoseByteSource> PanoseFileSource(const std::string &path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) {
        CloseHandle(file);
        return nullptr;
    }
    return std::make_unique<FileSource>(file, (uint64_t(high) << 32) | low);
}
