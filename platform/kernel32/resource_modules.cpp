// Resource-only modules: a file in the platform's resource-module format loaded as a module of
// resource tables, without code. Each load makes a module of its own; its handle is the address
// of its record, and its tables are registered under that handle like any module's.
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kernel32_internal.h"
#include "tvxplat/resource_module.h"
#include "tvxplat/resources.h"
#include "win32/kernel32.h"

namespace tvx {
namespace {

// The most a resource-only module may hold: such files are small, and a huge one is no module.
constexpr std::streamoff kMaxResourceModuleBytes = 16 << 20;

struct ResourceModule {
    std::vector<ResourceModuleEntry> entries;
    std::vector<TvxBlobResource> blobs;
    TvxModuleResources tables{};
};

struct ResourceModules {
    std::mutex lock;
    std::map<HMODULE, std::unique_ptr<ResourceModule>> loaded;

    static ResourceModules &the() {
        static ResourceModules modules;
        return modules;
    }
};

std::vector<uint8_t> read_head_or_all(const std::string &file, bool all) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return {};
    if (!all) {
        std::vector<uint8_t> head(sizeof kResourceModuleMagic);
        in.read(reinterpret_cast<char *>(head.data()), std::streamsize(head.size()));
        head.resize(size_t(in.gcount()));
        return head;
    }
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < 0 || size > kMaxResourceModuleBytes)
        return {};
    in.seekg(0);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char *>(bytes.data()), std::streamsize(bytes.size()));
    if (in.gcount() != std::streamsize(bytes.size()))
        return {};
    return bytes;
}

} // namespace

bool is_resource_module_file(const std::string &nativeFile) {
    return is_resource_module(read_head_or_all(nativeFile, false));
}

HMODULE load_resource_module(const std::string &nativeFile) {
    auto entries = read_resource_module(read_head_or_all(nativeFile, true));
    if (!entries) {
        SetLastError(ERROR_BAD_FORMAT);
        return nullptr;
    }
    auto module = std::make_unique<ResourceModule>();
    module->entries = std::move(*entries);
    for (const auto &e : module->entries)
        module->blobs.push_back(
            {{e.type, nullptr}, {e.name, nullptr}, e.data.data(), e.data.size()});
    module->tables.blobs = module->blobs.data();
    module->tables.blobCount = module->blobs.size();
    HMODULE handle = reinterpret_cast<HMODULE>(module.get());
    register_module_resources(handle, &module->tables);
    auto &modules = ResourceModules::the();
    std::lock_guard guard(modules.lock);
    modules.loaded[handle] = std::move(module);
    return handle;
}

bool free_resource_module(HMODULE handle) {
    std::unique_ptr<ResourceModule> gone;
    {
        auto &modules = ResourceModules::the();
        std::lock_guard guard(modules.lock);
        auto it = modules.loaded.find(handle);
        if (it == modules.loaded.end())
            return false;
        gone = std::move(it->second);
        modules.loaded.erase(it);
    }
    unregister_module_resources(handle, &gone->tables);
    return true;
}

} // namespace tvx
