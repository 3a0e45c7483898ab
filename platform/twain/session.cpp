// The source triplets of an open data source and the states they move it through.
#include "session.h"

#include <algorithm>
#include <cstring>

#include "events.h"
#include "units.h"
#include "win32/global_block.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace tvx::twain {

namespace {

constexpr TW_UINT32 kPreferredStripBytes = 64 * 1024;

std::vector<int64_t> range(int64_t from, int64_t to) {
    std::vector<int64_t> values;
    for (int64_t v = from; v <= to; ++v)
        values.push_back(v);
    return values;
}

// A fixed list of choices of which one is current, held by the session.
ChoiceModel held_choice(std::vector<int64_t> offered, int64_t &value, int64_t powerOn) {
    ChoiceModel model;
    model.offered = [offered] { return offered; };
    model.current = [&value] { return value; };
    model.powerOn = [powerOn] { return powerOn; };
    model.apply = [&value](int64_t v) {
        value = v;
        return true;
    };
    return model;
}

// The application's buffer of a strip: a pointer, or a global handle that stays locked while
// the strip is written.
class StripBuffer {
public:
    explicit StripBuffer(const TW_MEMORY &memory) : lock_(handle_of(memory)) {
        if (!memory.TheMem)
            return;
        if (memory.Flags & TWMF_HANDLE) {
            data_ = lock_.as<uint8_t>();
            size_ = data_ ? std::min<size_t>(memory.Length, GlobalSize(memory.TheMem)) : 0;
        } else if (memory.Flags & TWMF_POINTER) {
            data_ = static_cast<uint8_t *>(memory.TheMem);
            size_ = memory.Length;
        }
    }

    uint8_t *data() const { return data_; }
    size_t size() const { return size_; }

private:
    static HGLOBAL handle_of(const TW_MEMORY &memory) {
        return memory.Flags & TWMF_HANDLE ? static_cast<HGLOBAL>(memory.TheMem) : nullptr;
    }

    LockedBlock lock_;
    uint8_t *data_ = nullptr;
    size_t size_ = 0;
};

} // namespace

SourceSession::SourceSession(const TW_IDENTITY &identity, std::unique_ptr<Device> device,
                             bool oldApplication)
    : identity_(identity), device_(std::move(device)), oldApplication_(oldApplication) {
    add_common_capabilities();
    device_->add_capabilities(capabilities_, [this] { return TW_UINT16(units_); });
}

SourceSession::~SourceSession() {
    finish_image();
}

void SourceSession::add_common_capabilities() {
    capabilities_.add(
        make_choice(ICAP_XFERMECH, held_choice({TWSX_MEMORY}, mechanism_, TWSX_MEMORY)));
    capabilities_.add(
        make_choice(ICAP_COMPRESSION, held_choice({TWCP_NONE}, compression_, TWCP_NONE)));
    capabilities_.add(
        make_choice(ICAP_UNITS, held_choice(range(TWUN_INCHES, TWUN_PIXELS), units_, TWUN_INCHES)));
    capabilities_.add(make_choice(
        ICAP_PIXELFLAVOR, held_choice({TWPF_CHOCOLATE, TWPF_VANILLA}, flavor_, TWPF_CHOCOLATE)));
    ValueModel count;
    count.itemType = TWTY_INT16;
    count.current = [this] { return transferCount_; };
    count.powerOn = -1;
    count.apply = [this](int64_t v) {
        if (v != -1 && (v < 1 || v > 32767))
            return false;
        transferCount_ = v;
        return true;
    };
    capabilities_.add(make_value(CAP_XFERCOUNT, std::move(count)));
    capabilities_.add(
        make_list(CAP_SUPPORTEDCAPS, TWTY_UINT16, [this] { return capabilities_.ids(); }));
}

TW_UINT16 SourceSession::handle(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                                TW_MEMREF pointer) {
    Outcome outcome = failed(TWCC_BADPROTOCOL);
    if (group == DG_CONTROL) {
        switch (data) {
        case DAT_STATUS:
            return status(pointer).rc; // the query keeps no condition of its own
        case DAT_USERINTERFACE:
            outcome = user_interface(message, pointer);
            break;
        case DAT_CAPABILITY:
            outcome = capability(message, pointer);
            break;
        case DAT_EVENT:
            outcome = process_event(pointer);
            break;
        case DAT_SETUPMEMXFER:
            outcome = setup_memory_transfer(pointer);
            break;
        case DAT_PENDINGXFERS:
            outcome = pending_transfers(message, pointer);
            break;
        }
    } else if (group == DG_IMAGE) {
        switch (data) {
        case DAT_IMAGEINFO:
            outcome = image_info(pointer);
            break;
        case DAT_IMAGEMEMXFER:
            outcome = memory_transfer(pointer);
            break;
        case DAT_PALETTE8:
            outcome = palette(pointer);
            break;
        }
    }
    if (outcome.rc == TWRC_FAILURE)
        condition_ = outcome.cc;
    return outcome.rc;
}

Outcome SourceSession::status(TW_MEMREF pointer) {
    auto *status = static_cast<TW_STATUS *>(pointer);
    if (!status)
        return failed(TWCC_BADVALUE);
    status->ConditionCode = condition_;
    status->Reserved = 0;
    condition_ = TWCC_SUCCESS;
    return succeeded();
}

Outcome SourceSession::user_interface(TW_UINT16 message, TW_MEMREF pointer) {
    if (!pointer)
        return failed(TWCC_BADVALUE);
    if (message == MSG_ENABLEDS) {
        state_ = 5;
        thread_ = GetCurrentThreadId();
        pending_ = 0;
        awaited_ = MSG_NULL;
        if (device_->quirks().postTransferReady)
            post(MSG_XFERREADY);
        return succeeded();
    }
    state_ = 4;
    awaited_ = MSG_NULL;
    return succeeded();
}

Outcome SourceSession::capability(TW_UINT16 message, TW_MEMREF pointer) {
    auto *record = static_cast<TW_CAPABILITY *>(pointer);
    if (!record)
        return failed(TWCC_BADVALUE);
    Capability *cap = capabilities_.find(record->Cap);
    if (!cap)
        return failed(oldApplication_ ? TWCC_BADCAP : TWCC_CAPUNSUPPORTED);
    Outcome outcome = succeeded();
    if (message == MSG_SET) {
        auto value = read_container(record->ConType, record->hContainer);
        if (!value)
            return failed(TWCC_BADVALUE);
        outcome = cap->set(*value);
        if (outcome.rc == TWRC_FAILURE && outcome.cc == TWCC_CAPBADOPERATION && oldApplication_)
            outcome.cc = TWCC_BADCAP;
        return outcome;
    }
    if (message == MSG_RESET) {
        outcome = cap->reset();
        if (outcome.rc == TWRC_FAILURE)
            return outcome.cc == TWCC_CAPBADOPERATION && oldApplication_ ? failed(TWCC_BADCAP)
                                                                         : outcome;
    }
    CapContainer answer = message == MSG_GET          ? cap->get()
                          : message == MSG_GETDEFAULT ? cap->power_on()
                                                      : cap->current();
    HGLOBAL block = write_container(answer);
    if (!block)
        return failed(TWCC_LOWMEMORY);
    record->ConType = answer.conType;
    record->hContainer = block;
    return outcome;
}

Outcome SourceSession::process_event(TW_MEMREF pointer) {
    auto *event = static_cast<TW_EVENT *>(pointer);
    if (!event)
        return failed(TWCC_BADVALUE);
    event->TWMessage = MSG_NULL;
    const MSG *msg = static_cast<const MSG *>(event->pEvent);
    if (!msg || msg->message != source_event_message() || msg->wParam != identity_.Id)
        return {TWRC_NOTDSEVENT, TWCC_SUCCESS};
    TW_UINT16 kind = TW_UINT16(msg->lParam);
    if (state_ != 5 || kind != awaited_)
        return {TWRC_DSEVENT, TWCC_SUCCESS}; // one of ours, but no longer meant
    awaited_ = MSG_NULL;
    if (kind == MSG_XFERREADY) {
        int perEnable = std::max(1, device_->images_per_enable());
        pending_ = TW_UINT16(transferCount_ > 0 ? std::min<int64_t>(transferCount_, perEnable)
                                                : perEnable);
        if (!begin_image()) {
            pending_ = 0;
            post(MSG_CLOSEDSREQ); // the user sees the source's error and closes its dialog
            return {TWRC_DSEVENT, TWCC_SUCCESS};
        }
        state_ = 6;
    }
    event->TWMessage = kind;
    return {TWRC_DSEVENT, TWCC_SUCCESS};
}

Outcome SourceSession::setup_memory_transfer(TW_MEMREF pointer) {
    auto *setup = static_cast<TW_SETUPMEMXFER *>(pointer);
    if (!setup)
        return failed(TWCC_BADVALUE);
    ImageLayout layout = state_ >= 6 ? image_ : device_->estimate();
    TW_UINT32 row = std::max<TW_UINT32>(1, layout.bytesPerRow);
    TW_UINT32 rows = std::max<TW_UINT32>(
        1, std::min<TW_UINT32>(kPreferredStripBytes / row,
                               TW_UINT32(std::max<TW_INT32>(1, layout.length))));
    uint64_t whole = uint64_t(row) * TW_UINT32(std::max<TW_INT32>(1, layout.length));
    const Quirks &quirks = device_->quirks();
    setup->MinBufSize = quirks.minBufSize.value_or(row);
    setup->Preferred = quirks.preferred.value_or(row * rows);
    setup->MaxBufSize = quirks.maxBufSize.value_or(
        TW_UINT32(std::min<uint64_t>(std::max<uint64_t>(whole, row * rows), 0xFFFFFFFEu)));
    return succeeded();
}

Outcome SourceSession::image_info(TW_MEMREF pointer) {
    auto *info = static_cast<TW_IMAGEINFO *>(pointer);
    if (!info)
        return failed(TWCC_BADVALUE);
    const Quirks &quirks = device_->quirks();
    std::memset(info, 0, sizeof *info);
    TW_UINT16 units = TW_UINT16(units_);
    info->XResolution = double_to_fix32(resolution_in_units(image_.xResolution, units));
    info->YResolution = double_to_fix32(resolution_in_units(image_.yResolution, units));
    info->ImageWidth = quirks.imageWidth.value_or(image_.width);
    info->ImageLength = quirks.imageLength.value_or(image_.length);
    info->SamplesPerPixel = image_.samplesPerPixel;
    for (int i = 0; i < image_.samplesPerPixel && i < 8; ++i)
        info->BitsPerSample[i] = image_.bitsPerSample;
    info->BitsPerPixel = quirks.bitsPerPixel.value_or(image_.bitsPerPixel);
    info->Planar = FALSE;
    info->PixelType = TW_INT16(image_.pixelType);
    info->Compression = TWCP_NONE;
    return succeeded();
}

Outcome SourceSession::memory_transfer(TW_MEMREF pointer) {
    auto *strip = static_cast<TW_IMAGEMEMXFER *>(pointer);
    if (!strip)
        return failed(TWCC_BADVALUE);
    if (imageDone_)
        return failed(TWCC_SEQERROR); // the image is over: end the transfer first
    StripBuffer buffer(strip->Memory);
    TW_UINT32 row = std::max<TW_UINT32>(1, image_.bytesPerRow);
    if (!buffer.data() || buffer.size() < row)
        return failed(TWCC_BADVALUE);
    TW_UINT32 left = TW_UINT32(image_.length) - rowsDone_;
    TW_UINT32 rows = std::min<TW_UINT32>(TW_UINT32(buffer.size() / row), left);

    // A cancelled transfer has begun all the same: it ends with MSG_ENDXFER from state 7.
    const Quirks &quirks = device_->quirks();
    ++strips_;
    if (quirks.cancelAtStrip == strips_) {
        finish_image();
        imageDone_ = true;
        state_ = 7;
        return {TWRC_CANCEL, TWCC_SUCCESS};
    }
    RowRead read = rows ? device_->read_rows(buffer.data(), rows) : RowRead{0, true};
    if (read.cancelled || read.condition != TWCC_SUCCESS) {
        finish_image();
        imageDone_ = true;
        if (!read.cancelled)
            return failed(read.condition);
        state_ = 7;
        return {TWRC_CANCEL, TWCC_SUCCESS};
    }
    state_ = 7;
    apply_flavor(buffer.data(), size_t(read.rows) * row);
    strip->Compression = TWCP_NONE;
    strip->BytesPerRow = quirks.stripBytesPerRow.value_or(row);
    strip->Columns = TW_UINT32(image_.width);
    strip->Rows = quirks.stripRows.value_or(read.rows);
    strip->XOffset = 0;
    strip->YOffset = rowsDone_;
    strip->BytesWritten = read.rows * row;
    rowsDone_ += read.rows;
    if (!read.end && rowsDone_ < TW_UINT32(image_.length))
        return succeeded();
    finish_image();
    imageDone_ = true;
    return {TWRC_XFERDONE, TWCC_SUCCESS};
}

Outcome SourceSession::pending_transfers(TW_UINT16 message, TW_MEMREF pointer) {
    auto *pending = static_cast<TW_PENDINGXFERS *>(pointer);
    if (!pending)
        return failed(TWCC_BADVALUE);
    const Quirks &quirks = device_->quirks();
    if (message == MSG_ENDXFER && quirks.pendingCount) {
        finish_image();
        begin_image();
        state_ = 6;
        pending->Count = *quirks.pendingCount;
        pending->Reserved = 0;
        return succeeded();
    }
    if (message == MSG_ENDXFER) {
        finish_image();
        --pending_;
        if (pending_ > 0 && begin_image())
            state_ = 6;
        else
            no_transfer_pending();
    } else if (message == MSG_RESET) {
        finish_image();
        no_transfer_pending();
    }
    pending->Count = state_ >= 6 ? pending_ : 0;
    pending->Reserved = 0;
    return succeeded();
}

Outcome SourceSession::palette(TW_MEMREF pointer) {
    auto *palette = static_cast<TW_PALETTE8 *>(pointer);
    if (!palette)
        return failed(TWCC_BADVALUE);
    std::optional<TW_PALETTE8> own = device_->palette();
    if (!own)
        return failed(TWCC_BADPROTOCOL);
    *palette = *own;
    return succeeded();
}

bool SourceSession::begin_image() {
    ImageStart start = device_->start_image();
    if (!start.layout) {
        if (!start.noDocuments)
            condition_ = start.condition;
        return false;
    }
    image_ = *start.layout;
    imageOpen_ = true;
    imageDone_ = false;
    rowsDone_ = 0;
    strips_ = 0;
    return true;
}

void SourceSession::finish_image() {
    if (!imageOpen_)
        return;
    imageOpen_ = false;
    device_->end_image();
}

void SourceSession::no_transfer_pending() {
    pending_ = 0;
    state_ = 5;
    if (device_->quirks().postCloseRequest)
        post(MSG_CLOSEDSREQ);
}

void SourceSession::post(TW_UINT16 event) {
    awaited_ = event;
    post_source_event(thread_, identity_.Id, event);
}

void SourceSession::apply_flavor(uint8_t *rows, size_t bytes) const {
    if (flavor_ != TWPF_VANILLA || (image_.pixelType != TWPT_BW && image_.pixelType != TWPT_GRAY))
        return;
    for (size_t i = 0; i < bytes; ++i)
        rows[i] = uint8_t(~rows[i]);
}

} // namespace tvx::twain
