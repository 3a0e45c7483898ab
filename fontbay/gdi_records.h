// The GDI records the font manager reads and writes.
#pragma once

#if __has_include("win32/gdi32.h")
#include "win32/gdi32.h"
#else
// Until gdi32's declarations are in the tree: the font record with the platform's layout.
#include "win32/types.h"
#define LF_FACESIZE 32
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50
typedef struct tagLOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    CHAR lfFaceName[LF_FACESIZE];
} LOGFONTA, *LPLOGFONTA;
typedef LOGFONTA LOGFONT;
#endif
