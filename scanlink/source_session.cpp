// The data-source session: opening, enabling and negotiating, the message loop while the
// source's dialog is up, and the memory transfer of every image strip by strip.
#include "source_session.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>

#include "capability.h"
#include "containers.h"
#include "host_callbacks.h"
#include "raster_image.h"
#include "source_manager.h"
#include "tvxutl/ini.h"
#include "win32/global_block.h"
#include "win32/kernel32.h"

using namespace twn;

namespace {

// Pixel types beyond this many are not offered to the source.
constexpr TW_UINT32 kMaxPixelTypes = 10;
// TWMF_APPOWNS | TWMF_POINTER: the buffer is ours and given by address.
constexpr TW_UINT32 kStripMemoryFlags = TWMF_APPOWNS | TWMF_POINTER;

// Failure tables, by condition code; codes not listed give kUnexpected.
constexpr ConditionResult kOpenFailures[] = {{TWCC_LOWMEMORY, kSourceLowMemory},
                                             {TWCC_NODS, kNoDataSource},
                                             {TWCC_MAXCONNECTIONS, kTooManyConnections},
                                             {TWCC_OPERATIONERROR, kSourceOperationError}};
constexpr ConditionResult kEnableFailures[] = {{TWCC_LOWMEMORY, kSourceLowMemory},
                                               {TWCC_OPERATIONERROR, kSourceOperationError},
                                               {TWCC_SEQERROR, kWrongState},
                                               {TWCC_BADDEST, kBadDestination}};
// Disabling, image information, memory setup and ending a transfer.
constexpr ConditionResult kTransferFailures[] = {{TWCC_SEQERROR, kWrongState},
                                                 {TWCC_BADDEST, kBadDestination},
                                                 {TWCC_OPERATIONERROR, kOperationError}};
// The same condition code can give different results from table to table: TWCC_OPERATIONERROR is
// kSourceOperationError while a strip is fetched, but kOperationError in the transfer and palette
// tables.
constexpr ConditionResult kStripFailures[] = {{TWCC_OPERATIONERROR, kSourceOperationError},
                                              {TWCC_BADVALUE, kStripBadValue},
                                              {TWCC_SEQERROR, kWrongState},
                                              {TWCC_BADDEST, kBadDestination}};
constexpr ConditionResult kPaletteFailures[] = {{TWCC_BADPROTOCOL, kPaletteProtocol},
                                                {TWCC_SEQERROR, kWrongState},
                                                {TWCC_OPERATIONERROR, kOperationError}};

// Where a value lies among `count` values; `fallback` when it is not there.
TW_UINT32 position_of(TW_UINT16 value, const TW_UINT16 *values, TW_UINT32 count,
                      TW_UINT32 fallback) {
    for (TW_UINT32 i = 0; i < count; ++i)
        if (values[i] == value)
            return i;
    return fallback;
}

} // namespace

WTwnSource::WTwnSource(WTwnSourceManager &manager, const TW_IDENTITY &identity)
    : manager_(manager), identity_(identity) {}

// The image target, the strip record and the refused flag are not taken over. The missing target
// is made up for by NegotiateCapabilities, which creates one whenever there is none.
WTwnSource::WTwnSource(WTwnSourceManager &manager, const WTwnSource &other)
    : manager_(manager), identity_(other.identity_), userInterface_(other.userInterface_),
      setup_(other.setup_) {}

WTwnSource::~WTwnSource() = default;

// The state is a field of the manager, so a change made here is seen at once by the manager's own
// state checks and the reverse.
int WTwnSource::State() const {
    return manager_.state;
}

void WTwnSource::SetState(int state) {
    manager_.state = state;
}

TW_UINT16 WTwnSource::SendToSource(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                                   TW_MEMREF pointer) {
    TW_UINT16 rc = TWRC_FAILURE;
    // The flag records whether this triplet was turned away before it was sent. The next triplet
    // overwrites it, so GetSourceStatus has to be asked before anything else is sent.
    refused_ = !manager_.SendToOpenSource(identity_, group, data, message, pointer, rc);
    return refused_ ? TW_UINT16(TWRC_FAILURE) : rc;
}

int WTwnSource::GetSourceStatus(TW_UINT16 &code) {
    // A refused triplet left no condition code in the source, so the answer is made up here. The
    // flag is cleared with it, and a second question goes to the source.
    if (refused_) {
        refused_ = false;
        code = TWCC_SEQERROR;
        return kSuccess;
    }
    return WTwnSourceLink::GetSourceStatus(code);
}

// Turns a failed triplet into a result code. It must directly follow that triplet, because TWAIN's
// condition code describes the latest operation. When the status cannot be read, the error of that
// reading is the result.
template <size_t N> int WTwnSource::SourceFailure(const ConditionResult (&table)[N]) {
    TW_UINT16 code = TWCC_SUCCESS;
    if (int r = GetSourceStatus(code))
        return r;
    return ResultOfCondition(code, table);
}

int WTwnSource::OpenSource() {
    if (State() != 3)
        return kWrongState;
    // The source manager assigns the Id when it opens a source, so a value left from an earlier
    // opening is cleared first.
    identity_.Id = 0;
    TW_UINT16 rc =
        manager_.SendMessageToSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &identity_);
    if (rc == TWRC_SUCCESS) {
        SetState(4);
        return kSuccess;
    }
    if (rc != TWRC_FAILURE)
        return kUnexpected;
    // The source did not open, so the reason is asked of the source manager and not through
    // SourceFailure, which asks the source.
    TW_STATUS status{};
    if (int r = manager_.GetSourceManagerErrorStatus(status))
        return r;
    return ResultOfCondition(status.ConditionCode, kOpenFailures);
}

int WTwnSource::CloseSource() {
    if (State() != 4)
        return kWrongState;
    TW_UINT16 rc =
        manager_.SendMessageToSourceManager(DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &identity_);
    if (rc == TWRC_SUCCESS) {
        SetState(3);
        return kSuccess;
    }
    return rc == TWRC_FAILURE ? kWrongState : kUnexpected;
}

int WTwnSource::EnableSource() {
    if (State() != 4)
        return kWrongState;
    // The structure is a member because DisableSource passes the same one again with
    // MSG_DISABLEDS.
    userInterface_ = TW_USERINTERFACE{};
    userInterface_.ShowUI = TRUE;
    userInterface_.ModalUI = FALSE;
    userInterface_.hParent = TW_HANDLE(manager_.ParentWindow());
    TW_UINT16 rc = SendToSource(DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &userInterface_);
    // TWRC_CHECKSTATUS also means that the source is enabled, though not exactly as requested.
    // Treating it as a failure would leave the state at 4 while the source is already in 5.
    if (rc == TWRC_SUCCESS || rc == TWRC_CHECKSTATUS) {
        SetState(5);
        return kSuccess;
    }
    return rc == TWRC_FAILURE ? SourceFailure(kEnableFailures) : kUnexpected;
}

int WTwnSource::DisableSource() {
    if (State() != 5)
        return kWrongState;
    TW_UINT16 rc = SendToSource(DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &userInterface_);
    if (rc == TWRC_SUCCESS) {
        SetState(4);
        return kSuccess;
    }
    return rc == TWRC_FAILURE ? SourceFailure(kTransferFailures) : kUnexpected;
}

int WTwnSource::SetOneValueCapability(TW_UINT16 capability, TW_UINT16 itemType, TW_UINT32 item) {
    WTwnCapability cap(*this, capability);
    TW_ONEVALUE value{};
    value.ItemType = itemType;
    value.Item = item;
    if (int r = cap.SetOneValue(value))
        return r;
    return cap.Set();
}

// Creates the target first, because NegotiatePixelType asks it which types it supports. A failure
// in the transfer mechanism or the pixel type ends the negotiation, while the count and the units
// are mere wishes. The count of -1 is narrowed to 16 bits, so it is passed as 0xFFFF without sign
// bits above them.
int WTwnSource::NegotiateCapabilities(unsigned short kind) {
    if (State() != 4)
        return kWrongState;
    // The first acquisition needs a target whatever its kind: there is nothing to keep yet.
    if (kind == 1 || !image_) {
        image_.reset(new (std::nothrow) WTwnRImage(&manager_));
        if (!image_)
            return kOutOfMemory;
    }
    if (int r = SetOneValueCapability(ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY))
        return r;
    if (int r = NegotiatePixelType())
        return r;
    // What the source makes of these does not stop the session.
    SetOneValueCapability(CAP_XFERCOUNT, TWTY_INT16, TW_UINT16(TW_INT16(-1)));
    SetOneValueCapability(ICAP_UNITS, TWTY_UINT16, TWUN_INCHES);
    return kSuccess;
}

// Reads what the source offers, keeps the types that the target supports and sends them back as a
// shorter enumeration. Needs image_ to be set.
int WTwnSource::NegotiatePixelType() {
    WTwnCapability cap(*this, ICAP_PIXELTYPE);
    if (int r = cap.Get())
        return r;
    // A single value leaves nothing to choose: it is checked against the target and nothing is
    // sent back.
    if (cap.ConType() == TWON_ONEVALUE) {
        tvx::GlobalBlock block;
        if (int r = cap.GetOneValue(block))
            return r;
        tvx::LockedBlock view(block.get());
        if (!view)
            return kOutOfMemory;
        auto type = TW_UINT16(view.as<TW_ONEVALUE>()->Item);
        return image_->IsPixelTypeSupported(type) ? kSuccess : kNegotiationFailed;
    }
    tvx::GlobalBlock offered;
    if (int r = cap.GetEnumeration(offered))
        return r;
    TW_UINT16 supported[kMaxPixelTypes];
    TW_UINT32 count = 0;
    TW_UINT16 current = 0, fallback = 0;
    bool hasCurrent = false, hasDefault = false;
    {
        tvx::LockedBlock view(offered.get());
        if (!view)
            return kOutOfMemory;
        const auto *e = view.as<const TW_ENUMERATION>();
        // The second condition keeps the writes inside supported, which has room for
        // kMaxPixelTypes entries. Items that yield no number are skipped.
        for (TW_UINT32 i = 0; i < e->NumItems && count < kMaxPixelTypes; ++i) {
            auto item = NumericItem(e->ItemType, Items(e), i);
            if (item && image_->IsPixelTypeSupported(TW_UINT16(*item)))
                supported[count++] = TW_UINT16(*item);
        }
        // CurrentIndex and DefaultIndex count in the source's list, and filtering moves the items.
        // The values are therefore remembered and looked up again later. If the source offers 0,
        // 2, 5 with default index 2 and the target refuses 2, the default value 5 is found at
        // index 1 of our list.
        if (auto c = NumericItem(e->ItemType, Items(e), e->CurrentIndex)) {
            current = TW_UINT16(*c);
            hasCurrent = true;
        }
        if (auto d = NumericItem(e->ItemType, Items(e), e->DefaultIndex)) {
            fallback = TW_UINT16(*d);
            hasDefault = true;
        }
    }
    if (count == 0)
        return kSuccess;
    auto bytes = EnumerationBytes(TWTY_UINT16, count);
    // GHND gives zeroed memory, so fields not set below are 0. When no size could be computed, the
    // request is for 0 bytes and the check of bytes below ends the method.
    tvx::GlobalBlock ours = tvx::GlobalBlock::allocate(GHND, bytes ? *bytes : 0);
    tvx::LockedBlock view(ours.get());
    if (!bytes || !view)
        return kOutOfMemory;
    auto *e = view.as<TW_ENUMERATION>();
    e->ItemType = TWTY_UINT16;
    e->NumItems = count;
    e->DefaultIndex = hasDefault ? position_of(fallback, supported, count, 0) : 0;
    std::memcpy(Items(e), supported, count * sizeof supported[0]);
    // Sends the list once with each supported type as the current one, then a last time with the
    // type that is to stay. Three types make four calls of Set, with CurrentIndex 0, 1, 2 and then
    // the final choice. The first refusal ends the negotiation.
    for (TW_UINT32 b = 0; b < count; ++b) {
        e->CurrentIndex = b;
        if (int r = cap.SetEnumeration(e))
            return r;
        if (int r = cap.Set())
            return r;
    }
    // A current type the target cannot take is replaced by the default one.
    e->CurrentIndex =
        hasCurrent ? position_of(current, supported, count, e->DefaultIndex) : e->DefaultIndex;
    if (int r = cap.SetEnumeration(e))
        return r;
    return cap.Set();
}

// The callbacks are looked up under the manager's address, the key with which the front end
// registered them. Without a report callback the code is dropped.
void WTwnSource::Report(int code) const {
    if (TwnReportProc report = GetHostCallbacks(&manager_).report)
        report(code);
}

int WTwnSource::TransferImages() {
    if (State() != 5)
        return kWrongState;
    // The reset runs whatever the loop returned, because DisableSource accepts state 5 and nothing
    // else. An error from the loop takes precedence over one from the reset.
    int code = RunTransfers();
    int reset = ResetTransfers();
    return code ? code : reset;
}

int WTwnSource::RunTransfers() {
    for (;;) {
        // With more images pending, EndTransfer leaves state 6 and the next image is fetched
        // without waiting for a message. The message loop is entered from state 5, when the source
        // has nothing ready.
        if (State() == 5) {
            int r = WaitForTransferReady();
            if (r != kTransferReady)
                return r;
        }
        if (int r = GetImageInfo())
            return r;
        int r = SetupMemoryTransfer();
        // An image that is too large does not end the session. It is reported, the pending
        // transfers are dropped by the reset below, and the source's dialog stays usable for
        // another try.
        if (r == kImageTooLarge) {
            Report(r);
        } else if (r) {
            return r;
        } else {
            r = TransferImage();
            if (r == kTransferDone) {
                // The palette has to be in the target before the image is delivered. An error here
                // or in the delivery returns in state 7, and TransferImages then ends the open
                // transfer.
                if (int p = GetPalette())
                    return p;
                if (DWORD host = image_->DeliverImage())
                    return int(host);
                if (int e = EndTransfer())
                    return e;
                // State 5 here means that EndTransfer found nothing pending. Without the close
                // flag the loop goes back to waiting, so the user can scan again from the same
                // dialog.
                if (State() == 5 && INIGetScanCloseDlgFlag())
                    return kSuccess;
                continue;
            }
            // A cancelled image is skipped without a report and an unsupported one with it. Other
            // codes end the session.
            if (r == kUnsupportedImage)
                Report(r);
            else if (r != kCancelled)
                return r;
        }
        if (int reset = ResetTransfers())
            return reset;
        if (State() == 5 && INIGetScanCloseDlgFlag())
            return kSuccess;
    }
}

// Fetches messages for the whole thread, so the host's windows keep working while the dialog is
// up. Any nonzero result of ProcessEvent ends the wait, including kTransferReady, which is a
// signal and not an error.
int WTwnSource::WaitForTransferReady() {
    MSG message;
    for (;;) {
        BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0)
            return kCancelled; // WM_QUIT
        if (got < 0)
            return kUnexpected;
        if (int r = ProcessEvent(message))
            return r;
    }
}

int WTwnSource::ProcessEvent(MSG &message) {
    if (State() != 5 && State() != 6)
        return kWrongState;
    TW_EVENT event{};
    event.pEvent = &message;
    event.TWMessage = MSG_NULL;
    TW_UINT16 rc = SendToSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
    // The message was not meant for the source, so it is dispatched here as in an ordinary message
    // loop. With TWRC_DSEVENT the source has already handled it, and dispatching it again would
    // process it twice.
    if (rc == TWRC_NOTDSEVENT) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    } else if (rc != TWRC_DSEVENT) {
        return kSuccess;
    }
    switch (event.TWMessage) {
    // The state must move to 6 before returning, since GetImageInfo and SetupMemoryTransfer refuse
    // to run in another one.
    case MSG_XFERREADY:
        SetState(6);
        return kTransferReady;
    case MSG_CLOSEDSREQ:
        return kCancelled;
    default:
        return kSuccess;
    }
}

int WTwnSource::GetImageInfo() {
    if (State() != 6)
        return kWrongState;
    TW_IMAGEINFO info{};
    TW_UINT16 rc = SendToSource(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
    if (rc == TWRC_FAILURE)
        return SourceFailure(kTransferFailures);
    if (rc != TWRC_SUCCESS)
        return kUnexpected;
    // The target learns the image's format before SetupMemoryTransfer asks it how much memory it
    // needs.
    image_->SetImageInfo(info);
    if (info.PixelType == TWPT_BW)
        ReadPixelFlavor();
    return kSuccess;
}

void WTwnSource::ReadPixelFlavor() {
    WTwnCapability cap(*this, ICAP_PIXELFLAVOR);
    if (cap.Get())
        return; // the target keeps its flavor
    tvx::GlobalBlock block;
    std::optional<TW_UINT32> flavor;
    // The value can arrive in either container, and zero from the getters means success. With
    // another container, or a failed getter, flavor stays empty and the target is left alone.
    if (cap.ConType() == TWON_ONEVALUE && !cap.GetOneValue(block)) {
        tvx::LockedBlock view(block.get());
        if (view)
            flavor = view.as<TW_ONEVALUE>()->Item;
    } else if (cap.ConType() == TWON_ENUMERATION && !cap.GetEnumeration(block)) {
        tvx::LockedBlock view(block.get());
        if (view) {
            const auto *e = view.as<const TW_ENUMERATION>();
            flavor = NumericItem(e->ItemType, Items(e), e->CurrentIndex);
        }
    }
    if (flavor)
        image_->SetPixelFlavor(TW_UINT16(*flavor & 0xFF));
}

int WTwnSource::SetupMemoryTransfer() {
    if (State() != 6)
        return kWrongState;
    setup_ = TW_SETUPMEMXFER{};
    TW_UINT16 rc = SendToSource(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup_);
    if (rc == TWRC_FAILURE)
        return SourceFailure(kTransferFailures);
    if (rc != TWRC_SUCCESS)
        return kUnexpected;
    MEMORYSTATUS memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatus(&memory);
    // Two separate limits: one strip buffer must fit into the free address space of the process,
    // and the whole image into what the host says it has. Without the host's callback the second
    // check is skipped.
    if (memory.dwAvailVirtual < setup_.Preferred)
        return kImageTooLarge;
    TwnAvailMemProc availMem = GetHostCallbacks(&manager_).availMem;
    if (availMem && availMem() < image_->GetRequiredMemory())
        return kImageTooLarge;
    return kSuccess;
}

int WTwnSource::TransferImage() {
    if (int r = image_->CreateImage())
        return r;
    if (setup_.Preferred == 0)
        return kUnexpected; // no strip could bring a row
    // One zero-filled buffer serves all strips of the image. TransferStrip relies on its size
    // being exactly setup_.Preferred.
    std::unique_ptr<TW_UINT8[]> buffer(new (std::nothrow) TW_UINT8[setup_.Preferred]());
    if (!buffer)
        return kOutOfMemory;
    uint64_t rows = 0;
    for (;;) {
        int r = TransferStrip(buffer.get());
        // The reset takes the state down from 7 at once. RunTransfers resets again afterwards,
        // which does nothing if state 5 has been reached.
        if (r == kCancelled) {
            ResetTransfers();
            return kCancelled;
        }
        if (r != kSuccess && r != kTransferDone)
            return r;
        // This also runs for kTransferDone, because TWRC_XFERDONE comes with the last strip's
        // data.
        if (int added = image_->AddStrip(buffer.get(), strip_))
            return added;
        rows += strip_.Rows;
        // The image ends when the source says so or when its height is reached. With 100 rows and
        // strips of 40, 40 and 20, rows goes 40, 80, 100 and the loop stops even if the last strip
        // returned plain success.
        if (r == kTransferDone || rows >= uint64_t(std::max<LONG>(image_->GetRows(), 0)))
            return kTransferDone;
        if (strip_.Rows == 0)
            return kUnexpected; // a strip without rows that does not end the image
    }
}

int WTwnSource::TransferStrip(TW_UINT8 *buffer) {
    // The source writes its results into both the buffer and strip_, so both are reset to keep an
    // earlier strip's data out of this one.
    std::memset(buffer, 0, setup_.Preferred);
    strip_ = TW_IMAGEMEMXFER{};
    stripMark_ = 0;
    strip_.Memory.Flags = kStripMemoryFlags;
    strip_.Memory.Length = setup_.Preferred;
    strip_.Memory.TheMem = buffer;
    TW_UINT16 rc;
    // A C++ exception coming out of the source's code becomes a result code here, so the session
    // loop can still reset the transfer.
    try {
        rc = SendToSource(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip_);
    } catch (...) {
        return kUnexpected;
    }
    // The first strip that arrives moves the state from 6 to 7. A failure leaves the state as it
    // was: 6 on the first strip, 7 on a later one, and ResetTransfers handles both.
    switch (rc) {
    case TWRC_SUCCESS:
        SetState(7);
        return kSuccess;
    case TWRC_XFERDONE:
        SetState(7);
        return kTransferDone;
    case TWRC_CANCEL:
        SetState(7); // the cancelled transfer is ended from state 7
        return kCancelled;
    case TWRC_FAILURE:
        return SourceFailure(kStripFailures);
    default:
        return kUnexpected;
    }
}

int WTwnSource::GetPalette() {
    if (image_->GetPixelType() != TWPT_PALETTE)
        return kSuccess;
    TW_PALETTE8 palette{};
    TW_UINT16 rc = SendToSource(DG_IMAGE, DAT_PALETTE8, MSG_GET, &palette);
    if (rc == TWRC_FAILURE)
        return SourceFailure(kPaletteFailures);
    if (rc != TWRC_SUCCESS)
        return kUnexpected;
    return image_->SetPalette(palette);
}

int WTwnSource::EndTransfer() {
    TW_PENDINGXFERS pending{};
    TW_UINT16 rc = SendToSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    if (rc == TWRC_SUCCESS) {
        // Count is the number of transfers still waiting: 2 gives state 6, 0 gives state 5. The
        // value 0xFFFF, with which a source says that more may follow, is nonzero and gives 6 too.
        SetState(pending.Count != 0 ? 6 : 5);
        return kSuccess;
    }
    return rc == TWRC_FAILURE ? SourceFailure(kTransferFailures) : kUnexpected;
}

// Ending the transfer in state 7 leads to 6 or 5, so the state is read again before deciding on
// MSG_RESET. From 7 with two images waiting, the path is 7, 6, 5.
int WTwnSource::ResetTransfers() {
    if (State() == 7)
        if (int r = EndTransfer())
            return r;
    if (State() != 6)
        return kSuccess;
    TW_PENDINGXFERS pending{};
    TW_UINT16 rc = SendToSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
    if (rc == TWRC_SUCCESS) {
        SetState(5);
        return kSuccess;
    }
    if (rc != TWRC_FAILURE)
        return kUnexpected;
    // The transfers are ended one by one instead, for as long as their count falls.
    int previous = INT32_MAX;
    // INT32_MAX is above any 16-bit count, so the first answer passes. Counts of 3, 2, 1, 0 run to
    // the end, while 3, 2, 2 stops at the repeat, so a source whose count does not fall cannot
    // hold the loop.
    for (;;) {
        pending = TW_PENDINGXFERS{};
        if (SendToSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS)
            break;
        if (pending.Count == 0 || pending.Count >= previous)
            break;
        previous = pending.Count;
    }
    // The state becomes 5 however the loop ended, so the source can still be disabled and closed.
    SetState(5);
    return SourceFailure(kTransferFailures);
}
