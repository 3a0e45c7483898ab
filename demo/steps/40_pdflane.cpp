// Demo step: pdflane registers itself (COM server and drawing-host component); the drawing host
// loads it and runs Publish To PDF on its sample document; a script-like caller makes the
// automation object by ProgID and saves a style, the component's object for the document loads
// that style and publishes; then pdflane unregisters. The PDFs go into the output folder.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "com/objbase.h"
#include "com/oleauto.h"
#include "demo_step.h"
#include "hosts/drawing_host.h"
#include "hosts/drawing_sample.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

constexpr int kPublishCommand = 55360;

// A module found by name in the module folder, loaded for as long as the holder lives. The step
// holds the PDF servers while it registers and uses them: unloading the engine right after
// reading its file name would unload the drawing libraries it links as well, and what those
// allocate in their load-time initialisers and never free would be lost with them, only for the
// host to load them all again.
class HeldModule {
public:
    explicit HeldModule(const char *name) : module_(LoadLibraryA(name)) {}
    ~HeldModule() {
        if (module_)
            FreeLibrary(module_);
    }
    HeldModule(const HeldModule &) = delete;
    HeldModule &operator=(const HeldModule &) = delete;

    // The module's file; empty when it could not be loaded.
    std::string path() const {
        if (!module_)
            return "";
        char path[MAX_PATH] = "";
        DWORD length = GetModuleFileNameA(module_, path, MAX_PATH);
        return std::string(path, length);
    }

private:
    HMODULE module_;
};

// One of pdflane's HRESULT exports, as an installer calls it.
HRESULT pdflane_export(const char *name) {
    HMODULE module = LoadLibraryA("pdflane");
    if (!module)
        return E_FAIL;
    auto entry = reinterpret_cast<HRESULT(WINAPI *)()>(
        reinterpret_cast<void *>(GetProcAddress(module, name)));
    HRESULT result = entry ? entry() : E_NOTIMPL;
    FreeLibrary(module);
    return result;
}

// Calls a member by name, as a script does; the member's own failure where Invoke reports one.
HRESULT script_call(IDispatch *object, const char16_t *name, WORD kind,
                    std::vector<CComVariant> arguments, CComVariant *result = nullptr) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID member = 0;
    if (HRESULT r = object->GetIDsOfNames(IID_NULL, names, 1, 0, &member); FAILED(r))
        return r;
    std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
    DISPID named = DISPID_PROPERTYPUT;
    bool put = kind == DISPATCH_PROPERTYPUT;
    DISPPARAMS params{reversed.data(), put ? &named : nullptr, UINT(reversed.size()),
                      put ? 1u : 0u};
    EXCEPINFO exception = {};
    CComVariant ignored;
    HRESULT r = object->Invoke(member, IID_NULL, 0, kind, &params, result ? result : &ignored,
                               &exception, nullptr);
    return r == DISP_E_EXCEPTION ? exception.scode : r;
}

bool published(const std::string &file, const char *what) {
    std::error_code error;
    auto size = std::filesystem::file_size(file, error);
    if (error) {
        std::printf("   %s: no PDF was written\n", what);
        return false;
    }
    std::printf("   %s: wrote %s (%llu bytes)\n", what, file.c_str(),
                static_cast<unsigned long long>(size));
    return true;
}

bool run_command(tvx::hosts::DrawingHost &host, const std::string &out) {
    const tvx::hosts::DrawingComponent &pdf = host.components().front();
    char caption[128] = "";
    LoadStringA(pdf.module, pdf.menuItems.empty() ? 0 : UINT(pdf.menuItems[0].words[3]), caption,
                sizeof caption);
    std::string text = caption;
    text = text.substr(0, text.find('\n')); // the menu text, before its tooltip
    std::printf("   component \"%s\" (host %d): menu command %d \"%s\", enabled %s\n",
                pdf.name.c_str(), pdf.hostId, pdf.menuCommands.empty() ? 0 : pdf.menuCommands[0],
                text.c_str(), host.updateCommand(kPublishCommand).result == 0 ? "yes" : "no");

    std::string output = out + "/pdflane_brochure.pdf";
    std::filesystem::remove(output);
    host.dialogScript().outputFile = std::u16string(output.begin(), output.end());
    host.trace().clear();
    int result = pdf.component->ExecuteCommand(kPublishCommand, 0);
    std::printf("   Publish To PDF: result %d, %zu notifications to the document, %d pages\n",
                result, host.trace().count("Notify"), host.activeDocument()->pageCount());
    host.dialogScript().outputFile.reset();
    return result == 0 && published(output, "Publish To PDF");
}

bool run_scripts(tvx::hosts::DrawingHost &host, const std::string &out) {
    CLSID clsid = {};
    CComPtr<IDispatch> made;
    if (FAILED(CLSIDFromProgID(u"OvxPDFVBA.PDFVBASettings", &clsid)) ||
        FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                reinterpret_cast<void **>(&made)))) {
        std::printf("   no object by ProgID\n");
        return false;
    }
    CComVariant saved;
    bool ok =
        SUCCEEDED(script_call(made, u"JPEGQualityFactor", DISPATCH_PROPERTYPUT,
                              {CComVariant(LONG(9))})) &&
        SUCCEEDED(script_call(made, u"Thumbnails", DISPATCH_PROPERTYPUT, {CComVariant(false)})) &&
        SUCCEEDED(
            script_call(made, u"Save", DISPATCH_METHOD, {CComVariant(u"Demo Print")}, &saved));
    std::printf("   by ProgID: quality 9, no thumbnails, Save(\"Demo Print\") gives %s\n",
                ok && saved.boolVal ? "True" : "False");
    made.Release();

    CComPtr<IDispatch> bound;
    if (host.createAutomationObject(reinterpret_cast<void **>(&bound)) != S_OK || !bound) {
        std::printf("   the component gave no automation object\n");
        return false;
    }
    CComVariant loaded, quality;
    script_call(bound, u"Load", DISPATCH_METHOD, {CComVariant(u"Demo Print")}, &loaded);
    script_call(bound, u"JPEGQualityFactor", DISPATCH_PROPERTYGET, {}, &quality);
    std::printf("   from the component: Load(\"Demo Print\") gives %s, quality %d\n",
                loaded.boolVal ? "True" : "False", quality.intVal);
    std::string output = out + "/pdflane_script.pdf";
    std::filesystem::remove(output);
    std::u16string file(output.begin(), output.end());
    HRESULT result =
        script_call(bound, u"PublishToPDF", DISPATCH_METHOD, {CComVariant(file.c_str())});
    std::printf("   PublishToPDF: 0x%08X\n", unsigned(result));
    return SUCCEEDED(result) && published(output, "the script");
}

bool publish(const demo::Context &context) {
    HeldModule engineModule("ovxpdf"), dialogModule("ovxpdfui");
    std::string engine = engineModule.path(), dialog = dialogModule.path();
    if (engine.empty() || dialog.empty() || !tvx::hosts::RegisterPdfServers(engine, dialog)) {
        std::printf("   could not register the PDF servers\n");
        return false;
    }
    HRESULT registered = pdflane_export("DllRegisterServer");
    std::printf("   DllRegisterServer of pdflane: 0x%08X\n", unsigned(registered));
    if (FAILED(registered))
        return false;
    bool ok = false;
    {
        tvx::hosts::DrawingHost host;
        host.addDocument(tvx::hosts::sample_pages(), "Brochure");
        int loaded = host.loadComponents();
        std::printf("   components loaded for the drawing host: %d\n", loaded);
        ok = loaded == 1 && run_command(host, context.out) && run_scripts(host, context.out);
    }
    HRESULT unregistered = pdflane_export("DllUnregisterServer");
    std::printf("   DllUnregisterServer of pdflane: 0x%08X\n", unsigned(unregistered));
    return ok && SUCCEEDED(unregistered);
}

bool run(const demo::Context &context) {
    if (FAILED(CoInitialize(nullptr)))
        return false;
    bool ok = publish(context);
    CoFreeUnusedLibraries();
    CoUninitialize();
    return ok;
}

} // namespace

TVX_DEMO_STEP("pdflane: Publish To PDF and its automation object in the drawing host", run)
