// The plug-in's start-up as an extension library of the host's framework: when the module is
// loaded it records its extension module and joins the loading program's resource chain, so that
// the host finds the plug-in's strings and bitmaps; when it is unloaded it leaves the chain.
#include <new>

#include "mfc/afxwin.h"
#include "tvxplat/resources.h"

namespace toolframe {
namespace {

class ExtensionModuleStartup {
public:
    // Out of memory, the module stays out of the chain rather than failing its load.
    ExtensionModuleStartup() {
        if (AfxInitExtensionModule(module_, TvxModuleFromAddress(this)))
            new (std::nothrow) CDynLinkLibrary(module_);
    }
    ~ExtensionModuleStartup() { AfxTermExtensionModule(module_); }

private:
    AFX_EXTENSION_MODULE module_ = {FALSE, nullptr, nullptr};
};

ExtensionModuleStartup startup;

} // namespace
} // namespace toolframe
