// The source manager's one entry, as TWAIN_32.DLL exports it: every triplet goes through it,
// from the application (`origin`) to the manager (`destination` null) or to an open source.
#pragma once

#include "twain/twain.h"

extern "C" {
TVX_EXPORT TW_UINT16 WINAPI DSM_Entry(pTW_IDENTITY origin, pTW_IDENTITY destination,
                                      TW_UINT32 group, TW_UINT16 data, TW_UINT16 message,
                                      TW_MEMREF pointer);
}
