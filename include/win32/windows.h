// The subset of the Windows API that the suite calls, one header per system library.
#pragma once

#include "win32/types.h"
#include "win32/kernel32.h"
#include "win32/user32.h"
#include "win32/winuser.h"
#if __has_include("win32/advapi32.h")
#include "win32/advapi32.h"
#endif
#if __has_include("win32/gdi32.h")
#include "win32/gdi32.h"
#endif
#if __has_include("win32/mmsystem.h")
#include "win32/mmsystem.h"
#endif
#if __has_include("win32/shell32.h")
#include "win32/shell32.h"
#endif
#if __has_include("win32/commdlg.h")
#include "win32/commdlg.h"
#endif
