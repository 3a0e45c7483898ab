// Display forms, fitted column text and the dialogs' sorted rows.
#include "fontbay/panose/dialog_text.h"

#include "fontbay/panose/text_field.h"

namespace {

// Converts between a name pair and its display form, and fits column text to a pixel width
// measured in a control's font. PanoseControlDC supplies the DC for such measuring.
constexpr std::string_view kEllipsis = "...";

int text_width(HDC dc, const std::string &text) {
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, text.c_str(), int(text.size()), &size);
    return size.cx;
}

// A leading or trailing run also keeps one space: "  a   b" becomes " a b".
std::string single_spaced(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != ' ' || out.empty() || out.back() != ' ')
            out += c;
    return out;
}

template <size_t N> void copy_cut(char (&field)[N], std::string_view text) {
    PanoseCopyField(field, std::string(text.substr(0, N - 1)).c_str());
}

} // namespace

std::string PanoseDisplayForm(const char *name, const char *secondName) {
    std::string form = name ? name : "";
    if (secondName && *secondName)
        form += std::string(" (") + secondName + ")";
    return form;
}

void PanoseSplitDisplayForm(std::string_view text, char (&name)[64], char (&secondName)[32]) {
    // The last "(" counts, so brackets within the name survive: "Swiss (Bold) (Helv)" has it at 13
    // of 19 characters, giving "Swiss (Bold)" and the 19 - 13 - 2 = 4 characters "Helv".
    const size_t open = text.rfind('(');
    if (text.empty() || text.back() != ')' || open == std::string_view::npos) {
        copy_cut(name, text);
        secondName[0] = 0;
        return;
    }
    std::string_view before = text.substr(0, open);
    if (!before.empty() && before.back() == ' ')
        before.remove_suffix(1);
    copy_cut(name, before);
    copy_cut(secondName, text.substr(open + 1, text.size() - open - 2));
}

std::string_view PanoseTrimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

int PanoseColumnWidth(HWND dialog, int dialogUnits) {
    RECT r{0, 0, dialogUnits, 0};
    MapDialogRect(dialog, &r);
    // MulDiv rounds to the nearest pixel: 103 gives 93.
    return MulDiv(r.right, 9, 10);
}

std::string PanoseFitColumn(HDC dc, std::string_view text, int width, bool *shortened) {
    std::string fitted = single_spaced(text);
    if (shortened)
        *shortened = false;
    if (text_width(dc, fitted) <= width)
        return fitted;
    if (shortened)
        *shortened = true;
    // The decrement precedes the body, so "Arial" is first tried as "Aria...". At keep 0 the bare
    // "..." is returned even if it is too wide.
    for (size_t keep = fitted.size(); keep-- > 0;) {
        std::string candidate = fitted.substr(0, keep) + std::string(kEllipsis);
        if (keep == 0 || text_width(dc, candidate) <= width)
            return candidate;
    }
    return std::string(kEllipsis);
}

PanoseControlDC::PanoseControlDC(HWND control) : control_(control), dc_(GetDC(control)) {
    // A control using the system font answers WM_GETFONT with null; old_ then stays null and the
    // destructor has nothing to restore.
    if (dc_)
        old_ =
            SelectObject(dc_, reinterpret_cast<HGDIOBJ>(SendMessageA(control, WM_GETFONT, 0, 0)));
}

PanoseControlDC::~PanoseControlDC() {
    if (!dc_)
        return;
    if (old_)
        SelectObject(dc_, old_);
    ReleaseDC(control_, dc_);
}
