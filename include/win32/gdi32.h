// gdi32: device contexts, mapping modes and world transforms, GDI objects, and fonts with their
// enumeration, metrics, kerning, tables and glyph outlines. Raster drawing comes in its own part.
#pragma once

#include "win32/types.h"

extern "C" {

// ---- Objects ----------------------------------------------------------------------------

#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13
#define OBJ_COLORSPACE 14

#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

#define GDI_ERROR 0xFFFFFFFFu
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

TVX_EXPORT HGDIOBJ WINAPI GetStockObject(int index);
// The previous object of the same kind; null when the object or the DC is not valid.
TVX_EXPORT HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object);
// Fails (0) for an invalid handle and for an object that some DC still has selected.
TVX_EXPORT BOOL WINAPI DeleteObject(HGDIOBJ object);
TVX_EXPORT int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
TVX_EXPORT int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
TVX_EXPORT DWORD WINAPI GetObjectType(HGDIOBJ object);
TVX_EXPORT HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type);

// ---- Device contexts --------------------------------------------------------------------

#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BLTALIGNMENT 119

#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

#define ERROR 0
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3

// Only the "DISPLAY" driver exists: a 1024 x 768, 32-bit raster display at 96 dpi.
TVX_EXPORT HDC WINAPI CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR output, const void *init);
TVX_EXPORT HDC WINAPI CreateICA(LPCSTR driver, LPCSTR device, LPCSTR output, const void *init);
// A memory DC compatible with `dc` (the screen when null); its bitmap starts as the 1 x 1
// monochrome stock bitmap.
TVX_EXPORT HDC WINAPI CreateCompatibleDC(HDC dc);
TVX_EXPORT BOOL WINAPI DeleteDC(HDC dc);
// The new save level (1 for the first save), or 0.
TVX_EXPORT int WINAPI SaveDC(HDC dc);
// `level` > 0 restores that save level, < 0 counts back from the latest (-1 = the latest).
TVX_EXPORT BOOL WINAPI RestoreDC(HDC dc, int level);
TVX_EXPORT int WINAPI GetDeviceCaps(HDC dc, int index);
// The device surface in logical units (no clip regions are kept here).
TVX_EXPORT int WINAPI GetClipBox(HDC dc, LPRECT rect);

// ---- Coordinate spaces ------------------------------------------------------------------

#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

#define GM_COMPATIBLE 1
#define GM_ADVANCED 2

#define MWT_IDENTITY 1
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3

// x' = x * eM11 + y * eM21 + eDx, y' = x * eM12 + y * eM22 + eDy.
typedef struct tagXFORM {
    FLOAT eM11;
    FLOAT eM12;
    FLOAT eM21;
    FLOAT eM22;
    FLOAT eDx;
    FLOAT eDy;
} XFORM, *PXFORM, *LPXFORM;

// The previous mode, or 0.
TVX_EXPORT int WINAPI SetMapMode(HDC dc, int mode);
TVX_EXPORT int WINAPI GetMapMode(HDC dc);
// Extents of 0 are refused; outside MM_ISOTROPIC and MM_ANISOTROPIC the call changes nothing.
TVX_EXPORT BOOL WINAPI SetWindowExtEx(HDC dc, int x, int y, LPSIZE previous);
TVX_EXPORT BOOL WINAPI GetWindowExtEx(HDC dc, LPSIZE size);
TVX_EXPORT BOOL WINAPI SetViewportExtEx(HDC dc, int x, int y, LPSIZE previous);
TVX_EXPORT BOOL WINAPI GetViewportExtEx(HDC dc, LPSIZE size);
TVX_EXPORT BOOL WINAPI SetWindowOrgEx(HDC dc, int x, int y, LPPOINT previous);
TVX_EXPORT BOOL WINAPI GetWindowOrgEx(HDC dc, LPPOINT point);
TVX_EXPORT BOOL WINAPI SetViewportOrgEx(HDC dc, int x, int y, LPPOINT previous);
TVX_EXPORT BOOL WINAPI GetViewportOrgEx(HDC dc, LPPOINT point);
TVX_EXPORT int WINAPI SetGraphicsMode(HDC dc, int mode);
TVX_EXPORT int WINAPI GetGraphicsMode(HDC dc);
TVX_EXPORT BOOL WINAPI SetWorldTransform(HDC dc, const XFORM *xform);
TVX_EXPORT BOOL WINAPI GetWorldTransform(HDC dc, LPXFORM xform);
TVX_EXPORT BOOL WINAPI ModifyWorldTransform(HDC dc, const XFORM *xform, DWORD mode);
TVX_EXPORT BOOL WINAPI LPtoDP(HDC dc, LPPOINT points, int count);
TVX_EXPORT BOOL WINAPI DPtoLP(HDC dc, LPPOINT points, int count);

// ---- Fonts ------------------------------------------------------------------------------

#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define MAC_CHARSET 77
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define JOHAB_CHARSET 130
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_LH_ANGLES 0x10
#define CLIP_EMBEDDED 0x80

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2

#define FF_DONTCARE 0x00
#define FF_ROMAN 0x10
#define FF_SWISS 0x20
#define FF_MODERN 0x30
#define FF_SCRIPT 0x40
#define FF_DECORATIVE 0x50

// tmPitchAndFamily bits (TMPF_FIXED_PITCH set means a variable-pitch font).
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

#define NTM_ITALIC 0x00000001
#define NTM_BOLD 0x00000020
#define NTM_REGULAR 0x00000040
#define NTM_NONNEGATIVE_AC 0x00010000
#define NTM_PS_OPENTYPE 0x00020000
#define NTM_TT_OPENTYPE 0x00040000
#define NTM_MULTIPLEMASTER 0x00080000
#define NTM_TYPE1 0x00100000
#define NTM_DSIG 0x00200000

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
} LOGFONTA, *PLOGFONTA, *LPLOGFONTA;

typedef struct tagLOGFONTW {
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
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;

typedef LOGFONTA LOGFONT;
typedef LPLOGFONTA LPLOGFONT;

typedef struct tagTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICA, *PTEXTMETRICA, *LPTEXTMETRICA;

typedef struct tagTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;

typedef TEXTMETRICA TEXTMETRIC;
typedef LPTEXTMETRICA LPTEXTMETRIC;

typedef struct tagNEWTEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
} NEWTEXTMETRICA, *LPNEWTEXTMETRICA;

typedef struct tagNEWTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
} NEWTEXTMETRICW, *LPNEWTEXTMETRICW;

typedef struct tagFONTSIGNATURE {
    DWORD fsUsb[4];
    DWORD fsCsb[2];
} FONTSIGNATURE, *PFONTSIGNATURE, *LPFONTSIGNATURE;

typedef struct tagNEWTEXTMETRICEXA {
    NEWTEXTMETRICA ntmTm;
    FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXA;

typedef struct tagNEWTEXTMETRICEXW {
    NEWTEXTMETRICW ntmTm;
    FONTSIGNATURE ntmFontSig;
} NEWTEXTMETRICEXW;

typedef struct tagENUMLOGFONTEXA {
    LOGFONTA elfLogFont;
    BYTE elfFullName[LF_FULLFACESIZE];
    BYTE elfStyle[LF_FACESIZE];
    BYTE elfScript[LF_FACESIZE];
} ENUMLOGFONTEXA, *LPENUMLOGFONTEXA;

typedef struct tagENUMLOGFONTEXW {
    LOGFONTW elfLogFont;
    WCHAR elfFullName[LF_FULLFACESIZE];
    WCHAR elfStyle[LF_FACESIZE];
    WCHAR elfScript[LF_FACESIZE];
} ENUMLOGFONTEXW, *LPENUMLOGFONTEXW;

typedef struct tagCHARSETINFO {
    UINT ciCharset;
    UINT ciACP;
    FONTSIGNATURE fs;
} CHARSETINFO, *PCHARSETINFO, *LPCHARSETINFO;

#define TCI_SRCCHARSET 1
#define TCI_SRCCODEPAGE 2
#define TCI_SRCFONTSIG 3

typedef struct tagABC {
    int abcA;
    UINT abcB;
    int abcC;
} ABC, *PABC, *LPABC;

typedef struct tagKERNINGPAIR {
    WORD wFirst;
    WORD wSecond;
    int iKernAmount;
} KERNINGPAIR, *LPKERNINGPAIR;

// The callbacks receive ENUMLOGFONTEX and NEWTEXTMETRICEX records; the result is nonzero to go
// on. The enumeration may be entered again from inside a callback.
typedef int(CALLBACK *FONTENUMPROCA)(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM);
typedef int(CALLBACK *FONTENUMPROCW)(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM);

// Never fails for a sane LOGFONT (null only when creation is made to fail); the face is chosen
// when the font is first used on a DC.
TVX_EXPORT HFONT WINAPI CreateFontIndirectA(const LOGFONTA *logfont);
TVX_EXPORT HFONT WINAPI CreateFontIndirectW(const LOGFONTW *logfont);
// DEFAULT_CHARSET and no name: one call per family and character set; a name: one call per
// style (and per character set when DEFAULT_CHARSET). The result is the last callback's, 1 when
// there was none.
TVX_EXPORT int WINAPI EnumFontFamiliesExA(HDC dc, LPLOGFONTA logfont, FONTENUMPROCA proc,
                                          LPARAM param, DWORD flags);
TVX_EXPORT int WINAPI EnumFontFamiliesExW(HDC dc, LPLOGFONTW logfont, FONTENUMPROCW proc,
                                          LPARAM param, DWORD flags);
// The face name of the realised font as enumeration reports it; with a null buffer the length
// with the terminator.
TVX_EXPORT int WINAPI GetTextFaceA(HDC dc, int count, LPSTR name);
TVX_EXPORT int WINAPI GetTextFaceW(HDC dc, int count, LPWSTR name);
TVX_EXPORT BOOL WINAPI GetTextMetricsA(HDC dc, LPTEXTMETRICA metrics);
TVX_EXPORT BOOL WINAPI GetTextMetricsW(HDC dc, LPTEXTMETRICW metrics);
// Advance widths in logical units; the A form refuses codes above 255 on single-byte charsets.
TVX_EXPORT BOOL WINAPI GetCharWidthA(HDC dc, UINT first, UINT last, LPINT widths);
TVX_EXPORT BOOL WINAPI GetCharWidthW(HDC dc, UINT first, UINT last, LPINT widths);
// A + B + C is the advance width.
TVX_EXPORT BOOL WINAPI GetCharABCWidthsA(HDC dc, UINT first, UINT last, LPABC widths);
TVX_EXPORT BOOL WINAPI GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, LPSIZE size);
TVX_EXPORT BOOL WINAPI GetTextExtentPoint32W(HDC dc, LPCWSTR text, int count, LPSIZE size);
// With a null buffer the number of pairs; else the number copied (at most `count`).
TVX_EXPORT DWORD WINAPI GetKerningPairsA(HDC dc, DWORD count, LPKERNINGPAIR pairs);
// A raw table of the selected font (`table` is the tag's bytes in file order read as a
// little-endian word; 0 means the whole file). With a null buffer the bytes from `offset` on.
TVX_EXPORT DWORD WINAPI GetFontData(HDC dc, DWORD table, DWORD offset, LPVOID buffer, DWORD size);

#define GCP_DBCS 0x0001
#define GCP_REORDER 0x0002
#define GCP_USEKERNING 0x0008
#define GCP_GLYPHSHAPE 0x0010
#define GCP_LIGATE 0x0020
#define GCP_DIACRITIC 0x0100
#define GCP_KASHIDA 0x0400
#define GCP_ERROR 0x8000
#define FLI_MASK 0x103B
#define FLI_GLYPHS 0x00040000

TVX_EXPORT DWORD WINAPI GetFontLanguageInfo(HDC dc);
TVX_EXPORT BOOL WINAPI TranslateCharsetInfo(DWORD *source, LPCHARSETINFO info, DWORD flags);

// The number of faces added (0 on failure). A resource may be added several times; it leaves
// the font set when it has been removed as often.
TVX_EXPORT int WINAPI AddFontResourceA(LPCSTR file);
TVX_EXPORT BOOL WINAPI RemoveFontResourceA(LPCSTR file);
// Writes a font resource file that names a TrueType file; AddFontResourceA accepts it.
TVX_EXPORT BOOL WINAPI CreateScalableFontResourceA(DWORD hidden, LPCSTR resourceFile,
                                                   LPCSTR fontFile, LPCSTR currentPath);

// ---- Glyph outlines ---------------------------------------------------------------------

#define GGO_METRICS 0
#define GGO_BITMAP 1
#define GGO_NATIVE 2
#define GGO_BEZIER 3
#define GGO_GRAY2_BITMAP 4
#define GGO_GRAY4_BITMAP 5
#define GGO_GRAY8_BITMAP 6
#define GGO_GLYPH_INDEX 0x0080
#define GGO_UNHINTED 0x0100

#define TT_POLYGON_TYPE 24
#define TT_PRIM_LINE 1
#define TT_PRIM_QSPLINE 2
#define TT_PRIM_CSPLINE 3

typedef struct _FIXED {
    WORD fract;
    SHORT value;
} FIXED;

typedef struct _MAT2 {
    FIXED eM11;
    FIXED eM12;
    FIXED eM21;
    FIXED eM22;
} MAT2, *LPMAT2;

typedef struct tagPOINTFX {
    FIXED x;
    FIXED y;
} POINTFX, *LPPOINTFX;

typedef struct tagTTPOLYCURVE {
    WORD wType;
    WORD cpfx;
    POINTFX apfx[1];
} TTPOLYCURVE, *LPTTPOLYCURVE;

typedef struct tagTTPOLYGONHEADER {
    DWORD cb;
    DWORD dwType;
    POINTFX pfxStart;
} TTPOLYGONHEADER, *LPTTPOLYGONHEADER;

typedef struct _GLYPHMETRICS {
    UINT gmBlackBoxX;
    UINT gmBlackBoxY;
    POINT gmptGlyphOrigin;
    short gmCellIncX;
    short gmCellIncY;
} GLYPHMETRICS, *LPGLYPHMETRICS;

// Device units, y up. With a zero size or null buffer: the bytes needed; 0 for an empty glyph
// in the outline and bitmap formats; GDI_ERROR on failure.
TVX_EXPORT DWORD WINAPI GetGlyphOutlineA(HDC dc, UINT character, UINT format,
                                         LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer,
                                         const MAT2 *matrix);
TVX_EXPORT DWORD WINAPI GetGlyphOutlineW(HDC dc, UINT character, UINT format,
                                         LPGLYPHMETRICS metrics, DWORD size, LPVOID buffer,
                                         const MAT2 *matrix);

} // extern "C"
