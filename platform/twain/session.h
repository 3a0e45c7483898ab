// One open data source of one application: its TWAIN state (4 to 7), its capabilities, the
// event it waits for, and the image being transferred, with the source triplets that act on
// them. The manager checks each triplet against the state table before it gets here.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "capability.h"
#include "device.h"
#include "twain/twain.h"

namespace tvx::twain {

class SourceSession {
public:
    // `oldApplication`: the application speaks a protocol before 1.6, so unknown capabilities
    // are TWCC_BADCAP rather than TWCC_CAPUNSUPPORTED.
    SourceSession(const TW_IDENTITY &identity, std::unique_ptr<Device> device, bool oldApplication);
    ~SourceSession();
    SourceSession(const SourceSession &) = delete;
    SourceSession &operator=(const SourceSession &) = delete;

    const TW_IDENTITY &identity() const { return identity_; }
    int state() const { return state_; }

    // Answers a source triplet allowed in the present state; a failure leaves its condition
    // code for DAT_STATUS.
    TW_UINT16 handle(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message, TW_MEMREF pointer);
    // Records the condition code of a failure the manager answered for this source.
    void fail(TW_UINT16 condition) { condition_ = condition; }
    // The condition code that DAT_STATUS would report now.
    TW_UINT16 condition() const { return condition_; }

private:
    Outcome status(TW_MEMREF pointer);
    Outcome user_interface(TW_UINT16 message, TW_MEMREF pointer);
    Outcome capability(TW_UINT16 message, TW_MEMREF pointer);
    Outcome process_event(TW_MEMREF pointer);
    Outcome setup_memory_transfer(TW_MEMREF pointer);
    Outcome image_info(TW_MEMREF pointer);
    Outcome memory_transfer(TW_MEMREF pointer);
    Outcome pending_transfers(TW_UINT16 message, TW_MEMREF pointer);
    Outcome palette(TW_MEMREF pointer);

    void add_common_capabilities();
    // Starts the next image; false (with the condition kept) when the device has none.
    bool begin_image();
    // Ends the started image if it is still open.
    void finish_image();
    // After the last pending transfer: back to state 5 and, unless scripted otherwise, the
    // close request.
    void no_transfer_pending();
    void post(TW_UINT16 event);
    // Turns rows the device delivered (darkest 0) into the application's pixel flavor; the
    // flavor applies to black-and-white and gray images.
    void apply_flavor(uint8_t *rows, size_t bytes) const;

    TW_IDENTITY identity_;
    std::unique_ptr<Device> device_;
    bool oldApplication_;
    CapabilityTable capabilities_;
    int state_ = 4;
    TW_UINT16 condition_ = TWCC_SUCCESS;

    // Transfer settings.
    int64_t mechanism_ = TWSX_MEMORY;
    int64_t compression_ = TWCP_NONE;
    int64_t transferCount_ = -1;
    int64_t units_ = TWUN_INCHES;
    int64_t flavor_ = TWPF_CHOCOLATE;

    // Events: the thread that enabled the source and the event it waits for.
    DWORD thread_ = 0;
    TW_UINT16 awaited_ = MSG_NULL;

    // The image being transferred.
    TW_UINT16 pending_ = 0;
    ImageLayout image_;
    bool imageOpen_ = false;
    bool imageDone_ = false;
    TW_UINT32 rowsDone_ = 0;
    TW_UINT32 strips_ = 0;
};

} // namespace tvx::twain
