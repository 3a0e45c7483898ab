// WPDFINIProfiler: the one door to the settings' ini file. Every read and write of the PDF
// settings goes through it, and none touches the file before Open has proved it writable.
#pragma once

#include "mfc/afx.h"
#include "mfc/afxcoll.h"

class WPDFINIProfiler : public CObject {
    DECLARE_DYNAMIC(WPDFINIProfiler)
public:
    WPDFINIProfiler() = default;

    // Proves the file writable (writes a probe key into section "WPDFINIProfiler", then deletes
    // that section) and from then on works on it: 1. An empty or null name or a failed probe
    // write returns 0 and leaves the profiler as it was.
    int Open(LPCSTR file);
    bool IsOpen() const { return open == 1; }
    LPCSTR Path() const { return path; }

    // Appends the file's section names, in file order, to `list`. With a prefix only the names
    // that begin with it (ignoring ASCII case, as section names compare) are taken: whole when
    // `keepPrefix` is non-zero, else the rest after the prefix. 0 when not open.
    int EnumSections(LPCSTR prefix, int keepPrefix, CStringList &list) const;

    // Each returns 0 when not open. The reads give the default for a missing key and return 1;
    // the writes return the platform's result.
    int ReadInt(LPCSTR section, LPCSTR key, int defaultValue, int *out) const;
    int WriteInt(LPCSTR section, LPCSTR key, int value) const;
    // Writes the value as the platform's _gcvt writes it with 15 significant digits.
    int WriteDouble(LPCSTR section, LPCSTR key, double value) const;
    // Reads at most size - 1 characters into the buffer (terminated); `*lengthOut`, when given,
    // is the length read. A null default is empty.
    int ReadString(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer, int size,
                   int *lengthOut) const;
    int WriteString(LPCSTR section, LPCSTR key, LPCSTR text) const;

    CString path; // the ini file; empty until Open succeeds
    int open = 0;
};
