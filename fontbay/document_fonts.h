// Document fonts: fonts a document names that a mapping session adds to the catalogue without
// installing them, each tagged with the document's id, and their removal with the document.
#pragma once

#include "fontbay/catalogue.h"

// The font id of the document font (an existing one of the document when found; with
// mergeStyle its style bits are merged), or -1. `kind` null means any kind (a new one is GDI).
FMFontId FMAddDocumentFont(const char *name, BYTE charset, FMStyleWord style, int documentId,
                           const int *kind, int mergeStyle);
// The same with merging; -1 without work for a Type 1 font while type-manager fonts are off.
FMFontId FMAddDocumentFontChecked(const char *name, BYTE charset, FMStyleWord style, int documentId,
                                  const int *kind);
// A document font that stands for an installed font under another name; -1 unless the installed
// font is valid and no document font itself and the document id is nonzero.
FMFontId FMAddDocumentFontAlias(const char *name, BYTE charset, FMStyleWord style,
                                FMFontId installedId, int documentId);
// Clears every document family of the document (the families keep their places); 1.
int FMRemoveDocumentFonts(int documentId);
