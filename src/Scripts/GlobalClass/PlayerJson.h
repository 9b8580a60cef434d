#pragma once
// The hero's records in the save file's form, as JSON trees (the console views and tools): the root
// record with its 27 members in order, the derived-attribute record, the bookkeeping record and pets.
// Only the backpack, warehouse and equipment slots carry type tags. The members are listed in
// SaveForm.h; the readers follow the save file's rules (SaveReader.h) and throw DataError naming the
// member's path. The game's own save file is written and read as text (SaveText.h).
#include <string>
#include <string_view>

#include "Platform/Json.h"
#include "Scripts/GlobalClass/PlayerDetail.h"
#include "Scripts/GlobalClass/PlayerSaveData.h"

namespace GlobalClass {

// `module` is the game module name the type tags carry.
platform::Json SaveRecordToJson(const PlayerSaveData::PlayerData& record, std::string_view module);
PlayerSaveData::PlayerData SaveRecordFromJson(const platform::Json& json);

platform::Json PlayerDetailToJson(const PlayerDetail& detail);
PlayerDetail PlayerDetailFromJson(const platform::Json& json, const std::string& path);

platform::Json PlayerOtherInfoToJson(const PlayerOtherInfo& info);
PlayerOtherInfo PlayerOtherInfoFromJson(const platform::Json& json, const std::string& path);

platform::Json PetToJson(const PlayerSaveData::PetData& pet);
PlayerSaveData::PetData PetFromJson(const platform::Json& json, const std::string& path);

// Item and skill maps as the file writes them; the console views reuse them.
platform::Json ItemMapToJson(const engine::OrderedMap<ItemPtr>& items, std::string_view module);
platform::Json EquipmentMapToJson(const engine::OrderedMap<std::shared_ptr<Equipment>>& slots,
                                  std::string_view module);
platform::Json SkillMapToJson(const engine::OrderedMap<SkillPtr>& skills);

}  // namespace GlobalClass
