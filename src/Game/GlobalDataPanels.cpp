// The item panel's list: GlobalData.CurrentItem gathered from the container the open panel shows.
// The list holds the container's own records, so the equip and sell operations act on them.
#include <optional>
#include <string>

#include "Engine/Log.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/GlobalDataState.h"
#include "Game/PlayerData.h"

namespace {

template <class Items>
void Gather(const Items& items, engine::OrderedMap<ItemPtr>& shown) {
    // Keys count the entries gathered so far, so the panel's positions are "0", "1", … in the
    // container's order. A key without a record (a damaged file) shows nothing.
    for (const auto& e : items)
        if (e.value) shown.Add(std::to_string(shown.Size()), e.value);
}

}  // namespace

void GlobalData::SetCurrentItem(const std::string& panelType) {
    engine::OrderedMap<ItemPtr>& shown = CurrentItem();
    shown.Clear();
    S().PanelType = panelType;
    if (panelType == "0") {
        Gather(GlobalClass::PlayerData::BackpackManager(), shown);
    } else if (panelType == "1") {
        Gather(GlobalClass::PlayerData::Warehouses(), shown);
    } else if (panelType == "2") {
        Gather(GlobalClass::FunctionalNpcData::availableItems(), shown);
    } else if (panelType == "3") {
        Gather(GlobalClass::PlayerData::EquippedItems(), shown);
    } else {
        engine::Log::Info("无效的类型！");
    }
}
