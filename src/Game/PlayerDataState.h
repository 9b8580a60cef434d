#pragma once
// PlayerData's private state, shared by the files that implement the record (hero, attributes,
// inventory, skills, console). Nothing outside PlayerData*.cpp includes this.
#include <map>
#include <string>
#include <vector>

#include "Game/PlayerData.h"

namespace GlobalClass {

struct PlayerData::State {
    // What the record holds: before the first load, and after a load that failed, there is no hero,
    // and nothing may be saved over a slot in its name.
    enum class Hero { None, Loaded, Made };

    int SaveIndex = 0;
    Hero source = Hero::None;
    // The slot whose file the hero was read from or first written to: a save goes there or nowhere,
    // whatever slot GlobalData.SaveIndex names by then.
    int heroSlot = 0;
    // Every saved field, in the save file's own record: a load takes it over whole and a save writes
    // it as it stands, so the hero's members are listed once (SaveForm.h).
    PlayerSaveData::PlayerData hero;
    std::map<std::string, std::string> SlotName;
    std::vector<int> levelUpExpRequirements;
    engine::OrderedMap<PlayerSaveData::EquipmentSlot> SlotList;
};

}  // namespace GlobalClass
