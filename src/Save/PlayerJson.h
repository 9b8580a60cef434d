#pragma once
// The hero's records in the save file's form, as JSON trees (the console views and tools): the root
// record with its 27 members in order (and the exploring mark after them when there is one), the
// derived-attribute record, the bookkeeping record and pets.
// Only the backpack, warehouse and equipment slots carry type tags. The members are listed in
// SaveForm.h; the root record's reader follows the save file's rules (SaveReader.h) and throws
// DataError naming the member's path. The game's own save file is written and read as text
// (SaveText.h). Made in SaveJson.cpp.
#include <string_view>

#include "Model/PlayerDetail.h"
#include "Platform/Json.h"
#include "Save/PlayerSaveData.h"

namespace GlobalClass {

// `module` is the game module name the type tags carry.
platform::Json SaveRecordToJson(const PlayerSaveData::PlayerData& record, std::string_view module);
PlayerSaveData::PlayerData SaveRecordFromJson(const platform::Json& json);

platform::Json PlayerDetailToJson(const PlayerDetail& detail);
platform::Json PlayerOtherInfoToJson(const PlayerOtherInfo& info);
platform::Json PetToJson(const PlayerSaveData::PetData& pet);

// Item and skill maps as the file writes them; the console views reuse them.
platform::Json ItemMapToJson(const engine::OrderedMap<ItemPtr>& items, std::string_view module);
platform::Json EquipmentMapToJson(const engine::OrderedMap<std::shared_ptr<Equipment>>& slots,
                                  std::string_view module);
platform::Json SkillMapToJson(const engine::OrderedMap<SkillPtr>& skills);

}  // namespace GlobalClass
