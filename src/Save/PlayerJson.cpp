/*
 * Turns the hero's records and maps into JSON trees, each through a writer made for that one call,
 * and reads the root record back from such a tree.
 */
#include "Save/PlayerJson.h"

#include "Save/SaveJson.h"

namespace GlobalClass {

// ---- maps ----------------------------------------------------------------------------------

Json ItemMapToJson(const engine::OrderedMap<ItemPtr>& items, std::string_view module) {
    // Maps go through the writer's Value and records through its Object; the module is passed on
    // for the type tags of the entries.
    return JsonTreeWriter(module).Value(items);
}

Json EquipmentMapToJson(const engine::OrderedMap<std::shared_ptr<Equipment>>& slots,
                        std::string_view module) {
    return JsonTreeWriter(module).Value(slots);
}

Json SkillMapToJson(const engine::OrderedMap<SkillPtr>& skills) {
    // Skills carry no type tags, so the writer is given no module name.
    return JsonTreeWriter().Value(skills);
}

// ---- hero records --------------------------------------------------------------------------

Json PlayerDetailToJson(const PlayerDetail& detail) {
    return JsonTreeWriter().Object(detail);
}

Json PlayerOtherInfoToJson(const PlayerOtherInfo& info) {
    return JsonTreeWriter().Object(info);
}

Json PetToJson(const PlayerSaveData::PetData& pet) {
    return JsonTreeWriter().Object(pet);
}

// ---- the root record -----------------------------------------------------------------------

Json SaveRecordToJson(const PlayerSaveData::PlayerData& record, std::string_view module) {
    return JsonTreeWriter(module).Object(record);
}

PlayerSaveData::PlayerData SaveRecordFromJson(const Json& json) {
    // The tree is only borrowed for the call; the record is returned by value.
    return SaveReader<JsonNode>::ReadDocument(&json);
}

}  // namespace GlobalClass
