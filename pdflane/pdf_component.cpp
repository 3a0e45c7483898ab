// The component's model slots, its menu item and the enable rule of Publish To PDF.
#include "pdflane/pdf_component.h"

#include <cstring>

#include "pdflane/host_properties.h"
#include "tvxfrmwk/uiitem.h"

namespace pdflane {
namespace {

constexpr int kHostId = TAVIX_HOST_DRAWING;
constexpr int kEnabled = 0;
constexpr int kDisabled = 1;
constexpr LONG kPageModeValue = 2; // the application mode that looks at the pages

// What the host reads through word 11 of the menu item record: it stays zero.
const uint32_t g_menuResourceBlock[2] = {0, 0};

// Copies the component name as the host asks: with its terminator when it is shorter than the
// size, else exactly `size` bytes; nothing for a null pointer or a size of 0 or less.
void copy_name(char *buffer, const int *size) {
    if (!buffer || !size || *size <= 0)
        return;
    size_t length = std::strlen(kComponentName);
    size_t room = size_t(*size);
    if (length < room)
        std::memcpy(buffer, kComponentName, length + 1);
    else
        std::memcpy(buffer, kComponentName, room);
}

} // namespace

int WPDFComponent::QueryInterface(IID id, void **out) {
    void *found = nullptr;
    if (TavixSameId(id, IID_ITavixCmn_Component))
        found = static_cast<ITavixCmn_Component *>(this);
    else if (TavixSameId(id, IID_IComponentMenu))
        found = static_cast<IComponentMenu *>(this);
    else
        return 0;
    if (out)
        *out = found;
    return 1;
}

int WPDFComponent::Initialize(void *host) {
    host_ = static_cast<IDrawingHostObject *>(host);
    return 0;
}

int WPDFComponent::GetName(char *buffer, int *size) {
    copy_name(buffer, size);
    return 0;
}

int WPDFComponent::GetInfo(char *buffer, int *size, HINSTANCE *module, int *bitmap1, int *bitmap2,
                           int *bitmap3) {
    copy_name(buffer, size);
    if (module)
        *module = module_;
    if (bitmap1)
        *bitmap1 = IDB_PDF_ICONS_LARGE;
    if (bitmap2)
        *bitmap2 = IDB_PDF_ICONS_SMALL;
    if (bitmap3)
        *bitmap3 = 0;
    return 0;
}

int WPDFComponent::Terminate(const char *name) {
    if (!name || std::strcmp(name, kComponentName) != 0)
        return 1;
    host_ = nullptr;
    return 0;
}

int WPDFComponent::ExecuteCommand(int command, LONG_PTR) {
    if (command != kPublishCommand)
        return 1;
    if (!host_)
        return 0;
    return PublishToPdf();
}

int WPDFComponent::UpdateCommand(int command, CommandUpdateItem *) {
    if (command != kPublishCommand)
        return 1;
    return EnableState();
}

int WPDFComponent::GetHostID(int *out) {
    if (out)
        *out = kHostId;
    return 0;
}

int WPDFComponent::AddMenuItems(ITavixItemList *list, LONG_PTR) {
    if (!list)
        return 0;
    ToolBarItemRecord record = {};
    record.command = kPublishCommand;
    record.factory = &WCmnUI_UIItem_Button::__ConstructItem;
    record.words[2] = kPublishCommand;         // word 7
    record.words[3] = IDS_PDF_PUBLISH_COMMAND; // word 8: the caption
    record.owner = kComponentName;
    record.resourceModule =
        reinterpret_cast<HINSTANCE>(const_cast<uint32_t *>(g_menuResourceBlock));
    list->AddTail(record);
    return 0;
}

int WPDFComponent::GetMenuItemInfo(MenuItemInfo *info) {
    if (!info || info->command != kPublishCommand)
        return 1;
    info->style = kMenuItemStyle;
    info->owner = kComponentName;
    info->reserved8 = 0;
    info->kind = kMenuItemKind;
    return 0;
}

int WPDFComponent::AddMenuCommands(int kind, ITavixValueList *list) {
    if (kind != kMenuCommandsKind)
        return 1;
    if (list)
        list->AddTail(kPublishCommand);
    return 0;
}

// 0 enabled, 1 disabled, or the host's failure.
int WPDFComponent::EnableState() {
    if (!host_)
        return kEnabled;
    void *active = nullptr;
    HRESULT result = host_->GetActiveDocument(&active);
    if (FAILED(result))
        return result;
    if (!active)
        return kEnabled;
    auto mode = ReadLong(host_, kModeProperty);
    if (!mode)
        return kDisabled;
    if (*mode != kPageModeValue)
        return kEnabled;
    auto *document = static_cast<IDrawingObject *>(active);
    CComVariant list;
    if (!ReadLong(document, kPageValueProperty) ||
        FAILED(ReadProperty(document, kPageListProperty, list)))
        return kEnabled;
    auto pages = AsVariants(list);
    if (!pages)
        return kEnabled;
    for (const CComVariant &page : *pages) {
        auto count = PageObjectCount(page);
        if (!count || *count > 0)
            return kEnabled;
    }
    return kDisabled;
}

} // namespace pdflane
