/*
 * Turns a player's choices into lines of the debug console: each action builds `set` and `call`
 * texts and Run executes them on the loop. Run records a line in the trail before executing it, so
 * a line that fails is there too. Nothing here catches a failure, so it goes to the caller and the
 * rest of that action is not run.
 */
#include "App/SimActions.h"

#include "Scripts/GlobalClass/MapData.h"

namespace app::sim {

using GlobalClass::MapData;

namespace {

// Makes one quoted argument of the text. A quote or backslash gets a backslash before it, and a
// newline becomes a backslash and an n, because a command is a single line: a"b turns into "a\"b".
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

const char* Bool(bool on) {
    return on ? "true" : "false";
}

}  // namespace

void ActionTrail::Add(std::uint64_t frame, std::string line) {
    lines_.push_back("[frame " + std::to_string(frame) + "] " + std::move(line));
    // Trimmed after adding, so the newest lines stay: with keep_ at 3, a fourth line drops the
    // first.
    while (lines_.size() > keep_)
        lines_.pop_front();
}

std::vector<std::string> ActionTrail::Lines() const {
    return {lines_.begin(), lines_.end()};
}

std::string SimActions::Run(const std::string& line) {
    trail_.Add(frame_, line);
    Console console(loop_, 60);
    return console.Execute(line);
}

void SimActions::ChooseSlot(int slot) {
    Run("set GlobalData.SaveIndex " + std::to_string(slot));
    Run("call PlayerData.LoadPlayerData " + std::to_string(slot));
    Run("call SceneChange.SenceChange 1");
}

void SimActions::SetAutoFight(bool on) {
    Run(std::string("call GlobalData.SetGlobalAutoSwitch ") + Bool(on));
    Run(std::string("call GlobalData.SetCurrentAutoSwitch ") + Bool(on));
}

void SimActions::ChooseArea(int area) {
    Run("call PlayerData.ChangeArea " + std::to_string(area));
    Run("call MapData.AreaMapListCreate " + std::to_string(area));
    Run("call PlayerData.SavePlayerData");
}

void SimActions::ChooseMap(int area, int mapIndex) {
    Run("set GlobalData.MapIndex " + std::to_string(mapIndex));
    Run("call MapData.AreaMapListCreate " + std::to_string(area));
    const auto& maps = MapData::CurrentMapList();
    // The index can be checked only now, against the list that the call above has just created.
    if (mapIndex < 0 || static_cast<std::size_t>(mapIndex) >= maps.size()) return;
    const GlobalClass::Map& map = maps[static_cast<std::size_t>(mapIndex)];
    Run("call MapData.GetCurrentMap " + std::to_string(map.MapId));
    // Only a map of type "1" goes on to set the fight type, create its monsters and choose the
    // first group.
    if (map.MapType != "1") return;
    Run("call GlobalData.SetFightType 1");
    Run("call MonsterData.FilteredMonstercreate " + std::to_string(area) + " " + std::to_string(map.MapId) +
        " " + Bool(map.IncludeSpecial) + " " + Bool(map.IncludeBoss) + " " + std::to_string(map.Level));
    ChooseGroup(0);
}

void SimActions::ChooseGroup(int groupIndex) {
    Run("set GlobalData.MonsterIndex " + std::to_string(groupIndex));
    Run("call MonsterData.GetCurrentmonster " + std::to_string(groupIndex));
}

void SimActions::StartRun() {
    Run("call SceneChange.SenceChange 2");
}

// Unlike ChooseMap, which leaves the start to StartRun, this also starts the run.
void SimActions::EnterTower() {
    Run("call GlobalData.SetFightType 2");
    Run("call MonsterData.FilteredMonstercreate 1 1 false false 100");
    ChooseGroup(0);
    StartRun();
}

void SimActions::Equip(const platform::Guid& item) {
    Run("call GlobalData.SetCurrentItem 0");
    Run("call PlayerData.UpdateEquipment " + item.ToString() + " 1 -1");
}

bool SimActions::Sell(const platform::Guid& item) {
    Run("call GlobalData.SetCurrentItem 0");
    return Run("call ShopRules.Sell " + item.ToString()) == "true";
}

// Adds to the warehouse before removing from the backpack, so a refusal leaves the item where it
// was. Saving comes last, to take in both changes.
bool SimActions::Store(const platform::Guid& item, const std::string& itemJson) {
    Run("call GlobalData.SetCurrentItem 0");
    if (Run("call PlayerData.AddWarehousesItem " + Quoted(itemJson)) != "true") return false;
    Run("call PlayerData.RemoveBackpackManager " + item.ToString());
    Run("call PlayerData.SavePlayerData");
    return true;
}

bool SimActions::Buy(const platform::Guid& item) {
    Run("call GlobalData.SetCurrentItem 2");
    return Run("call ShopRules.Buy " + item.ToString()) == "true";
}

void SimActions::SpendAttribute(Attribute attribute) {
    // Indexed by the enum's value, so the order must follow that of Attribute.
    static const char* const kOps[] = {"SetStrength", "SetDexterity", "SetVitality", "SetEnergy"};
    Run(std::string("call PlayerData.") + kOps[static_cast<int>(attribute)]);
}

void SimActions::RaiseSkill(int skillId) {
    Run("call PlayerData.UpdateUserSkill " + std::to_string(skillId) + " 1");
}

void SimActions::MakeSkillUsable(int skillId) {
    Run("call PlayerData.UpdateUsableSkill " + std::to_string(skillId) + " 1");
}

void SimActions::Save() {
    Run("call PlayerData.SavePlayerData");
}

}  // namespace app::sim
