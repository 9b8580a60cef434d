/*
 * Opens the panel that fits the type of the character at GlobalData's position, and sets the item
 * list and transfer direction the panel works with. Start does this once; afterwards
 * WarehouseTypeChange switches list and direction together, and GetCurrentMap moves the hero and
 * saves. The list is chosen before its panel is shown.
 */
#include "Screens/NpcInfo.h"

#include "Engine/BehaviourRegistry.h"
#include "Engine/Errors.h"
#include "Game/FunctionalNpcData.h"
#include "Game/GlobalData.h"
#include "Game/MapData.h"
#include "Game/PlayerData.h"
#include "Screens/TabLook.h"

namespace screens {

using GlobalClass::FunctionalNpcData;
using GlobalClass::MapData;
using GlobalClass::Npc;
using GlobalClass::PlayerData;

namespace {

void ShowOnly(engine::Panel* shown, std::initializer_list<engine::Panel*> hidden) {
    if (shown) shown->Show();
    for (engine::Panel* panel : hidden)
        if (panel) panel->Hide();
}

}  // namespace

void NpcInfo::Start() {
    const auto& npcs = FunctionalNpcData::CurrentnpcList();
    const int index = GlobalData::NpcIndex();
    // An empty list throws even for position 0, so no panel opens without a character behind it.
    if (index < 0 || static_cast<std::size_t>(index) >= npcs.size()) {
        throw engine::DataError("NpcInfo: no character at position " + std::to_string(index) +
                                " of the area's list (it holds " + std::to_string(npcs.size()) + ")");
    }
    const Npc& npc = npcs[static_cast<std::size_t>(index)];
    if (npcName) npcName->SetText(npc.NpcName);
    switch (npc.NpcType) {
        case 1:
            ShowOnly(teleportationPanel, {warehousePanel, shopPanel});
            break;
        case 2:
            GlobalData::SetCurrentItem("2");
            ShowOnly(shopPanel, {teleportationPanel, warehousePanel});
            break;
        case 3:
            // The warehouse is shown first, so a transfer takes the tapped item out.
            GlobalData::SetCurrentItem("1");
            GlobalData::ChangeWarehouseDirection("1");
            ShowOnly(warehousePanel, {teleportationPanel, shopPanel});
            MarkTab("1");
            break;
        // A type without a panel here, such as the tower's 4, leaves the panels as the layout has
        // them.
        default:
            break;
    }
}

void NpcInfo::WarehouseTypeChange(std::string PanelType) {
    if (PanelType == "0") {
        GlobalData::SetCurrentItem("0");
        GlobalData::ChangeWarehouseDirection("-1");
    } else if (PanelType == "1") {
        GlobalData::SetCurrentItem("1");
        GlobalData::ChangeWarehouseDirection("1");
    } else {
        // An unknown tab changes nothing, so the list, the direction and the marked tab still
        // agree.
        return;
    }
    MarkTab(PanelType);
}

void NpcInfo::MarkTab(const std::string& panelType) {
    LookChosen(backpackTab, panelType == "0");
    LookChosen(warehouseTab, panelType == "1");
}

void NpcInfo::GetCurrentMap(int area) {
    // Every area the panel offers, unlocked or not. Saved at once, as the character screen's move
    // is: a game closed right after a teleport opens where the hero went.
    MapData::GetSafeMapinfo(area);
    // MainScene::Start compares the player's area with GlobalData::currentArea() and rebuilds its
    // maps when they differ, which is how a changed area reaches the main screen.
    PlayerData::ChangeArea(area);
    PlayerData::SavePlayerData();
}

// The name label and the two tabs are optional; the three panels are required.
void NpcInfo::Register() {
    engine::BehaviourRegistry::Global()
        .Add<NpcInfo>("NpcInfo")
        .Field("teleportationPanel", &NpcInfo::teleportationPanel)
        .Field("warehousePanel", &NpcInfo::warehousePanel)
        .Field("shopPanel", &NpcInfo::shopPanel)
        .Field("npcName", &NpcInfo::npcName, false)
        .Field("backpackTab", &NpcInfo::backpackTab, false)
        .Field("warehouseTab", &NpcInfo::warehouseTab, false)
        .Op("WarehouseTypeChange", &NpcInfo::WarehouseTypeChange)
        .Op("GetCurrentMap", &NpcInfo::GetCurrentMap);
}

}  // namespace screens
