// The drawing host's set-up: the class keys of the PDF engine and the settings dialog.
#include "com/objbase.h"
#include "hosts/drawing_host.h"
#include "ovxpdf/pdfengine.h"
#include "tvxplat/registry_key.h"

namespace tvx::hosts {
namespace {

bool register_server(const CLSID &clsid, const std::string &module) {
    if (module.empty())
        return true;
    OLECHAR text[40];
    if (StringFromGUID2(clsid, text, 40) == 0)
        return false;
    std::string id;
    for (const OLECHAR *c = text; *c; ++c)
        id += char(*c);
    RegistryKey key;
    return key.create(HKEY_CLASSES_ROOT, "CLSID\\" + id + "\\InprocServer32") == ERROR_SUCCESS &&
           key.set_string(nullptr, module) == ERROR_SUCCESS;
}

} // namespace

bool RegisterPdfServers(const std::string &engineModule, const std::string &dialogModule) {
    return register_server(CLSID_PDFEngine, engineModule) &&
           register_server(CLSID_PDFSettingsDialog, dialogModule);
}

} // namespace tvx::hosts
