// WPDFSettings: one complete set of PDF publishing settings, and the named sets ("styles") kept
// in "tavixpdf.ini" in the suite's configuration folder. Section "Config" remembers the last
// folders, the export range and the current style; each style is section "Style" + its name.
#pragma once

#include <cstdint>
#include <vector>

#include "com/unknwn.h"
#include "mfc/afx.h"
#include "mfc/afxcoll.h"
#include "pdflane/ini_profiler.h"

// String ids that the host's resources supply through the framework's resource chain.
#define IDS_PDF_DEFAULT_STYLE 22287 // the default style
#define IDS_PDF_CURRENT_STYLE 22288 // the style that holds the current settings

class WPDFSettings {
public:
    // All defaults; opens the profiler on "tavixpdf.ini" in the configuration folder. A folder
    // that cannot be written leaves the profiler closed: every load and save then returns 0.
    explicit WPDFSettings(LPCSTR name = nullptr, int reserved = 0);
    virtual ~WPDFSettings();
    WPDFSettings(const WPDFSettings &) = delete;
    WPDFSettings &operator=(const WPDFSettings &) = delete;

    // The saved style names, without the prefix; 0 when the file is not open.
    int GetStyleList(CStringList &list) const;
    // Whether a style of that name (ignoring ASCII case) is saved.
    bool StyleExists(LPCSTR name) const;

    // Each returns 1 on success, 0 when the file is not open, a read or write failed, the style
    // name cannot be a section name (CR, LF, ']', or a blank or tab at either end) or, for
    // LoadStyle, the style is not saved.
    int LoadConfig();
    int LoadStyle(LPCSTR name);
    int SaveConfig();
    int SaveStyle(LPCSTR name);

    // A resolution member as the unsigned 32-bit value it stands for (cut to an integer).
    static uint32_t ResolutionWord(double value);

    WPDFINIProfiler profiler;
    CString currentStyle;
    CString name;
    CString lastFolder;
    CString lastTicketFolder;
    CString outputFile;
    int exportRange = 0;
    CString pageRange;
    CString jobTicketFile;
    int embedJobTicket = 0;
    int includeJobTicket = 0;
    CString author, subject, keywords;
    int quality = 5;
    int textAsText = 1;
    int embedFonts = 1;
    int convertTrueType = 1;
    int embedBase14 = 1;
    int subsetFonts = 0;
    int downsampleColor = 0;
    int downsampleGray = 0;
    int downsampleMono = 0;
    int compressText = 0;
    int subsetPercent = 35;
    int portability = 0;
    double colorResolution = 400.0;
    double grayScaleValue = 400.0;
    double monoValue = 1200.0;
    int linearize = 0;
    int outlines = 1;
    int preserveDocument = 1;
    int preserveHalftone = 1;
    int preserveSpotColor = 0;
    int maintainOPI = 0;
    int objectColors = 1;
    int fountainSteps = 256;
    int useColorProfile = 1;
    CString separationProfile;
    CString compositeProfile;
    int profileType = 0;
    int fillsAsBitmaps = 1;
    int compressBitmaps = 2;
    int opiVersion = 0;
    int outputEPSAs = 0;
    int pdfVersion = 0;
    int embedFile = 0;
    std::vector<CString> embedFileNames;
    int thumbnails = 1;
    int openedBookmarkLevel = 0;
    int startDisplayType = 0;
    int keepHyperlinks = 1;
    int keepNotes = 1;
    int allowCopy = 1, allowNotes = 1, allowOther = 1, allowPrint = 1;
    CString text1, text2;
    int includeBleed = 0;
    int bleed = 31750;
    int cropMarks = 0;
    int fileInformation = 0;
    int registrationMarks = 0;
    int densitometerScales = 0;
    int invert = 0;
    int mirror = 0;
    IUnknown *jobTicket = nullptr; // one reference, released by the destructor

private:
    int ReadStyleKeys(const CString &section);
    int WriteStyleKeys(const CString &section);
};

// The texts of strings 22287 and 22288 from the resource chain; empty when no module has them.
CString PDFStyleName(UINT id);
