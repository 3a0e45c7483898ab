// The publish tests' fixture: a fresh platform root with the PDF engine and the settings dialog
// registered as the drawing host's set-up registers them, pdflane listed for the drawing host,
// and a drawing host that has loaded pdflane and holds the sample document, whose PDF the
// dialog script sends to C:\Out.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "atl/atlbase.h"
#include "com/objbase.h"
#include "com/oleauto.h"
#include "hosts/drawing_host.h"
#include "hosts/drawing_sample.h"
#include "pdflane/registration.h"
#include "tests/platform/com/com_test.h"
#include "tvxplat/com_testing.h"
#include "tvxplat/faults.h"
#include "tvxplat/msgbox.h"
#include "tvxplat/testing.h"
#include "tvxutl/ini.h"
#include "win32/kernel32.h"

namespace pdflane_test {

// One of pdflane's HRESULT exports, called on the module as an installer calls it (from another
// copy of the module when a path is given).
inline HRESULT call_export(const char *name, const std::string &module = PDFLANE_MODULE) {
    return tvx::testing::call_module_export(module, name);
}

// Lists pdflane for the drawing host, as its registration writes the entry.
inline bool list_pdflane() {
    HMODULE module = LoadLibraryA(PDFLANE_MODULE);
    if (!module)
        return false;
    int written = toolframe::RegisterComponent(module, pdflane::kComponentRegistration);
    FreeLibrary(module);
    return written == 1;
}

inline std::u16string wide(const std::string &text) {
    return std::u16string(text.begin(), text.end());
}

// Property values for the host's documents; the array builders take their elements over.
inline VARIANT i4(LONG value) {
    return CComVariant(value); // a scalar: the copy holds nothing to free
}
inline VARIANT real(double value) {
    return CComVariant(value);
}
// A one-dimensional array of `type` with lower bound 0, filled by `put(array, index)`.
template <class Put> VARIANT array_of(VARTYPE type, size_t count, Put put) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VARTYPE(VT_ARRAY | type);
    v.parray = SafeArrayCreateVector(type, 0, ULONG(count));
    for (LONG at = 0; at < LONG(count); ++at)
        put(v.parray, at);
    return v;
}
inline VARIANT variants(std::initializer_list<VARIANT> values) {
    VARIANT v = array_of(VT_VARIANT, values.size(), [&](SAFEARRAY *array, LONG at) {
        VARIANT value = values.begin()[at];
        SafeArrayPutElement(array, &at, &value);
    });
    for (VARIANT value : values)
        VariantClear(&value);
    return v;
}
inline VARIANT longs(std::initializer_list<LONG> values) {
    return array_of(VT_I4, values.size(), [&](SAFEARRAY *array, LONG at) {
        LONG value = values.begin()[at];
        SafeArrayPutElement(array, &at, &value);
    });
}

// A test-name suffix from a case's name.
inline std::string case_name(std::string name) {
    for (char &ch : name)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}
#define PDFLANE_CASE_NAME [](const auto &info) { return pdflane_test::case_name(info.param.name); }

class PublishTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        TvxMsgBoxReset();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_TRUE(tvx::hosts::RegisterPdfServers(OVXPDF_MODULE, OVXPDFUI_MODULE));
        ASSERT_TRUE(list_pdflane());
        host.emplace();
        document = &host->addDocument(tvx::hosts::sample_pages(), "Brochure");
        ASSERT_EQ(host->loadComponents(), 1);
        host->dialogScript().outputFile = wide(kOutput);
        // The output folder exists and is empty.
        write_file("C:\\Out\\made.txt", "");
        std::remove(native("C:\\Out\\made.txt").c_str());
        host->trace().clear();
    }
    void TearDown() override {
        host.reset();
        TvxFaultReset();
        TvxMsgBoxReset();
        CoFreeUnusedLibraries();
        CoUninitialize();
        EXPECT_EQ(TvxComLiveObjects(), 0u) << "COM objects outlived the test";
        PlatformTest::TearDown();
    }

    // The command's own result: the host's routing would fold every failure into 1.
    int publish() { return host->components().front().component->ExecuteCommand(55360, 0); }

    // The calls into the engine, its pages, the dialog, their settings and the document's
    // notifications, in order: the host's property reads left out.
    std::vector<std::string> publish_log() {
        std::vector<std::string> log;
        for (const std::string &entry : host->trace().entries()) {
            bool read = entry.find(".GetPropertyID(") != std::string::npos ||
                        entry.find(".GetPropertyValue(") != std::string::npos;
            bool ours = entry.rfind("Engine.", 0) == 0 || entry.rfind("Dialog.", 0) == 0 ||
                        entry.rfind("Page.", 0) == 0 || entry.rfind("Settings.", 0) == 0 ||
                        entry.rfind("Document.Notify", 0) == 0;
            if (ours && !read)
                log.push_back(entry);
        }
        return log;
    }
    std::vector<std::string> output_files() const { return list_folder(native("C:\\Out")); }
    // The settings file in the configuration folder, as a Windows path.
    static std::string config_ini() {
        char folder[MAX_PATH] = "";
        INIGetConfigDir(folder, sizeof folder);
        return std::string(folder) + "\\tavixpdf.ini";
    }

    const std::string kOutput = "C:\\Out\\Brochure.pdf";
    std::optional<tvx::hosts::DrawingHost> host;
    tvx::hosts::DrawingDocument *document = nullptr;
};

} // namespace pdflane_test
