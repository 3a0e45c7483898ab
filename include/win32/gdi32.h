// gdi32: device contexts, mapping modes and world transforms, GDI objects, and fonts with their
// enumeration, metrics, kerning, tables and glyph outlines; and raster drawing into bitmaps and
// the screen: bitmaps, palettes, pens, brushes, regions, paths, blits, shapes and text output.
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
// Writes a font resource file: a resource-only module (LoadLibraryExA loads it) whose string
// resource of type 204, id 1 names the TrueType file, `currentPath\fontFile` or `fontFile` as
// given without a path (then looked for in the fonts and system folders, as AddFontResourceA
// looks for it). FALSE when the resource file exists or the font file is no TrueType font. AddFontResourceA and RemoveFontResourceA accept it for its font file. `hidden` is not
// recorded: the font set has no hidden fonts.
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

// ---- Colours and palettes ---------------------------------------------------------------

#define CLR_INVALID 0xFFFFFFFFu
#define PALETTERGB(r, g, b) (0x02000000u | RGB(r, g, b))
#define PALETTEINDEX(i) ((COLORREF)(0x01000000u | (DWORD)(WORD)(i)))

#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04

#define DEFAULT_PALETTE 15
#define RC_PALETTE 0x0100

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion; // 0x300
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

// 1 to 1024 entries.
TVX_EXPORT HPALETTE WINAPI CreatePalette(const LOGPALETTE *palette);
TVX_EXPORT UINT WINAPI GetPaletteEntries(HPALETTE palette, UINT start, UINT count,
                                         LPPALETTEENTRY entries);
// The entry nearest to the colour (squared distance in RGB, the first of equal ones).
TVX_EXPORT UINT WINAPI GetNearestPaletteIndex(HPALETTE palette, COLORREF color);
// The previous palette; `background` realises the palette as a background palette.
TVX_EXPORT HPALETTE WINAPI SelectPalette(HDC dc, HPALETTE palette, BOOL background);
// On the palette display, puts the DC's palette into free system palette entries; the number
// of logical entries now mapped to the system palette (0 elsewhere).
TVX_EXPORT UINT WINAPI RealizePalette(HDC dc);
// 0 unless the screen is the palette display.
TVX_EXPORT UINT WINAPI GetSystemPaletteEntries(HDC dc, UINT start, UINT count,
                                               LPPALETTEENTRY entries);
// The colour the DC's surface shows for `color` (PALETTEINDEX and PALETTERGB through the DC's
// palette); CLR_INVALID for an invalid DC.
TVX_EXPORT COLORREF WINAPI GetNearestColor(HDC dc, COLORREF color);

// ---- Bitmaps ----------------------------------------------------------------------------

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3

#define DIB_RGB_COLORS 0
#define DIB_PAL_COLORS 1

typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: rows top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

typedef struct tagDIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
} DIBSECTION, *PDIBSECTION, *LPDIBSECTION;

// A device bitmap: rows top-down, padded to 16 bits; 1 bit per pixel makes a monochrome bitmap,
// which meets colour through the DC's text (0 bits) and background (1 bits) colours.
TVX_EXPORT HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                                       const void *bits);
// A bitmap like the DC's surface: monochrome for a memory DC holding a monochrome bitmap, a DIB
// section of the same format for one holding a DIB section, else a bitmap of the screen's
// format. A zero width or height gives the 1 x 1 monochrome stock bitmap.
TVX_EXPORT HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height);
// 1, 4, 8, 16, 24 or 32 bits, BI_RGB or BI_BITFIELDS (16 and 32 bits); 16-bit BI_RGB is 5-5-5.
// The pixels start zeroed; `section` must be null (file mappings are not offered).
TVX_EXPORT HBITMAP WINAPI CreateDIBSection(HDC dc, const BITMAPINFO *info, UINT usage, void **bits,
                                           HANDLE section, DWORD offset);
// Scan lines numbered from the bottom for bottom-up formats. With null bits: fills in the
// header's image size (and the colour table at 8 bits or less) and returns nonzero.
TVX_EXPORT int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits,
                                LPBITMAPINFO info, UINT usage);
TVX_EXPORT int WINAPI SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void *bits,
                                const BITMAPINFO *info, UINT usage);
TVX_EXPORT LONG WINAPI GetBitmapBits(HBITMAP bitmap, LONG size, LPVOID bits);
TVX_EXPORT BOOL WINAPI GdiFlush(void);

// ---- Pens and brushes -------------------------------------------------------------------

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8

#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

typedef struct tagLOGPEN {
    UINT lopnStyle;
    POINT lopnWidth; // x is the width
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    ULONG_PTR lbHatch; // the hatch style, or the pattern (a bitmap or a packed DIB)
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;

typedef struct tagEXTLOGPEN {
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    ULONG_PTR elpHatch;
    DWORD elpNumEntries;
    DWORD elpStyleEntry[1];
} EXTLOGPEN, *PEXTLOGPEN, *LPEXTLOGPEN;

// Width 0 or 1 draws one pixel wide; wider pens (logical units) are geometric with round ends.
TVX_EXPORT HPEN WINAPI CreatePen(int style, int width, COLORREF color);
TVX_EXPORT HBRUSH WINAPI CreateSolidBrush(COLORREF color);
TVX_EXPORT HBRUSH WINAPI CreateHatchBrush(int style, COLORREF color);
// The bitmap's pixels are copied; a monochrome bitmap draws in the DC's text and background
// colours.
TVX_EXPORT HBRUSH WINAPI CreatePatternBrush(HBITMAP bitmap);
// Device coordinates; the pattern of a brush starts there.
TVX_EXPORT BOOL WINAPI SetBrushOrgEx(HDC dc, int x, int y, LPPOINT previous);
TVX_EXPORT BOOL WINAPI GetBrushOrgEx(HDC dc, LPPOINT origin);

// ---- Drawing attributes -----------------------------------------------------------------

#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

#define TRANSPARENT 1
#define OPAQUE 2

#define ALTERNATE 1
#define WINDING 2

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

TVX_EXPORT COLORREF WINAPI SetTextColor(HDC dc, COLORREF color);
TVX_EXPORT COLORREF WINAPI GetTextColor(HDC dc);
TVX_EXPORT COLORREF WINAPI SetBkColor(HDC dc, COLORREF color);
TVX_EXPORT int WINAPI SetBkMode(HDC dc, int mode);
// The previous code; 0 for a code outside R2_BLACK to R2_WHITE.
TVX_EXPORT int WINAPI SetROP2(HDC dc, int rop2);
TVX_EXPORT int WINAPI GetROP2(HDC dc);
TVX_EXPORT int WINAPI SetPolyFillMode(HDC dc, int mode);
TVX_EXPORT int WINAPI SetStretchBltMode(HDC dc, int mode);
// The previous alignment, GDI_ERROR for an invalid DC.
TVX_EXPORT UINT WINAPI SetTextAlign(HDC dc, UINT align);

// ---- Blits and pixels -------------------------------------------------------------------

#define SRCCOPY 0x00CC0020u
#define SRCPAINT 0x00EE0086u
#define SRCAND 0x008800C6u
#define SRCINVERT 0x00660046u
#define SRCERASE 0x00440328u
#define NOTSRCCOPY 0x00330008u
#define NOTSRCERASE 0x001100A6u
#define MERGECOPY 0x00C000CAu
#define MERGEPAINT 0x00BB0226u
#define PATCOPY 0x00F00021u
#define PATPAINT 0x00FB0A09u
#define PATINVERT 0x005A0049u
#define DSTINVERT 0x00550009u
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// Every ternary raster operation (bits 16 to 23 of `rop`) applies to the pixel values of the
// destination's format. Rectangles are logical; negative extents mirror. PatBlt refuses
// operations that read a source.
TVX_EXPORT BOOL WINAPI PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
TVX_EXPORT BOOL WINAPI BitBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx,
                              int sy, DWORD rop);
TVX_EXPORT BOOL WINAPI StretchBlt(HDC dc, int x, int y, int width, int height, HDC source, int sx,
                                  int sy, int sourceWidth, int sourceHeight, DWORD rop);
// The source rectangle of a bottom-up DIB is measured from its bottom row. The number of scan
// lines drawn, 0 on failure.
TVX_EXPORT int WINAPI StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy,
                                    int sourceWidth, int sourceHeight, const void *bits,
                                    const BITMAPINFO *info, UINT usage, DWORD rop);
// `bits` holds scan lines `start` to `start + lines - 1` (numbered from the bottom for bottom-up
// DIBs); the number of scan lines drawn.
TVX_EXPORT int WINAPI SetDIBitsToDevice(HDC dc, int x, int y, DWORD width, DWORD height, int sx,
                                        int sy, UINT start, UINT lines, const void *bits,
                                        const BITMAPINFO *info, UINT usage);
// CLR_INVALID outside the surface or the clip region.
TVX_EXPORT COLORREF WINAPI GetPixel(HDC dc, int x, int y);
// The colour set (the surface's nearest), or CLR_INVALID.
TVX_EXPORT COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color);

// ---- Lines and shapes -------------------------------------------------------------------

// Lines are drawn with the pen under the ROP2 code, up to but not including their end point;
// shapes are filled with the brush by the polygon fill mode and outlined with the pen.
TVX_EXPORT BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous);
TVX_EXPORT BOOL WINAPI GetCurrentPositionEx(HDC dc, LPPOINT point);
TVX_EXPORT BOOL WINAPI LineTo(HDC dc, int x, int y);
TVX_EXPORT BOOL WINAPI Polyline(HDC dc, const POINT *points, int count);
// 3n points from the current position: cubic Bezier pieces.
TVX_EXPORT BOOL WINAPI PolyBezierTo(HDC dc, const POINT *points, DWORD count);
TVX_EXPORT BOOL WINAPI Polygon(HDC dc, const POINT *points, int count);
TVX_EXPORT BOOL WINAPI PolyPolygon(HDC dc, const POINT *points, const INT *counts, int polygons);
// In GM_COMPATIBLE the right and bottom edges are left out.
TVX_EXPORT BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom);
TVX_EXPORT BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom);

// ---- Paths ------------------------------------------------------------------------------

#define PT_CLOSEFIGURE 0x01
#define PT_LINETO 0x02
#define PT_BEZIERTO 0x04
#define PT_MOVETO 0x06

// Between BeginPath and EndPath lines, shapes and text outlines go into the DC's path instead
// of onto the surface.
TVX_EXPORT BOOL WINAPI BeginPath(HDC dc);
TVX_EXPORT BOOL WINAPI EndPath(HDC dc);
TVX_EXPORT BOOL WINAPI CloseFigure(HDC dc);
// Close every figure, fill with the brush by the polygon fill mode, and discard the path.
TVX_EXPORT BOOL WINAPI FillPath(HDC dc);
TVX_EXPORT BOOL WINAPI StrokePath(HDC dc);
// Device points and types of the closed path; with `count` 0 the number of points.
TVX_EXPORT int WINAPI GetPath(HDC dc, LPPOINT points, LPBYTE types, int count);
TVX_EXPORT HRGN WINAPI PathToRegion(HDC dc);

// ---- Regions and clipping ---------------------------------------------------------------

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// Regions are in device units; right and bottom edges are outside.
TVX_EXPORT HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom);
TVX_EXPORT HRGN WINAPI CreatePolygonRgn(const POINT *points, int count, int fillMode);
// NULLREGION, SIMPLEREGION or COMPLEXREGION for the result, ERROR on failure.
TVX_EXPORT int WINAPI CombineRgn(HRGN destination, HRGN first, HRGN second, int mode);
TVX_EXPORT int WINAPI OffsetRgn(HRGN region, int dx, int dy);
TVX_EXPORT int WINAPI GetRgnBox(HRGN region, LPRECT rect);
TVX_EXPORT BOOL WINAPI PtInRegion(HRGN region, int x, int y);
TVX_EXPORT BOOL WINAPI RectInRegion(HRGN region, const RECT *rect);
TVX_EXPORT BOOL WINAPI EqualRgn(HRGN first, HRGN second);
TVX_EXPORT BOOL WINAPI FillRgn(HDC dc, HRGN region, HBRUSH brush);
TVX_EXPORT BOOL WINAPI InvertRgn(HDC dc, HRGN region);

// The DC keeps a copy of the region; a null region removes the clip region.
TVX_EXPORT int WINAPI SelectClipRgn(HDC dc, HRGN region);
// Logical rectangles.
TVX_EXPORT int WINAPI IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
TVX_EXPORT int WINAPI ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
// 1 with the clip region copied into `region`, 0 when the DC has none, -1 on failure.
TVX_EXPORT int WINAPI GetClipRgn(HDC dc, HRGN region);
TVX_EXPORT BOOL WINAPI PtVisible(HDC dc, int x, int y);

// ---- Text output ------------------------------------------------------------------------

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010

// Text in the text colour at the reference point by the text alignment, over a box of the
// background colour in OPAQUE mode; glyph i stands at the start plus the sum of the dx values
// before it (logical units along the baseline), else at the font's advances. Drawing follows
// the world transform in GM_ADVANCED. ETO_GLYPH_INDEX takes 16-bit glyph indices, in the A form
// too. Inside a path bracket the glyph outlines go into the path.
TVX_EXPORT BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count);
TVX_EXPORT BOOL WINAPI TextOutW(HDC dc, int x, int y, LPCWSTR text, int count);
TVX_EXPORT BOOL WINAPI ExtTextOutA(HDC dc, int x, int y, UINT options, const RECT *rect,
                                   LPCSTR text, UINT count, const INT *dx);
TVX_EXPORT BOOL WINAPI ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT *rect,
                                   LPCWSTR text, UINT count, const INT *dx);

} // extern "C"
