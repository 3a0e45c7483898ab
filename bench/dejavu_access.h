// Our side of the text benchmarks: a fresh root, the font manager started, a canvas and an open
// access to DejaVu Sans on it, y down, all undone with the holder.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "fontbay/catalogue.h"
#include "fontbay/fontbay.h"
#include "tests/fontbay/text_canvas.h"
#include "tvxplat/root.h"

namespace tvx_bench {

class DejaVuAccess {
public:
    DejaVuAccess(int width, int height, int pixels) {
        char tmpl[] = "/tmp/tvxbench-access-XXXXXX";
        root_ = ::mkdtemp(tmpl) ? tmpl : "/tmp";
        TvxSetRoot(root_.c_str());
        XFMInitFontManager();
        canvas_ = std::make_unique<fontbay::testing::TextCanvas>(width, height);
        FMFontId id = FMFindFontId("DejaVu Sans", 0);
        MATRIX y_down{1, 0, 0, 0, -1, 0};
        handle_ = id > 0 ? XFMBeginFontAccess(canvas_->dc(), id, 0x40, pixels, &y_down, 0, 0) : 0;
    }
    ~DejaVuAccess() {
        if (handle_)
            XFMEndFontAccess(handle_);
        canvas_.reset();
        XFMShutdownFontManager();
        std::error_code ec;
        if (root_ != "/tmp")
            std::filesystem::remove_all(root_, ec);
    }
    DejaVuAccess(const DejaVuAccess &) = delete;
    DejaVuAccess &operator=(const DejaVuAccess &) = delete;
    // The open access, or 0 when DejaVu Sans is not installed.
    int handle() const { return handle_; }

private:
    std::string root_;
    std::unique_ptr<fontbay::testing::TextCanvas> canvas_;
    int handle_ = 0;
};

} // namespace tvx_bench
