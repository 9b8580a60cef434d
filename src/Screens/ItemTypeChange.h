#pragma once
// The controls that switch which store the item panel lists: the item screen's tabs and the
// character screen's equipment tab. They only gather the store's items into the panel's list
// (GlobalData::CurrentItem); the list on screen follows at the panel's next RefreshItem, so a tab
// that should redraw at once also binds ItemPanelManager.RefreshItem in the same press.
#include <string>

#include "Engine/Behaviour.h"

namespace screens {

class ItemTypeChange : public engine::Behaviour {
public:
    // "0" backpack, "1" warehouse, "2" the merchants' stock, "3" the equipped items.
    void PanelTypeChange(std::string PanelType);

    static void Register();
};

}  // namespace screens
