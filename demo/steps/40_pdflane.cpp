// Demo step: the drawing host lists pdflane as its own registration writes it, loads it, and
// runs Publish To PDF on the host's sample document; the settings dialog's script sends the
// PDF into the output folder.
#include <cstdio>
#include <filesystem>
#include <string>

#include "com/objbase.h"
#include "demo_step.h"
#include "hosts/drawing_host.h"
#include "hosts/drawing_sample.h"
#include "pdflane/registration.h"
#include "win32/kernel32.h"
#include "win32/user32.h"

namespace {

// The file of a module found by name in the module folder; empty when it cannot be loaded.
std::string module_path(const char *name) {
    HMODULE module = LoadLibraryA(name);
    if (!module)
        return "";
    char path[MAX_PATH] = "";
    DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    FreeLibrary(module);
    return std::string(path, length);
}

bool register_pdflane() {
    HMODULE module = LoadLibraryA("pdflane");
    if (!module)
        return false;
    int written = toolframe::RegisterComponent(module, pdflane::kComponentRegistration);
    FreeLibrary(module);
    return written == 1;
}

bool publish(const demo::Context &context) {
    std::string engine = module_path("ovxpdf"), dialog = module_path("ovxpdfui");
    if (engine.empty() || dialog.empty() || !tvx::hosts::RegisterPdfServers(engine, dialog) ||
        !register_pdflane()) {
        std::printf("   could not register the PDF servers and pdflane\n");
        return false;
    }
    tvx::hosts::DrawingHost host;
    host.addDocument(tvx::hosts::sample_pages(), "Brochure");
    int loaded = host.loadComponents();
    std::printf("   components loaded for the drawing host: %d\n", loaded);
    if (loaded != 1)
        return false;
    const tvx::hosts::DrawingComponent &pdf = host.components().front();
    char caption[128] = "";
    LoadStringA(pdf.module, pdf.menuItems.empty() ? 0 : UINT(pdf.menuItems[0].words[3]), caption,
                sizeof caption);
    std::string text = caption;
    text = text.substr(0, text.find('\n')); // the menu text, before its tooltip
    std::printf("   component \"%s\" (host %d): menu command %d \"%s\", enabled %s\n",
                pdf.name.c_str(), pdf.hostId, pdf.menuCommands.empty() ? 0 : pdf.menuCommands[0],
                text.c_str(), host.updateCommand(55360).result == 0 ? "yes" : "no");

    std::string output = context.out + "/pdflane_brochure.pdf";
    std::filesystem::remove(output);
    host.dialogScript().outputFile = std::u16string(output.begin(), output.end());
    host.trace().clear();
    int result = host.components().front().component->ExecuteCommand(55360, 0);
    std::error_code error;
    auto size = std::filesystem::file_size(output, error);
    std::printf("   Publish To PDF: result %d, %zu notifications to the document\n", result,
                host.trace().count("Notify"));
    if (result != 0 || error) {
        std::printf("   no PDF was written\n");
        return false;
    }
    std::printf("   wrote %s (%llu bytes, %d pages)\n", output.c_str(),
                static_cast<unsigned long long>(size), host.activeDocument()->pageCount());
    return true;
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

TVX_DEMO_STEP("pdflane: Publish To PDF in the drawing host", run)
