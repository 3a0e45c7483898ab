// The simulated user of the headless user interface.
#include "tvxplat/ui_driver.h"

#include <strings.h>

#include "tvxplat/msgbox.h"

namespace tvx::testing {
namespace {

void act(std::function<void(HWND)> action) {
    tvx::ui::push_action([action] { action(tvx::ui::current_dialog()); });
}

void send_to(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
    if (HWND control = GetDlgItem(dialog, id))
        SendMessageA(control, msg, wp, lp);
}

bool is_combo(HWND control) {
    char cls[32] = {};
    GetClassNameA(control, cls, sizeof cls);
    return ::strcasecmp(cls, "ComboBox") == 0;
}

} // namespace

UiScript &UiScript::click(int id) {
    act([id](HWND d) { send_to(d, id, TVXM_USER_CLICK, 0, 0); });
    return *this;
}

UiScript &UiScript::alt_click(int id) {
    act([id](HWND d) {
        tvx::ui::set_key_state(VK_MENU, true);
        send_to(d, id, TVXM_USER_CLICK, 0, 0);
        tvx::ui::set_key_state(VK_MENU, false);
    });
    return *this;
}

UiScript &UiScript::focus(int id) {
    act([id](HWND d) { SetFocus(GetDlgItem(d, id)); });
    return *this;
}

UiScript &UiScript::type(int id, const std::string &text) {
    act([id, text](HWND d) {
        send_to(d, id, TVXM_USER_TYPE, 0, reinterpret_cast<LPARAM>(text.c_str()));
    });
    return *this;
}

UiScript &UiScript::select(int id, int index, LPARAM keys) {
    act([=](HWND d) { send_to(d, id, TVXM_USER_SELECT, WPARAM(index), keys); });
    return *this;
}

UiScript &UiScript::double_click(int id, int index) {
    act([=](HWND d) { send_to(d, id, TVXM_USER_DBLCLK, WPARAM(index), 0); });
    return *this;
}

UiScript &UiScript::drop_down(int id) {
    act([id](HWND d) { send_to(d, id, TVXM_USER_DROPDOWN, 0, 0); });
    return *this;
}

UiScript &UiScript::pick(int id, int index) {
    act([=](HWND d) { send_to(d, id, TVXM_USER_PICK, WPARAM(index), 0); });
    return *this;
}

UiScript &UiScript::cancel_drop_down(int id) {
    act([id](HWND d) { send_to(d, id, TVXM_USER_CANCEL, 0, 0); });
    return *this;
}

UiScript &UiScript::scroll(int id, int code, int position) {
    act([=](HWND d) { send_to(d, id, TVXM_USER_SCROLL, WPARAM(code), position); });
    return *this;
}

UiScript &UiScript::spin(int id, int delta) {
    act([=](HWND d) { send_to(d, id, TVXM_USER_SPIN, WPARAM(delta), 0); });
    return *this;
}

UiScript &UiScript::key(int vk) {
    act([vk](HWND d) { tvx::ui::press_key(d, vk); });
    return *this;
}

UiScript &UiScript::hover_row(int id, int row) {
    act([=](HWND d) {
        RECT r{};
        HWND list = GetDlgItem(d, id);
        if (SendMessageA(list, LB_GETITEMRECT, WPARAM(row), reinterpret_cast<LPARAM>(&r)) == LB_ERR)
            return;
        SendMessageA(list, WM_MOUSEMOVE, 0,
                     MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    });
    return *this;
}

UiScript &UiScript::hover(int id) {
    act([id](HWND d) {
        HWND target = id ? GetDlgItem(d, id) : d;
        if (target)
            SendMessageA(target, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    });
    return *this;
}

UiScript &UiScript::close() {
    act([](HWND d) { SendMessageA(d, WM_CLOSE, 0, 0); });
    return *this;
}

UiScript &UiScript::answer_message_box(int id) {
    tvx::ui::push_action([id] { TvxMsgBoxPushAnswer(id); });
    return *this;
}

UiScript &UiScript::choose_file(const std::string &path) {
    tvx::ui::push_action([path] { tvx::ui::push_file_dialog_answer(path); });
    return *this;
}

UiScript &UiScript::choose_files(const std::vector<std::string> &paths) {
    tvx::ui::push_action([paths] { tvx::ui::push_file_dialog_selection(paths); });
    return *this;
}

UiScript &UiScript::drop_files(int id, const std::vector<std::string> &files) {
    act([id, files](HWND d) {
        HWND target = id ? GetDlgItem(d, id) : d;
        tvx::ui::drop_files(target, files, POINT{10, 10});
    });
    return *this;
}

UiScript &UiScript::then(std::function<void(HWND)> action) {
    act(std::move(action));
    return *this;
}

std::string control_text(HWND dialog, int id) {
    char buf[1024] = {};
    GetDlgItemTextA(dialog, id, buf, sizeof buf);
    return buf;
}

std::vector<std::string> list_items(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    bool combo = is_combo(control);
    int n = int(SendMessageA(control, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
    std::vector<std::string> items;
    for (int i = 0; i < n; ++i) {
        std::string s(size_t(SendMessageA(control, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0)),
                      '\0');
        std::vector<char> buf(s.size() + 1);
        SendMessageA(control, combo ? CB_GETLBTEXT : LB_GETTEXT, i,
                     reinterpret_cast<LPARAM>(buf.data()));
        items.emplace_back(buf.data());
    }
    return items;
}

int list_selection(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    return int(SendMessageA(control, is_combo(control) ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

std::vector<int> list_selected_items(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    int n = int(SendMessageA(control, LB_GETSELCOUNT, 0, 0));
    if (n <= 0)
        return {};
    std::vector<int> items(static_cast<size_t>(n));
    SendMessageA(control, LB_GETSELITEMS, WPARAM(n), reinterpret_cast<LPARAM>(items.data()));
    return items;
}

bool is_checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

} // namespace tvx::testing
