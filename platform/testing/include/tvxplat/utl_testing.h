// Test views of the utility library: live blocks and lists, the fatal-error reports, the wait
// cursor, and where the suite's settings live.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "win32/types.h"

struct TvxFatalErrorRecord {
    int code;
    std::string unit;
    int line;
    std::string moduleText;
    int flags;
};

// A help request of a dialog: the help file and the context the help map gave.
#define TVX_HELP_WM_HELP 1     // from WM_HELP
#define TVX_HELP_CONTEXTMENU 2 // from the context menu's "What's This?"
struct TvxHelpRecord {
    HWND dialog;
    std::string helpFile;
    DWORD context;
    UINT command;
};

// A list entry drawn by UTLDrawLBItemBitmapsAndText or its part-highlighted form.
struct TvxListItemDraw {
    HDC dc;
    RECT rect;
    int bitmapCache;
    int cellX, cellY, cellWidth, cellHeight;
    std::string text;
    bool selected, disabled;
    int hilitedChars; // -1: the plain form
    bool cellDrawn;   // the cell came from a live cache
};

extern "C" {
// Memory blocks and lists not yet freed, and bitmap caches not yet shut down.
TVX_EXPORT size_t TvxMemmanLiveBlocks(void);
TVX_EXPORT size_t TvxUtlLiveLists(void);
TVX_EXPORT size_t TvxUtlLiveBitmapCaches(void);
// How deep the wait cursor is nested (0: the normal cursor).
TVX_EXPORT int TvxUtlWaitCursorDepth(void);
// Forgets the fatal-error reports and the list entries drawn, and resets the wait cursor.
TVX_EXPORT void TvxUtlResetRecords(void);
// The DC layer's compatibility mode for the current platform root (2 until set), and how many
// CgiInitialize calls are not yet shut down.
TVX_EXPORT void TvxCgiSetCompatibilityMode(int mode);
TVX_EXPORT int TvxCgiInitializeCount(void);
// The DC layer's records not yet deleted or released.
TVX_EXPORT size_t TvxCgiLiveDCs(void);
}

namespace tvx::utl {
// The suite's settings file (Windows path). Section [Folders] holds the folders (keys Programs,
// Config, Custom, Data, Fonts), [Files] the font ini and the help file (FontIni, Help),
// [Settings] the switches (3DLook, UseColorExtTextOut, ScanCloseDlg), [SpecialFolders] system
// folders by number.
inline constexpr const char *kSettingsFile = "C:\\WINDOWS\\TAVIX10.INI";
// The fatal errors reported since the last reset, in order.
TVX_EXPORT std::vector<TvxFatalErrorRecord> fatal_errors();
// Help requests and control looks asked for since the last reset, in order.
TVX_EXPORT std::vector<TvxHelpRecord> help_requests();
TVX_EXPORT std::vector<std::pair<HWND, BOOL>> control_looks();
TVX_EXPORT void reset_help_records();
// The list entries drawn since the last reset (TvxUtlResetRecords), in order.
TVX_EXPORT std::vector<TvxListItemDraw> list_item_draws();
} // namespace tvx::utl
