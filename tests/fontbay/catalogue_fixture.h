// A fresh platform root and an empty catalogue for each test, with helpers that add faces as font
// enumeration would.
#pragma once

#include <cstring>
#include <string>

#include "fontbay/catalogue.h"
#include "fontbay/enumerated_faces.h"
#include "fontbay/font_manager_state.h"
#include "tvxplat/testing.h"

namespace fontbay::testing {

struct EnumeratedFace {
    std::string name;
    BYTE charset = 0;
    int styles = 0x40;
    bool symbol = false;
    bool farEast = false;
    bool device = false;
    bool permanent = true;
    bool simulate = false;
    int kind = kKindGdi;
    std::string script = "Western";
    BYTE pitchAndFamily = 0x22; // variable pitch, swiss
};

inline LOGFONTA logfont_for(const std::string &name, BYTE charset, BYTE pitchAndFamily = 0x22) {
    LOGFONTA lf = {};
    std::strncpy(lf.lfFaceName, name.c_str(), sizeof lf.lfFaceName - 1);
    lf.lfCharSet = charset;
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.lfWeight = 400;
    return lf;
}

// Adds a face as the enumeration callback does; the result of FMAddEnumeratedFace.
inline int add_face(const EnumeratedFace &face) {
    LOGFONTA lf = logfont_for(face.name, face.charset, face.pitchAndFamily);
    FMEnumRecord record = {&lf,          face.script.c_str(), face.styles,    face.symbol,
                           face.farEast, face.device,         face.permanent, face.simulate,
                           face.kind,    kFaceAvailable};
    return FMAddEnumeratedFace(&record);
}

// The id of a face that must be in the catalogue.
inline FMFontId id_of(const std::string &name, BYTE charset = 0) {
    return FMFindFontId(name.c_str(), charset);
}

class CatalogueTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        reset_state();
    }
    void TearDown() override {
        reset_state();
        PlatformTest::TearDown();
    }

    static void reset_state() {
        FMResetCatalogue();
        HINSTANCE module = FMGlobals::the().moduleInstance;
        FMGlobals::the() = FMGlobals{};
        FMGlobals::the().moduleInstance = module;
    }
};

} // namespace fontbay::testing
