// WTwnSource: one conversation with one data source, TWAIN states 4 to 7. It opens and enables
// the source, negotiates memory transfer, runs the thread's message loop while the source's
// dialog is up, and moves every image strip by strip into its image target. The manager that
// owns it holds the state; every operation returns an internal result code (result_codes.h).
#pragma once

#include <memory>

#include "image_target.h"
#include "result_codes.h"
#include "source_link.h"
#include "twain/twain.h"
#include "win32/winuser.h"

class WTwnSourceManager;
class WTwnCapability;

class WTwnSource : public WTwnSourceLink {
public:
    // A session for the source `identity` (copied).
    WTwnSource(WTwnSourceManager &manager, const TW_IDENTITY &identity);
    // A session of `manager` for the same source as `other`, without an image target.
    WTwnSource(WTwnSourceManager &manager, const WTwnSource &other);
    ~WTwnSource() override;
    WTwnSource(const WTwnSource &) = delete;
    WTwnSource &operator=(const WTwnSource &) = delete;

    // State 3 only: MSG_OPENDS for the identity; state 4.
    int OpenSource();
    // State 4 only: MSG_CLOSEDS; state 3.
    int CloseSource();
    // State 4 only: MSG_ENABLEDS with the source's own dialog, not modal; state 5.
    int EnableSource();
    // State 5 only: MSG_DISABLEDS; state 4.
    int DisableSource();
    // State 4 only: a new image target for `kind` 1 (any other kind keeps the one there is),
    // memory transfer, a pixel type the target supports, unlimited count, inches.
    int NegotiateCapabilities(unsigned short kind);
    // State 5 only: the session loop, until the source's dialog closes, an error, or (with the
    // close flag) the first image that leaves no transfer pending.
    int TransferImages();
    // Ends what is pending: a transfer under way (state 7) with MSG_ENDXFER, then the pending
    // transfers (state 6) with MSG_RESET; nothing from state 5 and below.
    int ResetTransfers();

    const TW_IDENTITY &Identity() const { return identity_; }
    WTwnImage *Image() const { return image_.get(); }

    // Triplets to the source, from state 4 up; below, TWRC_FAILURE with TWCC_SEQERROR.
    TW_UINT16 SendToSource(TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                           TW_MEMREF pointer) override;
    int GetSourceStatus(TW_UINT16 &code) override;

private:
    int NegotiatePixelType();
    int SetOneValueCapability(TW_UINT16 capability, TW_UINT16 itemType, TW_UINT32 item);
    int WaitForTransferReady();
    int ProcessEvent(MSG &message);
    int GetImageInfo();
    void ReadPixelFlavor();
    int SetupMemoryTransfer();
    int TransferImage();
    int TransferStrip(TW_UINT8 *buffer);
    int GetPalette();
    int EndTransfer();
    // The session loop itself; TransferImages resets what it leaves pending.
    int RunTransfers();
    void Report(int code) const;
    // The result of a TWRC_FAILURE by the source's condition code and the operation's table.
    template <size_t N> int SourceFailure(const twn::ConditionResult (&table)[N]);

    int State() const;
    void SetState(int state);

    WTwnSourceManager &manager_;
    TW_IDENTITY identity_;
    TW_USERINTERFACE userInterface_{};
    TW_SETUPMEMXFER setup_{};
    TW_IMAGEMEMXFER strip_{};
    DWORD stripMark_ = 0; // cleared before each strip
    std::unique_ptr<WTwnImage> image_;
    bool refused_ = false; // the last triplet was refused for the state
};
