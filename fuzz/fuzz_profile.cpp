// Feeds arbitrary bytes to the profile (ini) reader and writer as the content of an ini file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "tvxplat/root.h"
#include "win32/windows.h"

// Writes the input to a fuzz.ini under a temporary root made once per process, then reads it back
// through the profile calls. Section names drive an outer walk and each section's key names an
// inner one, so the reader is asked for names it reported itself. The writes come last, since they
// change the file being walked.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static std::string root = [] {
        char tmpl[] = "/tmp/tvxfuzz-XXXXXX";
        std::string r = ::mkdtemp(tmpl);
        TvxSetRoot(r.c_str());
        return r;
    }();
    std::string path = root + "/c/fuzz.ini";
    if (FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    char buf[512];
    char names[512];
    DWORD n = GetPrivateProfileSectionNamesA(names, sizeof names, "C:\\fuzz.ini");
    // A null section asks for the section names again, this time into seven bytes, so that longer
    // lists take the truncation path.
    GetPrivateProfileStringA(nullptr, nullptr, "", buf, 7, "C:\\fuzz.ini");
    for (const char *s = names; s < names + n && *s; s += std::strlen(s) + 1) {
        GetPrivateProfileSectionA(s, buf, sizeof buf, "C:\\fuzz.ini");
        GetPrivateProfileStringA(s, nullptr, "", buf, sizeof buf, "C:\\fuzz.ini");
        // An empty string ends the key list. The reads inside the loop fill value, not buf, which
        // must stay intact while k points into it.
        for (const char *k = buf; *k; k += std::strlen(k) + 1) {
            char value[64];
            GetPrivateProfileStringA(s, k, "d", value, sizeof value, "C:\\fuzz.ini");
            GetPrivateProfileIntA(s, k, 3, "C:\\fuzz.ini");
        }
    }
    WritePrivateProfileStringA("Fuzz", "key", "value", "C:\\fuzz.ini");
    if (n)
        WritePrivateProfileStringA(names, nullptr, nullptr, "C:\\fuzz.ini");
    return 0;
}
