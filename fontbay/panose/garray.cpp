// The growable array: reserving room block by block, appends and removals, snapshots for the
// dialogs' Cancel, and the file form with its header checked before any block is read.
#include "fontbay/panose/garray.h"

#include <algorithm>
#include <cstring>

#include "win32/global_block.h"

namespace {

struct Position {
    size_t block;
    uint16_t at;
};

Position position_of(const GArray &a, uint16_t i) {
    if (a.capacity == 0)
        return {kGArrayBlocks, 0};
    return {size_t(i / a.capacity), uint16_t(i % a.capacity)};
}

uint16_t index_of(const GArray &a, size_t block, uint16_t at) {
    return uint16_t(block * a.capacity + at);
}

size_t block_bytes(const GArray &a, uint16_t elements) {
    return size_t(elements) * a.elementSize;
}

// Runs fn(address) over block b: through the array's own lock, or a lock of its own.
template <typename Fn> bool with_block(const GArray &a, size_t b, Fn &&fn) {
    if (a.locked[b]) {
        fn(a.locked[b]);
        return true;
    }
    tvx::LockedBlock lock(a.blocks[b]);
    if (!lock)
        return false;
    fn(lock.as<uint8_t>());
    return true;
}

// Grows (or makes) block b to hold `elements`. A locked block is unlocked around the move and
// locked again, so the array's one lock on it stays; a new block of a locked array is locked.
bool grow_block(GArray &a, size_t b, uint16_t elements, bool arrayLocked) {
    const SIZE_T bytes = block_bytes(a, elements);
    if (!a.blocks[b]) {
        a.blocks[b] = GlobalAlloc(kPanoseBlockFlags, bytes);
        if (!a.blocks[b])
            return false;
        if (arrayLocked)
            a.locked[b] = static_cast<uint8_t *>(GlobalLock(a.blocks[b]));
        return true;
    }
    const bool wasLocked = a.locked[b] != nullptr;
    if (wasLocked)
        GlobalUnlock(a.blocks[b]);
    a.locked[b] = nullptr;
    HGLOBAL grown = GlobalReAlloc(a.blocks[b], bytes, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (grown)
        a.blocks[b] = grown;
    if (wasLocked)
        a.locked[b] = static_cast<uint8_t *>(GlobalLock(a.blocks[b]));
    return grown != nullptr;
}

uint16_t total(const uint16_t (&counts)[kGArrayBlocks]) {
    uint32_t n = 0;
    for (uint16_t c : counts)
        n += c;
    return uint16_t(std::min<uint32_t>(n, kGArrayMaxElements));
}

// Room left for appends: below the element limit and within the four blocks.
uint16_t room_left(const GArray &a) {
    uint32_t inBlocks = 0;
    for (size_t b = 0; b < kGArrayBlocks; ++b)
        inBlocks += a.capacity - std::min(a.allocated[b], a.capacity);
    return uint16_t(std::min<uint32_t>(inBlocks, kGArrayMaxElements - a.count()));
}

void put_counts(tvx::bytes::Writer &out, const uint16_t (&counts)[kGArrayBlocks]) {
    for (uint16_t c : counts)
        out.u16(c);
}

void put_zeros(tvx::bytes::Writer &out, size_t words) {
    for (size_t i = 0; i < words; ++i)
        out.u32(0);
}

void get_counts(const uint8_t *p, uint16_t (&counts)[kGArrayBlocks]) {
    for (size_t b = 0; b < kGArrayBlocks; ++b)
        counts[b] = tvx::bytes::get_u16(p + 2 * b);
}

// Offsets within the file form of the header.
constexpr size_t kTypeAt = 0, kModifiedAt = 4, kElementSizeAt = 8, kCapacityAt = 10;
constexpr size_t kInUseAt = 12, kAllocatedAt = 20;

bool matches_layout(const uint8_t *header, const GArrayLayout &layout,
                    const uint16_t (&inUse)[kGArrayBlocks],
                    const uint16_t (&allocated)[kGArrayBlocks]) {
    using tvx::bytes::get_u16;
    using tvx::bytes::get_u32;
    if (get_u32(header + kTypeAt) != layout.type ||
        get_u16(header + kElementSizeAt) != layout.elementSize ||
        get_u16(header + kCapacityAt) != layout.capacity || layout.elementSize == 0)
        return false;
    for (size_t b = 0; b < kGArrayBlocks; ++b)
        if (inUse[b] > allocated[b] || allocated[b] > layout.capacity)
            return false;
    return true;
}

void terminate_fields(uint8_t *element, std::span<const GArrayCharField> fields) {
    for (const auto &f : fields)
        element[f.offset + f.size - 1] = 0;
}

// Reads `bytes` of elements into a block and terminates their char fields.
bool read_block(HGLOBAL block, PanoseByteSource &source, uint64_t at, size_t bytes,
                const GArrayLayout &layout) {
    tvx::LockedBlock data(block);
    if (!data || !source.read(at, data.data(), bytes))
        return false;
    for (size_t e = 0; e < bytes; e += layout.elementSize)
        terminate_fields(data.as<uint8_t>() + e, layout.charFields);
    return true;
}

} // namespace

uint16_t GArray::init(uint32_t listType, uint16_t size, uint16_t initialCount,
                      uint16_t blockCapacity) {
    *this = GArray{};
    type = listType;
    elementSize = size;
    capacity = blockCapacity;
    if (size == 0 || blockCapacity == 0 || initialCount > kGArrayBlocks * size_t(blockCapacity))
        return 0;
    if (reserve(initialCount) != PanoseError::None) {
        free_blocks();
        *this = GArray{};
        return 0;
    }
    return initialCount;
}

void GArray::free_blocks() {
    unlock();
    discard();
    for (size_t b = 0; b < kGArrayBlocks; ++b) {
        if (blocks[b])
            GlobalFree(blocks[b]);
        blocks[b] = nullptr;
        inUse[b] = allocated[b] = 0;
    }
}

uint16_t GArray::count() const {
    return total(inUse);
}

uint16_t GArray::index_bound() const {
    for (size_t b = kGArrayBlocks; b-- > 0;)
        if (inUse[b] > 0)
            return index_of(*this, b, inUse[b]);
    return 0;
}

bool GArray::exists(uint16_t i) const {
    const Position p = position_of(*this, i);
    return p.block < kGArrayBlocks && p.at < inUse[p.block];
}

uint16_t GArray::next(uint16_t i) const {
    const uint16_t bound = index_bound();
    for (uint32_t j = uint32_t(i) + 1; j < bound; ++j)
        if (exists(uint16_t(j)))
            return uint16_t(j);
    return kGArrayNoIndex;
}

bool GArray::lock() {
    if (is_locked())
        return false;
    for (size_t b = 0; b < kGArrayBlocks; ++b) {
        if (!blocks[b])
            continue;
        locked[b] = static_cast<uint8_t *>(GlobalLock(blocks[b]));
        if (!locked[b]) {
            unlock();
            return false;
        }
    }
    return true;
}

void GArray::unlock() {
    for (size_t b = 0; b < kGArrayBlocks; ++b) {
        if (locked[b])
            GlobalUnlock(blocks[b]);
        locked[b] = nullptr;
    }
}

bool GArray::is_locked() const {
    return std::any_of(std::begin(locked), std::end(locked), [](auto *p) { return p != nullptr; });
}

uint8_t *GArray::element(uint16_t i) const {
    const Position p = position_of(*this, i);
    if (p.block >= kGArrayBlocks || p.at >= allocated[p.block] || !locked[p.block])
        return nullptr;
    return locked[p.block] + block_bytes(*this, p.at);
}

bool GArray::read(uint16_t i, void *out) const {
    if (!exists(i))
        return false;
    const Position p = position_of(*this, i);
    return with_block(*this, p.block, [&](uint8_t *data) {
        std::memcpy(out, data + block_bytes(*this, p.at), elementSize);
    });
}

bool GArray::write(uint16_t i, const void *in) {
    const Position p = position_of(*this, i);
    if (p.block >= kGArrayBlocks || p.at >= allocated[p.block])
        return false;
    bool done = with_block(*this, p.block, [&](uint8_t *data) {
        std::memcpy(data + block_bytes(*this, p.at), in, elementSize);
    });
    if (done)
        modified = 1;
    return done;
}

PanoseError GArray::reserve(uint16_t n, size_t *firstBlock) {
    if (uint32_t(count()) + n > kGArrayMaxElements)
        return PanoseError::ListFull;
    const bool arrayLocked = is_locked();
    uint32_t need = n;
    bool reported = false;
    for (size_t b = 0; b < kGArrayBlocks && need > 0; ++b) {
        uint16_t room = capacity - std::min(allocated[b], capacity);
        uint16_t give = uint16_t(std::min<uint32_t>(room, need));
        if (give == 0)
            continue;
        if (!grow_block(*this, b, uint16_t(allocated[b] + give), arrayLocked))
            return PanoseError::NoMemory;
        allocated[b] = uint16_t(allocated[b] + give);
        need -= give;
        if (!reported && firstBlock)
            *firstBlock = b;
        reported = true;
    }
    return need > 0 ? PanoseError::ListFull : PanoseError::None;
}

PanoseError GArray::append(const void *in, uint16_t *index) {
    size_t b = 0;
    while (b < kGArrayBlocks && inUse[b] >= allocated[b])
        ++b;
    if (b == kGArrayBlocks) {
        uint16_t room = room_left(*this);
        if (room == 0)
            return PanoseError::ListFull;
        if (auto error = reserve(std::min(kGArrayGrowth, room), &b); error != PanoseError::None)
            return error;
    }
    const uint16_t at = inUse[b];
    bool done = with_block(*this, b, [&](uint8_t *data) {
        std::memcpy(data + block_bytes(*this, at), in, elementSize);
    });
    if (!done)
        return PanoseError::NoMemory;
    ++inUse[b];
    modified = 1;
    if (index)
        *index = index_of(*this, b, at);
    return PanoseError::None;
}

bool GArray::remove(uint16_t i) {
    if (!exists(i))
        return false;
    const Position p = position_of(*this, i);
    const uint16_t last = uint16_t(inUse[p.block] - 1);
    bool done = with_block(*this, p.block, [&](uint8_t *data) {
        std::memmove(data + block_bytes(*this, p.at), data + block_bytes(*this, uint16_t(p.at + 1)),
                     block_bytes(*this, uint16_t(last - p.at)));
        std::memset(data + block_bytes(*this, last), 0, elementSize);
    });
    if (!done)
        return false;
    inUse[p.block] = last;
    modified = 1;
    return true;
}

uint16_t GArray::snapshot() {
    discard();
    for (size_t b = 0; b < kGArrayBlocks; ++b) {
        if (!blocks[b])
            continue;
        const size_t bytes = block_bytes(*this, allocated[b]);
        tvx::GlobalBlock copy = tvx::GlobalBlock::allocate(kPanoseBlockFlags, bytes);
        tvx::LockedBlock target(copy.get());
        bool copied = target && with_block(*this, b, [&](uint8_t *data) {
                          std::memcpy(target.data(), data, bytes);
                      });
        if (!copied) {
            discard();
            return kPanoseOutOfMemory;
        }
        backups[b] = copy.release();
    }
    std::copy(std::begin(inUse), std::end(inUse), backupInUse);
    std::copy(std::begin(allocated), std::end(allocated), backupAllocated);
    backupModified = modified;
    return kPanoseSuccess;
}

bool GArray::restore() {
    if (std::none_of(std::begin(backups), std::end(backups), [](HGLOBAL h) { return h; }))
        return false;
    const bool arrayLocked = is_locked();
    unlock();
    for (size_t b = 0; b < kGArrayBlocks; ++b) {
        if (blocks[b])
            GlobalFree(blocks[b]);
        blocks[b] = backups[b]; // a block made after the snapshot is gone with it
        backups[b] = nullptr;
    }
    std::copy(std::begin(backupInUse), std::end(backupInUse), inUse);
    std::copy(std::begin(backupAllocated), std::end(backupAllocated), allocated);
    std::fill(std::begin(backupInUse), std::end(backupInUse), 0);
    std::fill(std::begin(backupAllocated), std::end(backupAllocated), 0);
    modified = backupModified;
    backupModified = 0;
    if (arrayLocked)
        lock();
    return true;
}

void GArray::discard() {
    for (size_t b = 0; b < kGArrayBlocks; ++b) {
        if (backups[b])
            GlobalFree(backups[b]);
        backups[b] = nullptr;
        backupInUse[b] = backupAllocated[b] = 0;
    }
}

size_t GArray::write_to(tvx::bytes::Writer &out) const {
    const size_t start = out.size();
    out.u32(type);
    out.u32(modified);
    out.u16(elementSize);
    out.u16(capacity);
    put_counts(out, inUse);
    put_counts(out, allocated);
    put_zeros(out, 3 * kGArrayBlocks); // block handles, addresses, backup handles
    put_counts(out, backupInUse);
    put_counts(out, backupAllocated);
    for (size_t b = 0; b < kGArrayBlocks; ++b) {
        if (!blocks[b] || allocated[b] == 0)
            continue;
        const size_t bytes = block_bytes(*this, allocated[b]);
        if (!with_block(*this, b, [&](uint8_t *data) { out.bytes(data, bytes); })) {
            out.data().resize(start);
            return 0;
        }
    }
    return out.size() - start;
}

size_t GArray::file_form_size(PanoseByteSource &source, uint64_t offset,
                              const GArrayLayout &layout) {
    uint8_t header[kGArrayFileHeaderSize];
    if (!source.read(offset, header, sizeof header))
        return 0;
    uint16_t storedInUse[kGArrayBlocks], storedAllocated[kGArrayBlocks];
    get_counts(header + kInUseAt, storedInUse);
    get_counts(header + kAllocatedAt, storedAllocated);
    if (!matches_layout(header, layout, storedInUse, storedAllocated))
        return 0;
    uint64_t bytes = sizeof header;
    for (uint16_t elements : storedAllocated)
        bytes += uint64_t(elements) * layout.elementSize;
    const uint64_t size = source.size();
    return offset <= size && bytes <= size - offset ? size_t(bytes) : 0;
}

size_t GArray::read_from(PanoseByteSource &source, uint64_t offset, const GArrayLayout &layout) {
    *this = GArray{};
    const size_t bytes = file_form_size(source, offset, layout);
    uint8_t header[kGArrayFileHeaderSize];
    if (bytes == 0 || !source.read(offset, header, sizeof header))
        return 0;
    uint16_t storedInUse[kGArrayBlocks], storedAllocated[kGArrayBlocks];
    get_counts(header + kInUseAt, storedInUse);
    get_counts(header + kAllocatedAt, storedAllocated);
    type = layout.type;
    modified = tvx::bytes::get_u32(header + kModifiedAt);
    elementSize = layout.elementSize;
    capacity = layout.capacity;

    uint64_t at = offset + sizeof header;
    for (size_t b = 0; b < kGArrayBlocks; ++b) {
        if (storedAllocated[b] == 0)
            continue;
        const size_t blockSize = block_bytes(*this, storedAllocated[b]);
        blocks[b] = GlobalAlloc(kPanoseBlockFlags, blockSize);
        if (!read_block(blocks[b], source, at, blockSize, layout)) {
            free_blocks();
            *this = GArray{};
            return 0;
        }
        allocated[b] = storedAllocated[b];
        inUse[b] = storedInUse[b];
        at += blockSize;
    }
    return bytes;
}
