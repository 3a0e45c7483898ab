// The factories of nodix's own property-bar items: each makes its object, or null when out of
// memory.
#include "property_items.h"

WCmnUI_UIItem *CNodeEditToolBarRadio::__ConstructItem() {
    return new (std::nothrow) CNodeEditToolBarRadio;
}

WCmnUI_UIItem *CTBSpinSmoothness::__ConstructItem() {
    return new (std::nothrow) CTBSpinSmoothness;
}

WCmnUI_UIItem *CPathColorChooser::__ConstructItem() {
    return new (std::nothrow) CPathColorChooser;
}
