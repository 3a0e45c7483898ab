// The TWAIN client of the platform's tests, benchmark and demo.
#include "tvxplat/twain_client.h"

#include <algorithm>
#include <cstring>

#include "cap_container.h"
#include "units.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace tvx::twain_client {

namespace {

using tvx::twain::CapContainer;

// The caller owns the returned block. The setters below free it after the call whatever the answer
// was, since MSG_SET leaves the container with the application.
HGLOBAL block_of(const CapContainer &c) {
    return tvx::twain::write_container(c);
}

std::string failure(const char *what, TW_UINT16 rc, TW_UINT16 condition) {
    return std::string(what) + " answered " + std::to_string(rc) + " (condition " +
           std::to_string(condition) + ")";
}

// The most an image's buffer is reserved for at its first strip; a larger image (or a source
// that claims one) grows strip by strip as it comes.
constexpr size_t kMaxReservedImage = size_t(256) << 20;

// Reserves the whole image once when its length is known, instead of growing it per strip.
void reserve_image(std::vector<uint8_t> &pixels, TW_UINT32 bytesPerRow, TW_INT32 rows) {
    // The product is taken in 64 bits because two 32-bit factors can exceed 32 bits. A page of
    // 3300 rows of 7650 bytes reserves 25,245,000 bytes at once. A length that is zero or negative
    // (not known in advance) reserves nothing.
    if (rows <= 0 || bytesPerRow == 0 || uint64_t(bytesPerRow) * uint64_t(rows) > kMaxReservedImage)
        return;
    pixels.reserve(size_t(bytesPerRow) * size_t(rows));
}

} // namespace

Application::Application(DSMENTRYPROC entry, const char *productName) : entry_(entry) {
    identity_.Version.MajorNum = 1;
    identity_.Version.Language = TWLG_USA;
    identity_.Version.Country = TWCY_USA;
    identity_.ProtocolMajor = 1;
    identity_.ProtocolMinor = 8;
    identity_.SupportedGroups = DG_CONTROL | DG_IMAGE;
    std::strncpy(identity_.Manufacturer, "Tavix", sizeof identity_.Manufacturer - 1);
    std::strncpy(identity_.ProductFamily, productName, sizeof identity_.ProductFamily - 1);
    std::strncpy(identity_.ProductName, productName, sizeof identity_.ProductName - 1);
}

// Each triplet goes out with the same identity_, so whatever the manager writes into it on
// opening, such as the application's Id, goes along with the later calls.
TW_UINT16 Application::call(TW_IDENTITY *source, TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                            TW_MEMREF pointer) {
    return entry_(&identity_, source, group, data, message, pointer);
}

// A null source asks the manager. Ask straight after the failing call, because reading the status
// clears it and other triplets may replace it. 0xFFFF means that the status call itself failed.
TW_UINT16 Application::condition(TW_IDENTITY *source) {
    TW_STATUS status{};
    if (call(source, DG_CONTROL, DAT_STATUS, MSG_GET, &status) != TWRC_SUCCESS)
        return 0xFFFF;
    return status.ConditionCode;
}

TW_UINT16 Application::open_manager() {
    return call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent_);
}

TW_UINT16 Application::close_manager() {
    return call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent_);
}

// Only the product name is filled in; the manager completes the identity, and the same structure
// must then be passed to every later call for this source. Zeroing it first also guarantees the
// terminator that strncpy omits for a long name.
TW_UINT16 Application::open_source(TW_IDENTITY &source, const std::string &productName) {
    source = TW_IDENTITY{};
    std::strncpy(source.ProductName, productName.c_str(), sizeof source.ProductName - 1);
    return call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source);
}

TW_UINT16 Application::close_source(TW_IDENTITY &source) {
    return call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source);
}

TW_UINT16 Application::set_container(TW_IDENTITY &source, TW_UINT16 cap, TW_UINT16 conType,
                                     HGLOBAL block) {
    TW_CAPABILITY capability{cap, conType, block};
    return call(&source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
}

TW_UINT16 Application::set_integer(TW_IDENTITY &source, TW_UINT16 cap, TW_UINT16 itemType,
                                   int64_t value) {
    HGLOBAL block = block_of(tvx::twain::one_value(itemType, tvx::twain::integer_item(value)));
    TW_UINT16 rc = set_container(source, cap, TWON_ONEVALUE, block);
    GlobalFree(block);
    return rc;
}

TW_UINT16 Application::set_real(TW_IDENTITY &source, TW_UINT16 cap, double value) {
    HGLOBAL block = block_of(tvx::twain::one_value(TWTY_FIX32, tvx::twain::real_item(value)));
    TW_UINT16 rc = set_container(source, cap, TWON_ONEVALUE, block);
    GlobalFree(block);
    return rc;
}

TW_UINT16 Application::set_frame(TW_IDENTITY &source, const TW_FRAME &frame) {
    HGLOBAL block = block_of(tvx::twain::one_value(TWTY_FRAME, tvx::twain::frame_item(frame)));
    TW_UINT16 rc = set_container(source, ICAP_FRAMES, TWON_ONEVALUE, block);
    GlobalFree(block);
    return rc;
}

// After a success the container in capability.hContainer belongs to the caller, who must free it
// with GlobalFree. TWON_DONTCARE16 leaves the kind of container to the source.
TW_UINT16 Application::get(TW_IDENTITY &source, TW_UINT16 cap, TW_CAPABILITY &capability,
                           TW_UINT16 message) {
    capability = TW_CAPABILITY{cap, TWON_DONTCARE16, nullptr};
    return call(&source, DG_CONTROL, DAT_CAPABILITY, message, &capability);
}

std::optional<double> Application::current(TW_IDENTITY &source, TW_UINT16 cap) {
    TW_CAPABILITY capability;
    if (get(source, cap, capability, MSG_GETCURRENT) != TWRC_SUCCESS)
        return std::nullopt;
    auto value = tvx::twain::read_container(capability.ConType, capability.hContainer);
    // Freed before the value is checked, so that neither return below leaks the block.
    GlobalFree(capability.hContainer);
    if (!value || value->conType != TWON_ONEVALUE)
        return std::nullopt;
    return tvx::twain::item_real(value->items[0], value->itemType);
}

TW_UINT16 Application::enable(TW_IDENTITY &source, bool showUi) {
    TW_USERINTERFACE ui{TW_BOOL(showUi), FALSE, parent_};
    return call(&source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui);
}

TW_UINT16 Application::disable(TW_IDENTITY &source) {
    TW_USERINTERFACE ui{FALSE, FALSE, parent_};
    return call(&source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
}

// Works through the queue without waiting and returns MSG_NULL once it is empty, so a caller that
// expects a later event has to call again. Messages behind the one that carried the event stay
// queued for the next call.
TW_UINT16 Application::next_event(TW_IDENTITY &source) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TW_EVENT event{&msg, MSG_NULL};
        TW_UINT16 rc = call(&source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
        // The source sees each message first. Only those it does not claim are dispatched here;
        // dispatching a claimed one would handle it twice.
        if (rc == TWRC_NOTDSEVENT) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (event.TWMessage == MSG_XFERREADY || event.TWMessage == MSG_CLOSEDSREQ)
            return event.TWMessage;
    }
    return MSG_NULL;
}

// Must follow MSG_XFERREADY, or an end_transfer() that left images pending, and the caller still
// has to end the transfer afterwards. With no image, rc holds the answer that stopped it; with an
// image it is TWRC_XFERDONE, whatever the palette call answered.
std::optional<Image> Application::transfer(TW_IDENTITY &source, TW_UINT16 *rcOut) {
    TW_UINT16 ignored;
    TW_UINT16 &rc = rcOut ? *rcOut : ignored;
    Image image;
    rc = call(&source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &image.info);
    if (rc != TWRC_SUCCESS)
        return std::nullopt;
    TW_SETUPMEMXFER setup{};
    rc = call(&source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup);
    if (rc != TWRC_SUCCESS)
        return std::nullopt;
    std::vector<uint8_t> buffer(std::max<TW_UINT32>(setup.Preferred, setup.MinBufSize));
    for (;;) {
        // Built anew for each strip, because the source overwrites the structure with what it
        // delivered.
        TW_IMAGEMEMXFER strip{};
        strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, TW_UINT32(buffer.size()), buffer.data()};
        rc = call(&source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
        // TWRC_XFERDONE comes with the last strip's data, so that strip is appended like the
        // others before the loop ends.
        if (rc != TWRC_SUCCESS && rc != TWRC_XFERDONE)
            return std::nullopt;
        // Only what the source says it wrote, and never beyond the buffer.
        size_t bytes = std::min<size_t>(
            {size_t(strip.Rows) * strip.BytesPerRow, strip.BytesWritten, buffer.size()});
        if (image.strips == 0)
            reserve_image(image.pixels, strip.BytesPerRow, image.info.ImageLength);
        image.bytesPerRow = strip.BytesPerRow;
        // Compared before the strip is appended, while pixels.size() is still the offset at which
        // it should start. After 100 rows of 300 bytes the next strip must have YOffset 100, as
        // 100 * 300 = 30000. One mismatch keeps the flag false, though the bytes are still
        // appended in order of arrival.
        image.stripsInOrder = image.stripsInOrder && strip.BytesPerRow &&
                              size_t(strip.YOffset) * strip.BytesPerRow == image.pixels.size();
        ++image.strips;
        image.pixels.insert(image.pixels.end(), buffer.begin(), buffer.begin() + bytes);
        if (rc == TWRC_XFERDONE)
            break;
    }
    // Asked for before the transfer is ended, while the source is still on this image. A refusal
    // does not fail the transfer.
    if (image.info.PixelType == TWPT_PALETTE) {
        TW_PALETTE8 palette{};
        if (call(&source, DG_IMAGE, DAT_PALETTE8, MSG_GET, &palette) == TWRC_SUCCESS)
            image.palette = palette;
    }
    return image;
}

// The number of images still to come, or -1 when the call failed. Count is unsigned, so its
// "unknown number" value 0xFFFF arrives as 65535 and stays distinct from that -1.
int Application::end_transfer(TW_IDENTITY &source) {
    TW_PENDINGXFERS pending{};
    if (call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS)
        return -1;
    return pending.Count;
}

// Steps down through the TWAIN states in order: transfer, pending images, enabled source, open
// source, manager. The answers are ignored, so steps that do not apply to the current state may
// fail without stopping the rest.
void Application::close_all(TW_IDENTITY &source) {
    TW_PENDINGXFERS pending{};
    call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
    call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
    disable(source);
    close_source(source);
    close_manager();
}

// Null both for a null library and for one that does not export DSM_Entry.
DSMENTRYPROC entry_of(HMODULE library) {
    if (!library)
        return nullptr;
    // FARPROC is the loader's generic entry; casting through void (*)() names the real type.
    return reinterpret_cast<DSMENTRYPROC>(
        reinterpret_cast<void (*)()>(GetProcAddress(library, "DSM_Entry")));
}

// Every exit undoes just the steps that succeeded, in reverse order. Images received before a
// failure stay in the result beside the error, so a caller must check both.
Acquisition acquire(DSMENTRYPROC entry, const Settings &settings) {
    Acquisition result;
    Application app(entry);
    TW_UINT16 rc = app.open_manager();
    if (rc != TWRC_SUCCESS) {
        result.error = failure("MSG_OPENDSM", rc, app.condition());
        return result;
    }
    TW_IDENTITY source;
    rc = app.open_source(source, settings.source);
    if (rc != TWRC_SUCCESS) {
        result.error = failure("MSG_OPENDS", rc, app.condition());
        app.close_manager();
        return result;
    }
    // Any answer but TWRC_SUCCESS counts as an error, including TWRC_CHECKSTATUS: a source that
    // takes a nearby resolution ends the acquisition before it is enabled. The remaining settings
    // are still sent, but only the first error is kept.
    auto negotiate = [&](const char *what, TW_UINT16 answer) {
        if (answer != TWRC_SUCCESS && result.error.empty())
            result.error = failure(what, answer, app.condition(&source));
    };
    negotiate("ICAP_XFERMECH", app.set_integer(source, ICAP_XFERMECH, TWTY_UINT16, TWSX_MEMORY));
    // Set before the resolution and the frame, whose numbers are read in the current unit.
    negotiate("ICAP_UNITS", app.set_integer(source, ICAP_UNITS, TWTY_UINT16, TWUN_INCHES));
    // The pixel type precedes the bit depth, because the depths on offer depend on it.
    if (settings.pixelType)
        negotiate("ICAP_PIXELTYPE",
                  app.set_integer(source, ICAP_PIXELTYPE, TWTY_UINT16, *settings.pixelType));
    if (settings.bitDepth)
        negotiate("ICAP_BITDEPTH",
                  app.set_integer(source, ICAP_BITDEPTH, TWTY_UINT16, *settings.bitDepth));
    if (settings.resolution) {
        negotiate("ICAP_XRESOLUTION", app.set_real(source, ICAP_XRESOLUTION, *settings.resolution));
        negotiate("ICAP_YRESOLUTION", app.set_real(source, ICAP_YRESOLUTION, *settings.resolution));
    }
    if (settings.frame)
        negotiate("ICAP_FRAMES", app.set_frame(source, *settings.frame));
    if (result.error.empty() && (rc = app.enable(source)) != TWRC_SUCCESS)
        result.error = failure("MSG_ENABLEDS", rc, app.condition(&source));
    if (result.error.empty()) {
        while (app.next_event(source) == MSG_XFERREADY) {
            // Starts at 1 to enter the loop for the first image. With three pages, end_transfer()
            // then gives 2, 1 and 0; its -1 ends the loop too.
            int pending = 1;
            while (pending > 0) {
                auto image = app.transfer(source, &rc);
                if (!image) {
                    // The condition is read before the two calls below, which could replace it.
                    // They end this transfer and drop the pending images, so that the source can
                    // be disabled.
                    result.error = failure("the transfer", rc, app.condition(&source));
                    TW_PENDINGXFERS reset{};
                    app.call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &reset);
                    app.call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &reset);
                    break;
                }
                result.images.push_back(std::move(*image));
                pending = app.end_transfer(source);
            }
            if (!result.error.empty())
                break;
        }
        app.disable(source);
    }
    app.close_source(source);
    app.close_manager();
    return result;
}

} // namespace tvx::twain_client
