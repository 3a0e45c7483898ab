// The growable array of fixed-size elements that every engine list is made of: a header and up
// to four global-memory blocks. Its file form (in "panose100.bin") is the 92-byte header,
// little-endian, followed by each block's allocated elements.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <type_traits>

#include "fontbay/panose/byte_source.h"
#include "fontbay/panose/panose_result.h"
#include "win32/bytes.h"
#include "win32/kernel32.h"

// Every object of the engine is a moveable, zero-filled, shareable block.
inline constexpr UINT kPanoseBlockFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE;

inline constexpr size_t kGArrayBlocks = 4;
inline constexpr uint16_t kGArrayMaxElements = 16384; // a list never holds or reports more
inline constexpr size_t kGArrayFileHeaderSize = 92;
inline constexpr uint16_t kGArrayNoIndex = 0xFFFF;
// An append reserves room for this many elements at once.
inline constexpr uint16_t kGArrayGrowth = 2;

enum GArrayType : uint32_t {
    kGArrayExceptions = 0,
    kGArraySpellings = 1,
    kGArrayFontRecords = 3,
};

// A char[] field of an element, terminated at its last byte whenever it is read from a file.
struct GArrayCharField {
    uint16_t offset;
    uint16_t size;
};

// What a list of one kind must look like in its file form.
struct GArrayLayout {
    uint32_t type;
    uint16_t elementSize;
    uint16_t capacity;
    std::span<const GArrayCharField> charFields;
};

// Element i lives in block i / capacity at position i % capacity and exists while that position
// is below the block's count in use. The header owns its blocks and backups: free_blocks()
// releases them. While the array is locked, locked[b] holds block b's address; structural
// changes keep a locked array locked (with fresh addresses). A zero-filled header is an empty
// array.
struct GArray {
    uint32_t type;
    uint32_t modified; // set by every change
    uint16_t elementSize;
    uint16_t capacity; // elements per block
    uint16_t inUse[kGArrayBlocks];
    uint16_t allocated[kGArrayBlocks];
    HGLOBAL blocks[kGArrayBlocks];
    uint8_t *locked[kGArrayBlocks];
    HGLOBAL backups[kGArrayBlocks];
    uint16_t backupInUse[kGArrayBlocks];
    uint16_t backupAllocated[kGArrayBlocks];
    uint32_t backupModified; // the modified flag as the snapshot found it

    // Zeroes the header (which must own no blocks) and reserves initialCount elements. Returns
    // the reserved count; 0 when the blocks cannot be had or four blocks are not enough.
    uint16_t init(uint32_t listType, uint16_t size, uint16_t initialCount, uint16_t blockCapacity);
    // Frees the blocks and backups and empties the array.
    void free_blocks();

    // Elements in use, at most kGArrayMaxElements.
    uint16_t count() const;
    // One past the highest index in use: the range an index loop covers.
    uint16_t index_bound() const;
    bool exists(uint16_t i) const;
    // The next element in use after i, or kGArrayNoIndex.
    uint16_t next(uint16_t i) const;

    // Locks every block; false (and nothing locked) when one cannot be locked or the array is
    // locked already.
    bool lock();
    void unlock();
    bool is_locked() const;
    // Element i of a locked array, anywhere below its block's allocated count; null otherwise.
    uint8_t *element(uint16_t i) const;
    // Element i of a locked array while it is in use; null otherwise.
    uint8_t *element_in_use(uint16_t i) const { return exists(i) ? element(i) : nullptr; }

    // Copies element i (in use) out; false when it does not exist or cannot be reached.
    bool read(uint16_t i, void *out) const;
    // Copies into element i, anywhere below its block's allocated count.
    bool write(uint16_t i, const void *in);
    // Room for n more elements, walking the blocks in order. firstBlock (optional) receives the
    // first block that got room.
    PanoseError reserve(uint16_t n, size_t *firstBlock = nullptr);
    // Appends a copy of the element; its index goes to *index when given.
    PanoseError append(const void *in, uint16_t *index = nullptr);
    // Removes element i: the rest of its block moves down one place, later blocks keep their
    // indices, the vacated slot is zeroed.
    bool remove(uint16_t i);

    // Copies every block aside with its counts: kPanoseSuccess or kPanoseOutOfMemory.
    uint16_t snapshot();
    // Puts the copies back with the modified flag as it was then; false when there is no
    // snapshot.
    bool restore();
    // Forgets the copies.
    void discard();

    // Appends the file form; the bytes written, 0 when a block cannot be read. Handles and
    // addresses go out as zeros.
    size_t write_to(tvx::bytes::Writer &out) const;
    // The bytes of a sound file form at offset: its header is a list of the layout's kind and
    // the source holds all its blocks. 0 otherwise. Nothing is allocated.
    static size_t file_form_size(PanoseByteSource &source, uint64_t offset,
                                 const GArrayLayout &layout);
    // Reads the file form at offset into this empty header; the bytes read, or 0 (and the
    // header empty) when it is not sound or its blocks cannot be had or read. Block handles
    // and addresses are its own; stored backups are ignored.
    size_t read_from(PanoseByteSource &source, uint64_t offset, const GArrayLayout &layout);
};

// An array's blocks locked for the holder's life. An array that a caller further out has
// locked already stays locked as it is (and that caller unlocks it), so a dialog that a
// mapping pass opens works on the lists the pass holds.
class GArrayLock {
public:
    explicit GArrayLock(GArray &array) : array_(array), mine_(!array.is_locked() && array.lock()) {}
    ~GArrayLock() {
        if (mine_)
            array_.unlock();
    }
    GArrayLock(const GArrayLock &) = delete;
    GArrayLock &operator=(const GArrayLock &) = delete;

    explicit operator bool() const { return array_.is_locked(); }

private:
    GArray &array_;
    bool mine_;
};

static_assert(std::is_trivially_copyable_v<GArray> && std::is_standard_layout_v<GArray>,
              "the header lives in zero-filled global memory");
