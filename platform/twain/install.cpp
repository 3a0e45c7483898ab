// TvxTwainInstall: the source manager's files in the root's Windows folder.
#include "tvxplat/twain_setup.h"

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "tvxplat/root.h"

namespace {

namespace fs = std::filesystem;

// Sets up the root's Windows folder: finds the file of the library that holds this code, links it
// in as TWAIN_32.DLL and writes two explanatory text files. A failed step does not stop the later
// ones, but the result is TRUE only when all three succeeded.
std::string library_file() {
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<const void *>(&TvxTwainInstall), &info) || !info.dli_fname)
        return {};
    return info.dli_fname;
}

// A link to `target` at `at`, replacing what is there; a copy where a link cannot be made.
bool place_link(const fs::path &target, const fs::path &at) {
    std::error_code ec;
    // create_symlink fails on an existing name, so the old entry goes first. A failure here is
    // ignored because the next steps show it.
    fs::remove(at, ec);
    fs::create_symlink(target, at, ec);
    if (!ec)
        return true;
    return fs::copy_file(target, at, fs::copy_options::overwrite_existing, ec) && !ec;
}

bool place_text(const fs::path &at, const char *text) {
    std::error_code ec;
    // The error is dropped: without the folder the stream does not open, and the flush below
    // reports false.
    fs::create_directories(at.parent_path(), ec);
    std::ofstream out(at, std::ios::binary | std::ios::trunc);
    out << text;
    return bool(out.flush());
}

} // namespace

extern "C" TVX_EXPORT BOOL TvxTwainInstall(void) {
    std::string library = library_file();
    if (library.empty())
        return FALSE;
    fs::path windows = tvx::native_path("C:\\WINDOWS");
    std::error_code ec;
    fs::create_directories(windows, ec);
    // The path is made absolute because a relative link target would be resolved from the link's
    // own folder.
    bool ok = place_link(fs::absolute(library, ec), windows / "TWAIN_32.DLL");
    // The call stands before `&& ok`, so the file is written even after an earlier failure.
    ok = place_text(windows / "TWUNK_32.EXE",
                    "TWUNK_32.EXE: stands in for the 16-bit TWAIN bridge, which this platform "
                    "does not need.\n") &&
         ok;
    ok = place_text(windows / "twain_32" / "sane" / "sane.ds",
                    "sane.ds: the SANE data sources, served by TWAIN_32.DLL itself.\n") &&
         ok;
    return ok ? TRUE : FALSE;
}
