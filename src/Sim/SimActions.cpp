/*
 * Plays the game for the simulator by turning each action into console lines that press named
 * controls. Press hands its line to Run, which records it in the trail and executes it, and then
 * lets one frame pass. Actions on an item first go through PressEntry, which works out where the
 * item stands in the shown list. Attach must come before the first action, and the screen an
 * action presses on must already be open, for instance through OpenItems before Equip. Counts go
 * up before the presses, so an action that throws is counted too.
 */
#include "Sim/SimActions.h"

#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Engine/Scene.h"
#include "Game/GlobalData.h"
#include "Screens/ItemPanelManager.h"

namespace sim {

namespace {

// Indexed by the value of Attribute, so the order must stay that of the enum: Dexterity is 1 and
// gives "@Adddex".
const char* const kAttributeButtons[] = {"@Addstr", "@Adddex", "@Addvit", "@Addene"};

}  // namespace

// Drops the oldest lines once more than `keep_` are held: with 24 kept, the 25th pushes out the
// first.
void ActionTrail::Add(std::uint64_t frame, std::string line) {
    lines_.push_back({frame, std::move(line)});
    while (lines_.size() > keep_)
        lines_.pop_front();
}

// Oldest first, each in the form "[frame 120] press @Nav5".
std::vector<std::string> ActionTrail::Lines() const {
    std::vector<std::string> lines;
    lines.reserve(lines_.size());
    for (const Line& line : lines_)
        lines.push_back("[frame " + std::to_string(line.frame) + "] " + line.text);
    return lines;
}

// The line enters the trail before it runs, so one that throws is still there as the last entry.
// No frame passes here; Press adds it.
std::string SimActions::Run(const std::string& line) {
    trail_.Add(frameCount_, line);
    host::Console console(*loop_, 60);
    return console.Execute(line);
}

// Slots count from 1 and buttons from 0, so slot 1 presses "@SlotButton0". The frame beforehand
// lets the slot screen set itself up.
void SimActions::ChooseSlot(int slot) {
    ++counts_["ChooseSlot"];
    Settle();
    Press("@SlotButton" + std::to_string(slot - 1));
}

void SimActions::SetAutoFight(bool on) {
    ++counts_["SetAutoFight"];
    Press("@Nav7");
    Press(on ? "@AutoFightOn" : "@AutoFightOff");
    Back();
}

// Areas count from 1 as well: area 2 presses "@AreaButton1". Maps and groups are given by
// zero-based position and pass through unchanged.
void SimActions::ChooseArea(int area) {
    ++counts_["ChooseArea"];
    Press("@Nav4");
    Press("@AreaButton" + std::to_string(area - 1));
}

void SimActions::ChooseMap(int mapIndex) {
    Press("@MapButton" + std::to_string(mapIndex));
}

void SimActions::ChooseGroup(int groupIndex) {
    Press("@GroupButton" + std::to_string(groupIndex));
}

void SimActions::StartRun() {
    ++counts_["StartRun"];
    Press("@ActionButton");
}

// Goes through StartRun, so one tower entry adds one to both counts; OpenCharacter likewise adds
// to "StartRun".
void SimActions::EnterTower(int towerIndex) {
    ++counts_["EnterTower"];
    ChooseMap(0);
    ChooseGroup(towerIndex);
    StartRun();
}

void SimActions::OpenItems() {
    Press("@Nav5");
}

void SimActions::PressEntry(const platform::Guid& item) {
    engine::Scene* scene = loop_->CurrentScene();
    // No scene, no such behaviour and a behaviour of another type all end as null and share one
    // failure.
    auto* panel =
        scene ? dynamic_cast<screens::ItemPanelManager*>(scene->FindBehaviour("ItemPanelManager")) : nullptr;
    if (!panel) throw host::ConsoleFailure("no item panel is shown");
    // The panel shows every entry of its list, in key order.
    std::size_t position = 0;
    bool found = false;
    const auto& shown = GlobalData::CurrentItem();
    // Entries are looked up under "0", "1" and so on; a missing or null one takes no position.
    // With key "1" empty, the item under "2" is at position 1.
    for (std::size_t i = 0; i < shown.Size(); ++i) {
        const ItemPtr* entry = shown.Find(std::to_string(i));
        if (!entry || !*entry) continue;
        if ((*entry)->itemId == item) {
            found = true;
            break;
        }
        ++position;
    }
    // The second test catches a panel that has drawn fewer entries than the list holds.
    if (!found || position >= panel->ItemList().size())
        throw host::ConsoleFailure("the item panel shows no entry for item " + item.ToString());
    // Any type but "0" and "1", an absent one included, selects the shop's list.
    const std::string type = GlobalData::PanelType().value_or("");
    const engine::Container* list = type == "0"   ? panel->backpackParent
                                    : type == "1" ? panel->warehouseParent
                                                  : panel->shopParent;
    if (!list) throw host::ConsoleFailure("the item panel shows no list for panel " + type);
    // Uses Run instead of Press so that the panel's choice is checked before a frame passes; the
    // frame follows only if the right item was chosen.
    Run("press @" + list->Name() + "[" + std::to_string(position) + "]");
    if (panel->CurrentItemId() != item)
        throw host::ConsoleFailure("pressing the entry of item " + item.ToString() + " chose another item");
    frame_();
}

void SimActions::Equip(const platform::Guid& item) {
    ++counts_["Equip"];
    PressEntry(item);
    Press("@EquipButton");
}

void SimActions::Sell(const platform::Guid& item) {
    ++counts_["Sell"];
    PressEntry(item);
    Press("@SellButton");
}

void SimActions::OpenCharacter(int npcIndex) {
    ChooseMap(0);
    ChooseGroup(npcIndex);
    StartRun();
}

void SimActions::Buy(const platform::Guid& item) {
    ++counts_["Buy"];
    PressEntry(item);
    Press("@BuyButton");
}

// The backpack tab comes first because PressEntry searches only the list shown at that moment.
void SimActions::StoreInWarehouse(const platform::Guid& item) {
    ++counts_["StoreInWarehouse"];
    Press("@TabBackpack");
    PressEntry(item);
    Press("@TransferButton");
}

void SimActions::OpenCharacterSheet() {
    Press("@Nav4");
    Press("@Tab2");
}

void SimActions::ResetAttributes() {
    ++counts_["ResetAttributes"];
    Press("@ResetButton");
}

void SimActions::SpendAttribute(Attribute attribute) {
    ++counts_["SpendAttribute"];
    Press(kAttributeButtons[static_cast<int>(attribute)]);
}

void SimActions::OpenSkills() {
    Press("@Nav6");
}

// Closes the detail view again after the upgrade; the three presses take three frames.
void SimActions::RaiseSkill(int position) {
    ++counts_["RaiseSkill"];
    Press("@Skill" + std::to_string(position));
    Press("@UpgradeButton");
    Press("@CloseDetail");
}

void SimActions::MakeSkillUsable(int position) {
    ++counts_["MakeSkillUsable"];
    Press("@Skill" + std::to_string(position));
    Press("@ActButton");
}

void SimActions::Back() {
    Press("@BackButton");
}

// Unlike SetAutoFight, this takes no wanted state, so the caller has to know the current one.
void SimActions::ToggleAutoFight() {
    ++counts_["ToggleAutoFight"];
    Press("@AutoButton");
}

}  // namespace sim
