// Feeds arbitrary bytes to the PDF settings as the content of "tavixpdf.ini": the configuration
// and every style it lists are loaded (inputs whose first byte is a multiple of 4 are saved back
// too), and a named style is loaded through the settings interface.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "atl/atlbase.h"

CComModule _Module; // the settings objects count in the program's module while they live

#include "pdflane/com_settings.h"
#include "tvxplat/resources.h"
#include "tvxplat/root.h"
#include "tvxutl/ini.h"

namespace {

// The host's two style names, which the settings find through the resource chain.
const TvxStringResource kStrings[] = {{22287, "Default"}, {22288, "Current Settings"}};
const TvxModuleResources kTables = {kStrings, 2, nullptr, 0, nullptr, 0};

std::string settings_file() {
    char tmpl[] = "/tmp/tvxfuzz-XXXXXX";
    TvxSetRoot(::mkdtemp(tmpl));
    char folder[MAX_PATH] = "";
    INIGetConfigDir(folder, sizeof folder);
    return tvx::native_path(std::string(folder) + "\\tavixpdf.ini");
}

} // namespace

TVX_MODULE_RESOURCES(kTables)

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string file = settings_file();
    if (FILE *f = std::fopen(file.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    {
        WPDFSettings settings;
        settings.LoadConfig();
        CStringList styles;
        settings.GetStyleList(styles);
        CString first;
        for (POSITION at = styles.GetHeadPosition(); at;) {
            const CString &name = styles.GetNext(at);
            if (first.IsEmpty())
                first = name;
            settings.LoadStyle(name);
        }
        // Every write rewrites the whole file, so only some inputs are saved back.
        if (size > 0 && data[0] % 4 == 0) {
            settings.SaveStyle(first);
            settings.SaveConfig();
        }

        IPDFSettings *named = nullptr;
        if (WPDFComSettings::Create(&named) == S_OK) {
            int result = 0;
            named->SetStyleName(CComBSTR(LPCSTR(first)));
            named->LoadNamedStyle(&result);
            named->Release();
        }
    }
    return 0;
}
