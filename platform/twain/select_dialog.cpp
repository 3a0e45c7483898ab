// The Select Source dialog: a list of the sources and its Select and Cancel buttons.
#include "select_dialog.h"

#include "resources.h"
#include "tvxplat/resources.h"
#include "tvxplat/ui.h"
#include "win32/windows.h"

namespace tvx::twain {

namespace {

struct Choice {
    const std::vector<std::string> *names;
    int preselected;
};

INT_PTR CALLBACK select_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto *choice = reinterpret_cast<const Choice *>(lp);
        for (const auto &name : *choice->names)
            SendDlgItemMessageA(dialog, kSourceList, LB_ADDSTRING, 0,
                                reinterpret_cast<LPARAM>(name.c_str()));
        SendDlgItemMessageA(dialog, kSourceList, LB_SETCURSEL, WPARAM(choice->preselected), 0);
        return TRUE;
    }
    case WM_COMMAND: {
        int id = LOWORD(wp), code = HIWORD(wp);
        bool chosen = id == IDOK || (id == kSourceList && code == LBN_DBLCLK);
        if (chosen) {
            LRESULT index = SendDlgItemMessageA(dialog, kSourceList, LB_GETCURSEL, 0, 0);
            if (index == LB_ERR)
                return TRUE;              // nothing chosen yet: Select does nothing
            EndDialog(dialog, index + 1); // 0 stays for Cancel, -1 for a dialog never made
        } else if (id == IDCANCEL) {
            EndDialog(dialog, 0);
        }
        return TRUE;
    }
    }
    return FALSE;
}

} // namespace

int select_source(HWND parent, const std::vector<std::string> &names, int preselected) {
    if (tvx::ui::pending_actions() == 0)
        return preselected;
    Choice choice{&names, preselected};
    HMODULE module = TvxModuleFromAddress(reinterpret_cast<const void *>(&select_proc));
    INT_PTR result = DialogBoxParamA(module, MAKEINTRESOURCEA(kSelectSourceDialog), parent,
                                     select_proc, reinterpret_cast<LPARAM>(&choice));
    if (result < 0)
        return kSelectFailed;
    return result == 0 ? kSelectCancelled : int(result - 1);
}

} // namespace tvx::twain
