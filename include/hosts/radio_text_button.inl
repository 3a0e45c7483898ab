// Bodies of the inline members of the host's radio text button (hosts/ui_items.h). Every module
// that carries them (the host and the plug-ins whose records name the factory) includes this
// file in exactly one source file, which exports them by name.
#include <new>

#include "hosts/ui_items.h"

CBriselTBRadioTextButton::CBriselTBRadioTextButton() = default;

WCmnUI_UIItem *CBriselTBRadioTextButton::__ConstructItem() {
    return new (std::nothrow) CBriselTBRadioTextButton;
}
