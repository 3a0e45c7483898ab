// A small TWAIN application for the platform's own tests, benchmark and demo: triplets through
// a source manager's DSM_Entry, the source's events from the thread's queue, and a whole
// memory-transfer acquisition.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "twain/twain.h"

namespace tvx::twain_client {

// One image as its strips brought it: rows top to bottom, `bytesPerRow` bytes each.
struct Image {
    TW_IMAGEINFO info{};
    TW_UINT32 bytesPerRow = 0;
    std::vector<uint8_t> pixels;
    std::optional<TW_PALETTE8> palette;
    TW_UINT32 strips = 0;      // how many strips brought it
    bool stripsInOrder = true; // each strip's YOffset was the rows before it
};

class Application {
public:
    explicit Application(DSMENTRYPROC entry, const char *productName = "Twain Client");

    TW_IDENTITY &identity() { return identity_; }
    // One triplet; `source` null addresses the manager.
    TW_UINT16 call(TW_IDENTITY *source, TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                   TW_MEMREF pointer);
    // The condition code of the last failure (DAT_STATUS), of the manager or of a source.
    TW_UINT16 condition(TW_IDENTITY *source = nullptr);

    TW_UINT16 open_manager();
    TW_UINT16 close_manager();
    // Opens a source by product name (empty: the default one).
    TW_UINT16 open_source(TW_IDENTITY &source, const std::string &productName = "");
    TW_UINT16 close_source(TW_IDENTITY &source);

    // Sets a capability to one value of an integral type, or to a FIX32, or to a frame.
    TW_UINT16 set_integer(TW_IDENTITY &source, TW_UINT16 cap, TW_UINT16 itemType, int64_t value);
    TW_UINT16 set_real(TW_IDENTITY &source, TW_UINT16 cap, double value);
    TW_UINT16 set_frame(TW_IDENTITY &source, const TW_FRAME &frame);
    // Sends a container block as it is (the caller keeps the block).
    TW_UINT16 set_container(TW_IDENTITY &source, TW_UINT16 cap, TW_UINT16 conType, HGLOBAL block);
    // MSG_GET (or another capability message) into `capability`, whose container the caller
    // then owns.
    TW_UINT16 get(TW_IDENTITY &source, TW_UINT16 cap, TW_CAPABILITY &capability,
                  TW_UINT16 message = MSG_GET);
    // The current value of an integral or FIX32 capability, through MSG_GETCURRENT.
    std::optional<double> current(TW_IDENTITY &source, TW_UINT16 cap);

    TW_UINT16 enable(TW_IDENTITY &source, bool showUi = true);
    TW_UINT16 disable(TW_IDENTITY &source);
    // Hands the thread's waiting messages to the source until it answers with an event:
    // MSG_XFERREADY, MSG_CLOSEDSREQ, or MSG_NULL when the queue ran dry first. Messages that
    // are not the source's are dispatched.
    TW_UINT16 next_event(TW_IDENTITY &source);
    // One image by memory transfer, from state 6 up to the end of its strips (state 7); none
    // when a triplet failed (`rc` tells which answer).
    std::optional<Image> transfer(TW_IDENTITY &source, TW_UINT16 *rc = nullptr);
    // MSG_ENDXFER; the pending count, or -1 when it failed.
    int end_transfer(TW_IDENTITY &source);
    // Winds a session down from wherever it is: ends and resets the transfers, disables and
    // closes the source, closes the manager (each step may fail where it does not apply).
    void close_all(TW_IDENTITY &source);

private:
    DSMENTRYPROC entry_;
    TW_IDENTITY identity_{};
    HWND parent_ = nullptr;
};

struct Settings {
    std::string source;                 // product name; empty: the default source
    std::optional<TW_UINT16> pixelType; // ICAP_PIXELTYPE
    std::optional<TW_UINT16> bitDepth;  // ICAP_BITDEPTH
    std::optional<double> resolution;   // ICAP_XRESOLUTION and ICAP_YRESOLUTION, per inch
    std::optional<TW_FRAME> frame;      // ICAP_FRAMES, inches
};

struct Acquisition {
    std::vector<Image> images;
    std::string error; // empty when the whole session went as it should
};

// The DSM_Entry of a loaded source manager library; null when it has none.
DSMENTRYPROC entry_of(HMODULE library);

// Opens the manager and the source, negotiates memory transfer and the settings (in inches),
// enables the source, takes every image it offers, and closes everything again.
Acquisition acquire(DSMENTRYPROC entry, const Settings &settings);

} // namespace tvx::twain_client
