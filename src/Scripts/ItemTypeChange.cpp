/*
 * Passes the pressed tab's store code straight to GlobalData::SetCurrentItem, without checking it,
 * and registers that operation by name.
 */
#include "Scripts/ItemTypeChange.h"

#include "Scripts/GlobalClass/GlobalData.h"

namespace scripts {

void ItemTypeChange::PanelTypeChange(std::string PanelType) {
    GlobalData::SetCurrentItem(PanelType);
}

void ItemTypeChange::Register() {
    engine::BehaviourRegistry::Global()
        .Add<ItemTypeChange>("ItemTypeChange")
        .Op("PanelTypeChange", &ItemTypeChange::PanelTypeChange);
}

}  // namespace scripts
