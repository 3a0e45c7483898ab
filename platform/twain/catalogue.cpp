// Building the list of sources and opening their devices.
#include "catalogue.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "sane_device.h"
#include "scripted_device.h"
#include "settings.h"
#include "tvxplat/root.h"

namespace tvx::twain {

namespace {

// Clearing the whole field first and copying at most its size less two leaves at least two zero
// bytes at the end. With the 34 bytes of a TW_STR32, a 40-character text keeps its first 32.
void copy_name(TW_STR32 &out, const std::string &text) {
    std::memset(out, 0, sizeof out);
    std::memcpy(out, text.data(), std::min(text.size(), sizeof out - 2));
}

SourceEntry entry(const std::string &manufacturer, const std::string &family,
                  const std::string &product, const std::string &info, const std::string &device) {
    SourceEntry e;
    TW_IDENTITY &id = e.identity;
    id.Version.MajorNum = 1;
    id.Version.MinorNum = 0;
    id.Version.Language = TWLG_USA;
    id.Version.Country = TWCY_USA;
    copy_name(id.Version.Info, info);
    id.ProtocolMajor = 1;
    id.ProtocolMinor = 8;
    id.SupportedGroups = DG_CONTROL | DG_IMAGE;
    copy_name(id.Manufacturer, manufacturer);
    copy_name(id.ProductFamily, family);
    copy_name(id.ProductName, product);
    // An empty device name marks the scripted source; open() chooses the kind of device by it.
    e.device = device;
    return e;
}

// The bytes of a file (a Windows or native path); empty when it cannot be read.
std::string file_text(const std::string &path) {
    std::ifstream in(tvx::native_path(path), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

void Catalogue::load() {
    unload();
    std::string script = scripted_source_setting();
    if (!script.empty()) {
        std::string text = file_text(script);
        // Reading the text on each load catches a script edited in place under the same path. When
        // nothing changed, script_ and faults_ are left alone, and with them the counts.
        if (script != scriptPath_ || text != scriptText_ || !script_) {
            scriptPath_ = script;
            scriptText_ = text;
            script_ = load_script(script);
            // Cleared before the outcome is known, so a script that fails to load does not keep
            // the failing triplets of the previous one.
            faults_.reset();
            if (script_->script)
                faults_.emplace(script_->script->faults);
            else
                std::fprintf(stderr, "TWAIN_32: %s\n", script_->error.c_str());
        }
        // A script that failed to load is still listed, under the default names of an empty
        // Script. The failure then shows when open() answers TWCC_OPERATIONERROR.
        const Script fallback;
        const Script &s = script_->script ? *script_->script : fallback;
        sources_.push_back(
            entry(s.manufacturer, s.productFamily, script_->productName, "scripted source", ""));
    } else {
        // Taken before the devices are listed and held until unload(), so it also spans the
        // devices opened in between.
        sane_ = std::make_unique<SaneUse>();
        for (const auto &d : list_sane_devices())
            sources_.push_back(entry(d.vendor, d.model, d.name, "SANE " + d.type, d.name));
    }
    loaded_ = true;
}

void Catalogue::unload() {
    sources_.clear();
    sane_.reset();
    loaded_ = false;
}

void Catalogue::forget() {
    unload();
    script_.reset();
    faults_.reset();
    scriptPath_.clear();
    scriptText_.clear();
}

// Returns the first match, so of two sources with equal names the later one is unreachable here.
// The pointer leads into sources_ and dies with the next load(), unload() or forget().
const SourceEntry *Catalogue::find(const char *productName) const {
    for (const auto &s : sources_)
        if (std::strncmp(s.identity.ProductName, productName, sizeof(TW_STR32)) == 0)
            return &s;
    return nullptr;
}

const SourceEntry *Catalogue::default_source() const {
    if (sources_.empty())
        return nullptr;
    std::string name = default_source_setting();
    const SourceEntry *named = name.empty() ? nullptr : find(name.c_str());
    // A setting that names no listed source falls back to the first one, just as no setting does.
    return named ? named : &sources_.front();
}

std::unique_ptr<Device> Catalogue::open(const SourceEntry &entry, TW_UINT16 &condition) const {
    if (!entry.device.empty())
        return open_sane_device(entry.device, condition);
    if (!script_ || !script_->script) {
        condition = TWCC_OPERATIONERROR; // the script is missing or wrong: see standard error
        return nullptr;
    }
    condition = TWCC_SUCCESS;
    return make_scripted_device(*script_->script);
}

} // namespace tvx::twain
