// The filtered walks over the catalogue that fill font lists and choose default fonts: by symbol
// and source kind, or by the options and language of a list request.
#pragma once

#include <optional>

#include "fontbay/fontbay.h"

// The list options of a request, six values owned by the caller.
struct FMListOptions {
    int nonSymbolGdi;
    int nonSymbolAtm;
    int symbolGdi;
    int symbolAtm;
    int reserved; // the font list code's own
    int excludeDevice;
};

// A list request: the options, the list mode (0 every passing face of a family, 1 to 3 one face
// per family for the language) and the language id (low 16 bits).
struct FMListRequest {
    FMListOptions *options;
    int mode;
    int languageId;
};

// The character set of a language's ANSI code page, or nothing when the locale or the code page
// is unknown.
std::optional<BYTE> FMCharsetOfLanguage(int languageId);

// Reports the faces in catalogue order: symbol faces when `symbol`, non-symbol faces when
// `nonSymbol`, each only for a GDI family with `gdi` or an ATM family with `atm`; barcode faces
// only with `includeBarcode`, only document fonts with `documentsOnly`. 0.
int FMEnumFacesFiltered(FMFaceEnumProc callback, LPARAM user, int symbol, int nonSymbol, int gdi,
                        int atm, int includeBarcode, int documentsOnly);
// Reports the faces a list request selects, per family; verticalMode 0 leaves out the vertical
// ("@") families, 1 keeps only Far East faces and 2 only right-to-left faces. 1.
int FMFillFaceList(FMFaceEnumProc callback, LPARAM user, const FMListRequest *request,
                   int includeBarcode, int documentsOnly, int verticalMode);
