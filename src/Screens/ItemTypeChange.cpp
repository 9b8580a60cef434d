/*
 * Passes a pressed control's store code unchanged to GlobalData, keeping no state of its own.
 */
#include "Screens/ItemTypeChange.h"

#include "Engine/BehaviourRegistry.h"
#include "Game/GlobalData.h"

namespace screens {

void ItemTypeChange::PanelTypeChange(std::string PanelType) {
    GlobalData::SetCurrentItem(PanelType);
}

void ItemTypeChange::Register() {
    // Bindings find the operation by these strings, so renaming either breaks them.
    engine::BehaviourRegistry::Global()
        .Add<ItemTypeChange>("ItemTypeChange")
        .Op("PanelTypeChange", &ItemTypeChange::PanelTypeChange);
}

}  // namespace screens
