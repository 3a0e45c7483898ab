// The default fonts: the Latin default (with its style), and the right-to-left, Far East and
// (on Far East Windows) Roman defaults chosen beside it.
#pragma once

// Chooses the defaults from the catalogue at first initialisation; false (a message box says so)
// when the Windows in use lacks a default of its script.
bool FMChooseDefaultFonts();
