// Module resources as C++ tables: each module registers its tables from its resources.cpp and
// FindResource, LoadString and the dialog functions find them by module handle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "win32/types.h"

// A resource name or type: an integer id (name == nullptr) or a string.
struct TvxResId {
    WORD id;
    const char *name;
};

struct TvxStringResource {
    UINT id;
    const char *text; // code page 1252
};

struct TvxBlobResource {
    TvxResId type;
    TvxResId name;
    const void *data;
    size_t size;
};

struct TvxDialogTemplate; // declared in tvxplat/ui.h

struct TvxDialogResource {
    TvxResId name;
    const TvxDialogTemplate *dialog;
};

struct TvxModuleResources {
    const TvxStringResource *strings;
    size_t stringCount;
    const TvxBlobResource *blobs;
    size_t blobCount;
    const TvxDialogResource *dialogs;
    size_t dialogCount;
};

extern "C" {
// Registers tables of the module that contains `addressInModule`; a module may register several
// (its own and those of static libraries compiled into it), searched in registration order.
TVX_EXPORT void TvxRegisterResources(const void *addressInModule, const TvxModuleResources *tables);
TVX_EXPORT void TvxUnregisterResources(const void *addressInModule,
                                       const TvxModuleResources *tables);
// The index-th table of a module (null module: the program), or null past the last.
TVX_EXPORT const TvxModuleResources *TvxModuleResourcesOf(HMODULE module, size_t index);
// The module handle of the module that contains an address.
TVX_EXPORT HMODULE TvxModuleFromAddress(const void *address);
// Whether a table's name or type is the one asked for: ids compare as ids ("#12" names id 12),
// strings ignoring case.
TVX_EXPORT BOOL TvxResourceNameMatches(const TvxResId *have, LPCSTR want);
// A string of a module's table, or null.
TVX_EXPORT const char *TvxFindString(HMODULE module, UINT id);
}

// Registers a module's tables when it is loaded. Use once per module, in its resources.cpp.
#define TVX_MODULE_RESOURCES(tables)                                                               \
    namespace {                                                                                    \
    struct TvxResourceRegistrar {                                                                  \
        TvxResourceRegistrar() { TvxRegisterResources(this, &(tables)); }                          \
        ~TvxResourceRegistrar() { TvxUnregisterResources(this, &(tables)); }                       \
    } tvx_resource_registrar;                                                                      \
    }
