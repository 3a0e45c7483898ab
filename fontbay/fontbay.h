// fontbay, the suite's font manager: the exports hosts call, with the records they pass. Exports
// that touch the library's resources switch to its module state first; none raises.
#pragma once

#include "tvxutl/cgi.h"
#include "tvxutl/matrix.h"
#include "win32/gdi32.h"

// A font of the catalogue: bits 0-15 the 1-based typeface index, bits 16-23 the character set
// (bits 24-31 ignored, produced as 0). -1 is no font; 0 stands for the default font where a call
// says so.
typedef LONG FMFontId;
// A style: bits 0-17 one-hot style in pairs (upright, italic) for the weight classes 100 to 900
// (0x40 regular, 0x80 italic, 0x1000 bold, 0x2000 bold italic), bits 18-20 underline kind, 24-26
// strike-out kind, 27-28 superscript (1) or subscript (2), 29-30 capitals.
typedef DWORD FMStyleWord;

// Face flags of FMFaceInfo.
#define FM_FACE_SYMBOL 0x001
#define FM_FACE_NONSYMBOL 0x002
#define FM_FACE_DEVICE 0x004
#define FM_FACE_BARCODE 0x008
#define FM_FACE_AVAILABLE 0x010
#define FM_FACE_IN_SUBSET 0x020
#define FM_FACE_DOCUMENT 0x040
#define FM_FACE_PERMANENT 0x080
#define FM_FACE_STOOD_IN 0x100

// A face as hosts and enumeration callbacks receive it; names hold at most 31 characters.
typedef struct tagFMFaceInfo {
    char typefaceName[32];
    char faceName[32]; // the script name of the face's character set
    FMFontId fontId;
    int styleMask;
    int kind; // 0 Type 1 through the type manager, 1 realised by GDI
    BYTE charset;
    BYTE pitchAndFamily;
    int flags;           // FM_FACE_...
    int documentId;      // the family's document, 0 unless FM_FACE_DOCUMENT
    FMFontId linkId;     // -1 for a permanent installed family; else the face's link
    int simulatedStyles; // style bits that exist only by simulation
} FMFaceInfo;

extern "C" {

// ---- life cycle (counted: the first initialisation builds the catalogue, the last shutdown
// frees it). Options given as nonzero stay set across shutdowns.

// = XFMInitFontManagerEx(0, 0, 0).
TVX_EXPORT int WINAPI XFMInitFontManager(void);
// 1 when the font manager is ready; 0 when both font sources are off, the DC layer cannot start,
// no font was found (a message box says so) or no default font could be chosen.
TVX_EXPORT int WINAPI XFMInitFontManagerEx(int noGdiFonts, int noAtmFonts, int simulateStyles);
// The same on a DC of the utility library's DC layer (the screen DC for XFMInitFontManagerEx),
// with the DC's device fonts when asked for. Later calls only count.
TVX_EXPORT int WINAPI XFMInitDevFontManager(LPCGIDC cgiDC, int includeDeviceFonts);
// = XFMShutdownFontManagerEx(0).
TVX_EXPORT int WINAPI XFMShutdownFontManager(void);
// Removes the document fonts of `documentId`; the last call also removes the fonts installed
// temporarily from the font catalogue and frees everything. 1, or 0 when the catalogue could not
// be reset.
TVX_EXPORT int WINAPI XFMShutdownFontManagerEx(int documentId);
// The device's fonts are enumerated again (device families are checked anew) and the caches
// emptied; 1 when that went through (also before initialisation), 0 when both sources are off.
TVX_EXPORT int WINAPI XFMReinitDevFontManager(LPCGIDC cgiDC);
// The host's answer to WM_FONTCHANGE: the catalogue is enumerated again and every face is checked.
// 1 when all went well and no font access was open (also for a change that fontbay made itself,
// and before initialisation, when nothing is done), else 0.
TVX_EXPORT int WINAPI XFMWndFontMessage(void);
// 1 when the font change now reported is one that fontbay made itself (each call takes one).
TVX_EXPORT int WINAPI XFMInstallingTemporaryFonts(void);

// ---- default fonts. A null pointer is skipped.

// 0 (nothing changes) unless the font has the style's bit.
TVX_EXPORT int WINAPI XFMSetDefaultFont(FMFontId id, FMStyleWord style);
// The style is not used: the right-to-left and Far East defaults share the default style.
TVX_EXPORT int WINAPI XFMSetDefaultRTLFont(FMFontId id, FMStyleWord style);
TVX_EXPORT int WINAPI XFMSetDefaultFarEastFont(FMFontId id, FMStyleWord style);
TVX_EXPORT int WINAPI XFMGetDefaultFont(FMFontId *id, FMStyleWord *style);
TVX_EXPORT int WINAPI XFMGetDefaultRTLFont(FMFontId *id, FMStyleWord *style);
TVX_EXPORT int WINAPI XFMGetDefaultFarEastFont(FMFontId *id, FMStyleWord *style);
// On Far East Windows the Latin font beside the Far East default; elsewhere the default font.
TVX_EXPORT int WINAPI XFMGetDefaultRomanFont(FMFontId *id, FMStyleWord *style);

// ---- values kept for the hosts; each returns what it stores.

// Nonzero makes enumeration take raster fonts of the OEM character set as device fonts.
TVX_EXPORT LONG_PTR WINAPI XFMEnumerateScreenFonts(LONG_PTR value);
TVX_EXPORT LONG_PTR WINAPI XFMSetCallingApplication(LONG_PTR value);
TVX_EXPORT LONG_PTR WINAPI XFMGetCallingApplication(void);
// Level 1 is stored as 2 (the results dialog offers installation at level 2).
TVX_EXPORT int WINAPI XFMSetFontNavigatorAccess(int level);
TVX_EXPORT int WINAPI XFMGetFontNavigatorAccess(void);

// ---- styles

// The older form: flags 1 regular, 4 italic, 2 bold, 8 bold italic (other styles give none);
// superSub 16 superscript, 32 subscript, else 0; the underline and strike-out kinds. A null
// output is skipped; 0 for a null style.
TVX_EXPORT int WINAPI XFMConvertToOldStyle(const FMStyleWord *style, int *flags, int *superSub,
                                           int *underline, int *strikeOut);
// A style from the older form (superSub other than 0, 16 and 32 gives neither); 0 for a null
// output.
TVX_EXPORT int WINAPI XFMConvertFromOldStyle(int flags, int superSub, int underline, int strikeOut,
                                             FMStyleWord *style);
// 1 and the face's style bits; 0 and 0x40 for an invalid id.
TVX_EXPORT int WINAPI XFMGetTypefaceStyles(FMFontId id, int *mask);
// 1 when the face has the style; otherwise 0 and the style's bits become the nearest style the
// face has (the same slant first).
TVX_EXPORT int WINAPI XFMValidateFontStyle(FMFontId id, FMStyleWord *style);

// ---- catalogue counts and subsets

TVX_EXPORT int WINAPI XFMNumberOfFontFamilies(void);
TVX_EXPORT int WINAPI XFMNumberOfSymbolFamilies(void);
// 1, or 0 for an invalid id.
TVX_EXPORT int WINAPI XFMAddToSubset(FMFontId id, int on);
TVX_EXPORT int WINAPI XFMClearSubset(void);
// The subset of the five generic web families (the utility library's family names).
TVX_EXPORT int WINAPI XFMCreateHTMLSubset(void);

// ---- the LOGFONT entry

// The catalogue font and style for a LOGFONT: its face when the catalogue has it (the style the
// family offers for the weight); else, with tryLogfontAccess, the font of a LOGFONT access slot;
// else its [FontSubstitutes] substitute (written into the caller's lfFaceName) or the per-script
// default font for its family and weight. Underline and strike-out set their kinds to 1. 1 (and
// found = 1); 0 without work for a null LOGFONT, id or style.
TVX_EXPORT int WINAPI XFMGetIndexStyleFromLogFont(LPCGIDC cgiDC, LOGFONTA *logfont,
                                                  int tryLogfontAccess, FMFontId *id,
                                                  FMStyleWord *style, int *found);
// Opens an access on the LOGFONT's catalogue font at |lfHeight| with the LOGFONT's escapement;
// the access handle, or 0 (also for a null LOGFONT).
TVX_EXPORT int WINAPI XFMBeginFontAccessFromLogfont(LPCGIDC cgiDC, LOGFONTA *logfont, int reserved);

// ---- font access. An access handle is 1 to 20; 0 is failure. Angles are in millionths of a
// degree (360000000 a full turn); sizes in device units of the DC.

// Opens an access on the DC (or, for a null DC, on a shared information context of the display)
// for a font, style, size, matrix (null = identity) and angle. 0 when the DC already has an
// access, when every slot is in use or no information context can be made. A font that cannot
// be opened is marked as stood in for by the default font, which is opened instead.
TVX_EXPORT int WINAPI XFMBeginFontAccess(LPCGIDC cgiDC, FMFontId id, FMStyleWord style, int size,
                                         const MATRIX *matrix, int angle, int reserved);
// = XFMBeginFontAccess with the default font and style.
TVX_EXPORT int WINAPI XFMBeginFontAccessDefaultFont(LPCGIDC cgiDC, int size, const MATRIX *matrix,
                                                    int angle, int reserved);
// Ends an access (a shared information-context access only when its last opener ends it); the
// font and caches stay in the slot for reuse. 1, or 0 for an invalid handle.
TVX_EXPORT int WINAPI XFMEndFontAccess(int handle);
// The size a requested size becomes under the matrix (no DC).
TVX_EXPORT int WINAPI XFMGetTransformedSize(int size, const MATRIX *matrix);
// Text of the access is no longer drawn with ExtTextOut. 1, or 0 for an invalid handle.
TVX_EXPORT int WINAPI XFMDisableExtTextOut(int handle);
// The access's DC, null for an invalid handle.
TVX_EXPORT LPCGIDC WINAPI XFMGetCgiDC(int handle);
// Right-to-left glyph output on or off (only with right-to-left support and a font that has
// it). 1, or 0 for an invalid handle.
TVX_EXPORT int WINAPI XFMSetOutputGlyphs(int handle, int on);
// -1 when right-to-left glyph output is on, else 0.
TVX_EXPORT int WINAPI XFMGetOutputGlyphs(int handle);
// 1 with the access scale (transformed size / requested size); 0 for an invalid handle.
TVX_EXPORT int WINAPI XFMGetScaleUp(int handle, double *scale);
// 1 with the access's font id and style; 0 for an invalid handle.
TVX_EXPORT int WINAPI XFMGetIndexAndStyle(int handle, FMFontId *id, FMStyleWord *style);
// 1 for a device font (a LOGFONT access whose LOGFONT a LOGFONT slot holds), else 0.
TVX_EXPORT int WINAPI XFMIsDeviceFont(int handle);
// 1 with the first, last and default character of the font; 0 when invalid or unmeasured.
TVX_EXPORT int WINAPI XFMGetFontCharRange(int handle, int *first, int *last, int *defaultChar);
// 1 when the character lies within the font's range.
TVX_EXPORT int WINAPI XFMIsCharDefined(int handle, UINT character);
// GetFontLanguageInfo of the access's DC; 0 for an invalid handle.
TVX_EXPORT DWORD WINAPI XFMGetFontLanguageInfo(int handle);
// A Windows font of the face made as an access would make it, selected into the DC; null on
// failure. The caller deletes it.
TVX_EXPORT HFONT WINAPI XFMCreateWindowsFont(LPCGIDC cgiDC, FMFontId id, FMStyleWord style,
                                             int size, int angle);
// tmInternalLeading (internal nonzero) or tmExternalLeading of the access's font; 0 when
// invalid.
TVX_EXPORT int WINAPI XFMGetLeadingInfo(int handle, int internal);
// Grey-level output for accesses opened from now on; the previous setting.
TVX_EXPORT int WINAPI XFMEnableAntiAliasing(int enable);

// ---- the type manager (Type 1 fonts)

// 1 when the type manager is (or now becomes) bound.
TVX_EXPORT int WINAPI XFMIsATMProperlyLoaded(void);
// The type manager's font-available answer for the LOGFONT's face name, weight, italic,
// underline and strike-out; 0 when it cannot be bound or for a null LOGFONT.
TVX_EXPORT int WINAPI XFMIsATMFontAvailable(const LOGFONTA *logfont);
// Selects a font into a DC the way the type manager wants it: plain SelectObject on this
// platform, -200 (ATM_SELECTED) when an object was replaced, else -204, with `*previous` (when
// given) the replaced object.
TVX_EXPORT int WINAPI XFM_ATMSelectObject(HDC dc, HGDIOBJ font, WORD options, HGDIOBJ *previous);

// ---- catalogue queries

// Enumeration callbacks: nonzero continues, 0 stops.
typedef int(CALLBACK *FMFaceEnumProc)(FMFaceInfo *info, LPARAM user);

// 1 with the face record of the id; 0 for a null record or an invalid id. Ids -1 to -20 name the
// LOGFONT access slot (-id - 1): its face name, the style of its weight and slant, and the
// underline and strike-out kinds of its LOGFONT, when the slot holds that id.
TVX_EXPORT int WINAPI XFMGetFace(FMFontId id, FMFaceInfo *info);
// = XFMEnumFaceEx(callback, user, symbol, 0).
TVX_EXPORT int WINAPI XFMEnumFace(FMFaceEnumProc callback, LPARAM user, int symbol);
// Reports every symbol face (symbol nonzero) or non-symbol face (symbol 0) in catalogue order,
// leaving out document fonts other than those of a nonzero documentId; 1.
TVX_EXPORT int WINAPI XFMEnumFaceEx(FMFaceEnumProc callback, LPARAM user, int symbol,
                                    int documentId);
// = XFMGetFaceFromFamilyEx(name, charset, info, usedDefault, 0).
TVX_EXPORT int WINAPI XFMGetFaceFromFamily(const char *name, int charset, FMFaceInfo *info,
                                           int *usedDefault);
// The face of a family and charset, else the default font's with *usedDefault = 1; 0 when a
// pointer is null.
TVX_EXPORT int WINAPI XFMGetFaceFromFamilyEx(const char *name, int charset, FMFaceInfo *info,
                                             int *usedDefault, int documentId);
// The typeface name, and from the font ini the PostScript name of the style and whether the
// font is resident in the printer; each buffer (may be null) gets at most length - 1 characters.
// 0 for an invalid id.
TVX_EXPORT int WINAPI XFMGetFontInfo(FMFontId id, FMStyleWord style, char *nameBuf, int nameLen,
                                     char *psNameBuf, int psNameLen, int *resident);
// A font for the character set of a language: the given font or its family's face for it (or
// its ANSI face with acceptAnsiFace), else, searching the catalogue, the family nearest in name
// that has the charset. 1 found, 0 not.
TVX_EXPORT int WINAPI XFMFindFontForLanguageID(int languageId, FMFontId id, FMFontId *foundId,
                                               int searchCatalogue, int useGivenFont,
                                               int acceptAnsiFace);
// 1 with the face's charset; 0 and DEFAULT_CHARSET (1) for an invalid id.
TVX_EXPORT int WINAPI XFMGetCharSet(FMFontId id, int *charset);
// 1 with the ANSI code page of the face's charset; 0 with the system's when that fails.
TVX_EXPORT int WINAPI XFMGetCodePage(FMFontId id, int *codePage);
// -1 (not 1) for a Far East face, else 0.
TVX_EXPORT int WINAPI XFMIsJapaneseFont(FMFontId id);
// The face's right-to-left value; 0 when invalid.
TVX_EXPORT int WINAPI XFMIsRTLFont(FMFontId id);
// 1 for a Far East face whose family name begins with "@".
TVX_EXPORT int WINAPI XFMIsVerticalFont(FMFontId id);
// The Far East face of the other orientation's family ("@" added or removed), or id itself; 0
// when invalid.
TVX_EXPORT FMFontId WINAPI XFMGetAlternateJapaneseFont(FMFontId id, int vertical);
// 1 for a Far East face of the family named like the internationalisation library's default Far
// East text font, else 0.
TVX_EXPORT int WINAPI XFMIsDefaultFarEastFont(FMFontId id);
// The Far East face of the last family in catalogue order named like that default font, in the
// asked orientation (XFMGetAlternateJapaneseFont); 0 when there is none.
TVX_EXPORT FMFontId WINAPI XFMGetDefaultFarEastFontIndex(int vertical);
// 1 when a document font of the document (0 = any) is in the catalogue.
TVX_EXPORT int WINAPI XFMDocumentFontsPresent(int documentId);
// A character in upper or lower case for a charset; Far East codes from 128 on and codes above
// 255 unchanged.
TVX_EXPORT UINT WINAPI XFMToUpper(UINT c, int charset);
TVX_EXPORT UINT WINAPI XFMToLower(UINT c, int charset);
// Maps an old font name through the version-2.0 font map: the current face, the style and the
// style's size factor (per mille; other styles leave it), else the default font with factor 1000
// and *usedDefault = 1. 0 only for a null name.
TVX_EXPORT int WINAPI XFMMap20Face(const char *oldName, FMStyleWord style, FMFontId *id,
                                   FMStyleWord *styleOut, int *sizeFactor, int *usedDefault);
// The map's current name for an old one up to its first blank, tab or comma (at most
// length - 1 characters); 1 when a name was written.
TVX_EXPORT int WINAPI XFMMap20FontName(const char *oldName, char *buffer, int length);
// Installs a Font Navigator family (Type 1, else TrueType) and enumerates it; temporary ones
// stay out of the permanent fonts. 1 installed and enumerated.
TVX_EXPORT int WINAPI XFMInstallFontNavigatorFont(const char *name, int temporary);
// 1 when the Font Navigator catalogue holds the family (and, with tryInstall, it can be
// installed), with its font file's path (MAX_PATH characters with the terminator) in pathBuf.
TVX_EXPORT int WINAPI XFMIsFontInFontNavigatorCatalog(const char *name, int value1, int value2,
                                                      char *pathBuf, int tryInstall);
// Kept for hosts; no effect, 0.
TVX_EXPORT int WINAPI XFMSetKernPairExceptions(int, int, int, int, int);
TVX_EXPORT int WINAPI XFMSetTrackingScaleFactor(int, int, int);

// ---- font-mapping sessions: a document's fonts mapped in one pass. A session names its entries
// by index, from 0 in the order they were set; only one session is mapped at a time.

typedef struct FMMapSession *FMMapSessionHandle;

// Mapping kinds of XFMGetFontMappingEx.
#define FM_MAPPED_AS_NAMED 0
#define FM_MAPPED_SUBSTITUTE 1
#define FM_MAPPED_FM_DEFAULT 2
#define FM_MAPPED_PREFS_DEFAULT 3

// A new empty session, or null when memory is short.
TVX_EXPORT FMMapSessionHandle WINAPI XFMBeginMapFonts(void);
// The entry index of the font: an existing entry of the same name (case-sensitive), charset and
// style (both none, or the same word) is returned unchanged; else a new entry (name cut to 63
// characters, second name to 31). -1 for a null session or name, or when memory is short.
TVX_EXPORT int WINAPI XFMSetMapFont(FMMapSessionHandle session, const char *name, int charset,
                                    const FMStyleWord *style, const BYTE *panose,
                                    const char *secondName);
// Maps every entry: the catalogue, the device (only with a nonzero owner and not to a subset),
// the nearest style a found face offers, the PANOSE engine, and last the default font. quiet
// nonzero never shows the results dialog. 0 when the pass ran, -2 when the user cancelled the
// results dialog (unmapped entries keep font -1), -1 for a null session. *catalogueChanged
// (when given) is set to 1 when the pass added a typeface to the catalogue, else 0.
TVX_EXPORT int WINAPI XFMMapFonts(FMMapSessionHandle session, int quiet, HWND parentWindow);
TVX_EXPORT int WINAPI XFMMapFontsEx(FMMapSessionHandle session, int quiet, HWND parentWindow,
                                    int owner, int *catalogueChanged);
// The same against the subset's faces only (no device fonts are added).
TVX_EXPORT int WINAPI XFMMapFontsToSubset(FMMapSessionHandle session, int quiet, HWND parentWindow);
TVX_EXPORT int WINAPI XFMMapFontsToSubsetEx(FMMapSessionHandle session, int quiet,
                                            HWND parentWindow, int owner, int *catalogueChanged);
// The result of an entry: 1 for kinds 0 and 1, 0 for kinds 2 and 3; 0 with the outputs untouched
// for a null session or an index it does not hold. A null output is skipped.
TVX_EXPORT int WINAPI XFMGetFontMapping(FMMapSessionHandle session, int index, FMFontId *id,
                                        FMStyleWord *style);
TVX_EXPORT int WINAPI XFMGetFontMappingEx(FMMapSessionHandle session, int index, FMFontId *id,
                                          FMStyleWord *style, int *kind);
// Frees the session (null is accepted) and the engine's lists of the pass; 1.
TVX_EXPORT int WINAPI XFMEndMapFonts(FMMapSessionHandle session);
// A session of one font, quiet: 1 with the mapped font and style (and *defaultUsed 1 when a
// default font was used, else 0); 0 with the outputs untouched when the session could not be
// made or mapped. `unused` is not read.
TVX_EXPORT int WINAPI XFMMapFont(const char *name, int charset, const FMStyleWord *style,
                                 const BYTE *panose, FMFontId *id, FMStyleWord *styleOut,
                                 int unused);
TVX_EXPORT int WINAPI XFMMapFontEx(const char *name, int charset, const FMStyleWord *style,
                                   const BYTE *panose, FMFontId *id, FMStyleWord *styleOut,
                                   int unused, int *defaultUsed);

// ---- PANOSE

// Available-font callbacks: the engine name (family and style suffix), the face's charset and
// script name, and the record (16-bit typeface index, 16-bit weight code). 0 stops.
typedef int(CALLBACK *FMPanoseFontProc)(const char *name, int charset, const char *secondName,
                                        const void *record, LPARAM user);

// The matching preferences' allow flag; 0 when the engine cannot be opened.
TVX_EXPORT int WINAPI XFMIsPanoseMappingEnabled(void);
// Reports every style of every available face (no document fonts) in catalogue order; 1, or 0
// for a null callback.
TVX_EXPORT int WINAPI XFMEnumAvailablePanoseFonts(FMPanoseFontProc callback, LPARAM user);
// Runs the PANOSE font matching preferences dialog over the parent window: 1 when the engine
// could be opened and the dialog ran (whichever button closed it), 0 otherwise.
TVX_EXPORT int WINAPI XFMEditPanosePrefs(HWND parentWindow);
// 1 with the PANOSE number of the face in that style; 0 with the unknown number (all digits 1)
// for an invalid id or when the engine cannot be opened. 0 for a null output.
TVX_EXPORT int WINAPI XFMGetPanoseNumber(FMFontId id, FMStyleWord style, BYTE *number);
// 1 with the number of the name (the unknown number for a name no source knows); 0 with the
// unknown number when the engine cannot be opened. 0 for a null output.
TVX_EXPORT int WINAPI XFMGetPanoseNumberFromName(const char *name, BYTE *number);

} // extern "C"
