// Feeds fuzzed input to the TWAIN source manager through DSM_Entry, as an application or a
// source script would hand it over, on the scripted source.
// Input: byte 0 even = a capability set: byte 1 picks the capability, byte 2 the container kind,
// the rest is the container block that MSG_SET carries; the capability is then read back and
// reset. Byte 0 odd = the rest is the source's script: the source is opened and enabled and its
// first image's information, buffer sizes, strips (a bounded number) and palette are taken.
// The seeds in fuzz/corpus/fuzz_twain_dsm were written by hand in that layout.
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tvxplat/root.h"
#include "twain/dsm.h"
#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace {

// Drives the source manager through DSM_Entry, with a script file on disk deciding how the source
// behaves. Each input first writes that script, then opens a Session, because the source is opened
// against whatever the file holds at that moment. One path sends a fuzzed capability container and
// reads the capability back; the other enables the source, waits for its transfer message and
// pulls strips. Session's destructor unwinds both paths, including their early returns, so the
// next input starts with the manager closed and the message queue drained.
constexpr char kScript[] = "C:\\WINDOWS\\twain_32\\sane\\fuzz.ini";
constexpr char kDefaultScript[] = "[Image]\nPixelTypes=TWPT_BW,TWPT_GRAY,TWPT_RGB,TWPT_PALETTE\n"
                                  "Width=16\nHeight=8\n";
constexpr TW_UINT16 kCapabilities[] = {
    CAP_XFERCOUNT, ICAP_XFERMECH,    ICAP_PIXELTYPE,   ICAP_UNITS,  ICAP_PIXELFLAVOR,
    ICAP_BITDEPTH, ICAP_XRESOLUTION, ICAP_YRESOLUTION, ICAP_FRAMES, CAP_SUPPORTEDCAPS};
constexpr size_t kMaxStrips = 16;
constexpr TW_UINT32 kMaxStripBytes = 65536;

void write_script(const uint8_t *data, size_t size) {
    std::string path = tvx::native_path(kScript);
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
}

// The static initialiser runs on the first call only, so all inputs of the process share one
// folder and one profile entry naming the script. It has to run before any script is written,
// because native_path and the Windows-style calls resolve paths under this root.
const std::string &root() {
    static std::string r = [] {
        char tmpl[] = "/tmp/tvxfuzz-XXXXXX";
        // mkdtemp replaces the X characters in tmpl itself, so on success tmpl already holds the
        // real folder name.
        std::string folder = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        TvxSetRoot(folder.c_str());
        ::CreateDirectoryA("C:\\WINDOWS\\twain_32", nullptr);
        ::CreateDirectoryA("C:\\WINDOWS\\twain_32\\sane", nullptr);
        WriteProfileStringA("TWAIN", "Scripted Source", kScript);
        return folder;
    }();
    return r;
}

// Owns one manager and source session. The constructor opens the source only once the manager is
// open, and callers must test sourceOpen before using the source.
struct Session {
    TW_IDENTITY app{};
    TW_IDENTITY source{};
    HWND parent = nullptr;
    bool managerOpen = false, sourceOpen = false;

    Session() {
        app.ProtocolMajor = 1;
        app.ProtocolMinor = 8;
        app.SupportedGroups = DG_CONTROL | DG_IMAGE;
        std::strcpy(app.ProductName, "Fuzz");
        managerOpen = call(nullptr, DG_CONTROL, DAT_PARENT, MSG_OPENDSM, &parent) == TWRC_SUCCESS;
        sourceOpen = managerOpen &&
                     call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_OPENDS, &source) == TWRC_SUCCESS;
    }
    // Steps down in TWAIN state order: end the current transfer, drop the pending ones, disable,
    // close the source, close the manager. The first three calls go out however far the input got,
    // and their results are ignored; the two closes run only for what was opened.
    ~Session() {
        TW_PENDINGXFERS pending{};
        TW_USERINTERFACE ui{};
        call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending);
        call(&source, DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
        call(&source, DG_CONTROL, DAT_USERINTERFACE, MSG_DISABLEDS, &ui);
        if (sourceOpen)
            call(nullptr, DG_CONTROL, DAT_IDENTITY, MSG_CLOSEDS, &source);
        if (managerOpen)
            call(nullptr, DG_CONTROL, DAT_PARENT, MSG_CLOSEDSM, &parent);
        MSG msg;
        // The queue outlives the session. A transfer message left here would be picked up by the
        // next input's wait loop.
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    TW_UINT16 call(TW_IDENTITY *to, TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                   TW_MEMREF pointer) {
        return DSM_Entry(&app, to, group, data, message, pointer);
    }
};

// Needs the two selector bytes; what follows them, possibly nothing, becomes the container.
void set_capability(const uint8_t *data, size_t size) {
    if (size < 2)
        return;
    static const std::vector<uint8_t> defaultScript(kDefaultScript,
                                                    kDefaultScript + sizeof kDefaultScript - 1);
    // Both paths use the same script file, so it is rewritten here; otherwise the outcome would
    // depend on the script left by an earlier input.
    write_script(defaultScript.data(), defaultScript.size());
    Session s;
    if (!s.sourceOpen)
        return;
    // The remainder keeps the index inside the table: with ten entries, byte 23 gives index 3,
    // ICAP_UNITS.
    TW_UINT16 cap = kCapabilities[data[0] % std::size(kCapabilities)];
    TW_UINT16 conType = TW_UINT16(TWON_ARRAY + data[1] % 5); // one of the four, or a wrong one
    // With size 2 there are no container bytes, and the block is still one byte long.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, std::max<size_t>(size - 2, 1));
    if (void *p = GlobalLock(block)) {
        std::memcpy(p, data + 2, size - 2);
        GlobalUnlock(block);
    }
    TW_CAPABILITY capability{cap, conType, block};
    s.call(&s.source, DG_CONTROL, DAT_CAPABILITY, MSG_SET, &capability);
    GlobalFree(block);
    // Under TWAIN rules the application frees the containers a source returns, so each successful
    // answer is released here, just as the block sent with MSG_SET was.
    for (TW_UINT16 message : {MSG_GET, MSG_GETCURRENT, MSG_RESET}) {
        TW_CAPABILITY back{cap, TWON_DONTCARE16, nullptr};
        if (s.call(&s.source, DG_CONTROL, DAT_CAPABILITY, message, &back) == TWRC_SUCCESS &&
            back.hContainer)
            GlobalFree(back.hContainer);
    }
}

void acquire_scripted(const uint8_t *data, size_t size) {
    write_script(data, size);
    Session s;
    if (!s.sourceOpen)
        return;
    TW_USERINTERFACE ui{FALSE, FALSE, nullptr};
    if (s.call(&s.source, DG_CONTROL, DAT_USERINTERFACE, MSG_ENABLEDS, &ui) != TWRC_SUCCESS)
        return;
    MSG msg;
    bool ready = false;
    // PeekMessageA returns at once on an empty queue, so a script that never signals a ready
    // transfer ends the wait instead of blocking it.
    while (!ready && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TW_EVENT event{&msg, MSG_NULL};
        s.call(&s.source, DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &event);
        ready = event.TWMessage == MSG_XFERREADY;
    }
    if (!ready)
        return;
    TW_IMAGEINFO info{};
    s.call(&s.source, DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info);
    TW_SETUPMEMXFER setup{};
    s.call(&s.source, DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup);
    // A Preferred of 0 gives one byte and 1000000 gives 65536, so the buffer is never empty and a
    // script cannot demand a huge one.
    std::vector<uint8_t> buffer(std::clamp<TW_UINT32>(setup.Preferred, 1, kMaxStripBytes));
    for (size_t i = 0; i < kMaxStrips; ++i) {
        TW_IMAGEMEMXFER strip{};
        strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, TW_UINT32(buffer.size()), buffer.data()};
        // The last strip is answered with TWRC_XFERDONE, which also differs from TWRC_SUCCESS, so
        // completion and failure both leave the loop.
        if (s.call(&s.source, DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip) != TWRC_SUCCESS)
            break;
    }
    TW_PALETTE8 palette{};
    s.call(&s.source, DG_IMAGE, DAT_PALETTE8, MSG_GET, &palette);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    root();
    if (size == 0)
        return 0;
    if (data[0] % 2 == 0)
        set_capability(data + 1, size - 1);
    else
        acquire_scripted(data + 1, size - 1);
    return 0;
}
