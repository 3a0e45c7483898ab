// Test driver of the headless user interface: a simulated user whose actions run inside the
// modal loops of dialogs and message boxes, and readers of the controls' state.
#pragma once

#include <string>
#include <vector>

#include "tvxplat/ui.h"
#include "win32/windows.h"

namespace tvx::testing {

// Each call queues one user action; actions run in order, when the loop of the dialog that is
// up at that moment has nothing else to do. Control ids refer to that dialog.
class UiScript {
public:
    UiScript &click(int id);
    UiScript &alt_click(int id); // a click while the Alt key is held
    UiScript &focus(int id);     // the user tabs or clicks to a control
    UiScript &type(int id, const std::string &text);
    UiScript &select(int id, int index, LPARAM keys = 0); // list box or combo box
    UiScript &double_click(int id, int index);
    UiScript &drop_down(int id);
    UiScript &pick(int id, int index); // an item of an open drop-down
    UiScript &cancel_drop_down(int id);
    UiScript &scroll(int id, int code, int position = 0);
    UiScript &spin(int id, int delta);
    UiScript &key(int vk); // VK_F1 asks for help, VK_APPS for the context menu
    // The mouse moves over the middle of a list box row, or over a control (id 0: the dialog).
    UiScript &hover_row(int id, int row);
    UiScript &hover(int id);
    UiScript &close();                              // the close box of the dialog
    UiScript &answer_message_box(int id);           // IDOK, IDYES, ...
    UiScript &choose_file(const std::string &path); // empty: cancel the file dialog
    // Several files of one folder, in this order (a dialog with multiple selection).
    UiScript &choose_files(const std::vector<std::string> &paths);
    UiScript &drop_files(int id, const std::vector<std::string> &files);
    // Any other action, with the dialog that is up.
    UiScript &then(std::function<void(HWND dialog)> action);
};

// Readers of a control of a dialog.
std::string control_text(HWND dialog, int id);
std::vector<std::string> list_items(HWND dialog, int id); // list box or combo box
int list_selection(HWND dialog, int id);                  // LB_GETCURSEL or CB_GETCURSEL
std::vector<int> list_selected_items(HWND dialog, int id);
bool is_checked(HWND dialog, int id);

} // namespace tvx::testing
