// The texts of the PANOSE dialogs' lists: a name with its second name in display form and back,
// column text fitted to a width, and the sorted row order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "win32/windows.h"

// "name (second)", or the name alone without a second name.
std::string PanoseDisplayForm(const char *name, const char *secondName);
// The name and second name of a display form: a text ending in ")" that holds "(" gives the
// text before the space ahead of the last "(" and the text between it and the final ")"; any
// other text is the name, with an empty second name. Each is cut to its field.
void PanoseSplitDisplayForm(std::string_view text, char (&name)[64], char (&secondName)[32]);
// The text without leading and trailing spaces.
std::string_view PanoseTrimmed(std::string_view text);

// The width in pixels of a column of `dialogUnits` horizontal dialog units, nine tenths of it.
int PanoseColumnWidth(HWND dialog, int dialogUnits);
// The text as a column of that width shows it in the DC's font: runs of spaces shrink to one,
// and while it is too wide its tail gives way to "..." one more character at a time.
// *shortened (when given) tells whether the tail had to go.
std::string PanoseFitColumn(HDC dc, std::string_view text, int width, bool *shortened = nullptr);

// A DC of a control with the control's font selected, released with the holder.
class PanoseControlDC {
public:
    explicit PanoseControlDC(HWND control);
    ~PanoseControlDC();
    PanoseControlDC(const PanoseControlDC &) = delete;
    PanoseControlDC &operator=(const PanoseControlDC &) = delete;
    HDC get() const { return dc_; }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ old_ = nullptr;
};

// Sorts order[0..n) with a shell sort halving its gap, by less(a, b) of the elements.
template <class Less> void PanoseShellSort(uint16_t *order, size_t n, Less less) {
    for (size_t gap = n / 2; gap > 0; gap /= 2)
        for (size_t i = gap; i < n; ++i)
            for (size_t j = i; j >= gap && less(order[j], order[j - gap]); j -= gap)
                std::swap(order[j], order[j - gap]);
}
