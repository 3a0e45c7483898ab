// A scripted data source for the scanlink tests: it answers capability triplets with set
// return and condition codes, hands out containers made from given bytes in blocks of an exact
// size, and records what MSG_SET carried.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "source_link.h"
#include "win32/kernel32.h"

class FakeSource : public WTwnSourceLink {
public:
    // MSG_GET answers with this container (when rc is TWRC_SUCCESS).
    TW_UINT16 getRc = TWRC_SUCCESS;
    TW_UINT16 getConType = TWON_ONEVALUE;
    std::vector<uint8_t> getBytes;
    SIZE_T getBlockBytes = 0; // 0: the size of getBytes
    // MSG_SET answers with this.
    TW_UINT16 setRc = TWRC_SUCCESS;
    // DAT_STATUS answers with this.
    TW_UINT16 statusRc = TWRC_SUCCESS;
    TW_UINT16 condition = TWCC_SUCCESS;

    // What the last MSG_SET carried.
    int sets = 0;
    TW_UINT16 setCap = 0;
    TW_UINT16 setConType = 0;
    std::vector<uint8_t> setBytes;
    int gets = 0;

    TW_UINT16 SendToSource(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                           TW_MEMREF pointer) override {
        if (group == DG_CONTROL && data == DAT_STATUS && message == MSG_GET) {
            if (statusRc == TWRC_SUCCESS)
                static_cast<TW_STATUS *>(pointer)->ConditionCode = condition;
            return statusRc;
        }
        if (group != DG_CONTROL || data != DAT_CAPABILITY)
            return TWRC_FAILURE;
        auto *cap = static_cast<TW_CAPABILITY *>(pointer);
        if (message == MSG_SET)
            return record_set(*cap);
        if (message == MSG_GET)
            return answer_get(*cap);
        return TWRC_FAILURE;
    }

private:
    TW_UINT16 record_set(const TW_CAPABILITY &cap) {
        ++sets;
        setCap = cap.Cap;
        setConType = cap.ConType;
        setBytes.assign(GlobalSize(cap.hContainer), 0);
        if (void *p = GlobalLock(cap.hContainer)) {
            std::memcpy(setBytes.data(), p, setBytes.size());
            GlobalUnlock(cap.hContainer);
        }
        return setRc;
    }

    TW_UINT16 answer_get(TW_CAPABILITY &cap) {
        ++gets;
        if (getRc != TWRC_SUCCESS)
            return getRc;
        SIZE_T bytes = getBlockBytes ? getBlockBytes : getBytes.size();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        void *p = GlobalLock(block);
        std::memcpy(p, getBytes.data(), std::min(bytes, getBytes.size()));
        GlobalUnlock(block);
        cap.ConType = getConType;
        cap.hContainer = block;
        return TWRC_SUCCESS;
    }
};

// Bytes of a container record: header fields then items, as the source lays them out.
class ContainerBytes {
public:
    ContainerBytes &u16(uint16_t v) { return raw(&v, 2); }
    ContainerBytes &u32(uint32_t v) { return raw(&v, 4); }
    ContainerBytes &raw(const void *p, size_t n) {
        auto *b = static_cast<const uint8_t *>(p);
        bytes.insert(bytes.end(), b, b + n);
        return *this;
    }
    ContainerBytes &fill(size_t n, uint8_t first) {
        for (size_t i = 0; i < n; ++i)
            bytes.push_back(uint8_t(first + i));
        return *this;
    }
    std::vector<uint8_t> bytes;
};
