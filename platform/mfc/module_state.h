// The registry of module states, shared by the application objects and the resource chain.
#pragma once

#include <functional>
#include <mutex>

#include "mfc/afxwin.h"

namespace tvx::mfc {

// Guards the module states and their chains; held while a chain is walked or changed.
std::recursive_mutex &chain_lock();
// Calls `visit` for every module state made so far.
void for_each_module_state(const std::function<void(AFX_MODULE_STATE &)> &visit);
// The state of a module (made on first use); null module: the calling thread's current state.
AFX_MODULE_STATE *state_of_module(HMODULE module);
// Runs `make`, which makes a window on the calling thread: the first window made is attached to
// `wnd` and routed through its object before its first message.
void while_creating(CWnd *wnd, const std::function<void()> &make);

} // namespace tvx::mfc
