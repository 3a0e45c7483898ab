// Fuzz target: cdlaunch over an arbitrary drive table in the platform root; the drive queries
// read the table and the shell start that follows is only recorded.
#include <stdlib.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "cdlaunch/launcher.h"
#include "tvxplat/msgbox.h"
#include "tvxplat/process.h"
#include "tvxplat/root.h"
#include "win32/windows.h"

namespace {

const std::string &fuzz_root() {
    static const std::string root = [] {
        char folder[] = "/tmp/tvxfuzz-drives-XXXXXX";
        std::string made = ::mkdtemp(folder) ? folder : "/tmp";
        TvxSetRoot(made.c_str());
        TvxMsgBoxSetHandler([](const TvxMessageBoxRecord *) { return IDOK; });
        return made;
    }();
    return root;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &root = fuzz_root();
    TvxProcessReset();
    TvxProcessRecordOnly(TRUE);
    TvxMsgBoxReset();
    std::ofstream(root + "/drives", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), std::streamsize(size));
    cdlaunch::launch_first_cdrom(GetModuleHandleA(nullptr));
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char root_path[] = {letter, ':', '\\', 0};
        GetDriveTypeA(root_path);
    }
    return 0;
}
