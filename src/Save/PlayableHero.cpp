/*
 * Holds a whole hero to the bounds of its members and to the presence of its equipment slots, and
 * throws DataError at the first fault. The order is fixed: level, areas, both skill maps, then the
 * slots, so a hero with several faults is told of one at a time.
 */
#include "Save/PlayableHero.h"

#include <string>

#include "Engine/Errors.h"
#include "Save/SaveForm.h"

namespace GlobalClass {

namespace {

void CheckBounds(const std::string& member, int value, const SaveBounds& bounds) {
    // Both bounds are themselves allowed values.
    if (value < bounds.lowest || value > bounds.highest)
        throw engine::DataError(member + ": " + OutsideBounds(value, bounds));
}

void CheckSkills(const engine::OrderedMap<SkillPtr>& skills, const char* map) {
    for (const auto& e : skills) {
        // An entry without a skill record has no levels to check, so it passes.
        if (!e.value) continue;
        const std::string at = std::string(map) + "." + e.key + ".";
        CheckBounds(at + "CurrentSkillLevel", e.value->CurrentSkillLevel, kSkillLevels);
        CheckBounds(at + "MaximumLevelSkills", e.value->MaximumLevelSkills, kSkillLevels);
    }
}

}  // namespace

void CheckPlayableHero(const PlayerSaveData::PlayerData& record) {
    // The reader has checked these member by member already; a hero about to be written has not.
    CheckBounds("level", record.level, kHeroLevels);
    CheckBounds("currentArea", record.currentArea, kAreas);
    CheckBounds("allowArea", record.allowArea, kOpenedAreas);
    CheckSkills(record.SkillList, "SkillList");
    CheckSkills(record.UsableSkills, "UsableSkills");
    for (int slot = 0; slot < kEquipmentSlots; ++slot) {
        const std::string key = std::to_string(slot);
        // The key must be there; what it holds is not looked at here. Nine slots make the keys "0"
        // to "8".
        if (!record.EquippedItems.Contains(key))
            throw engine::DataError("EquippedItems." + key + ": missing: a hero has the " +
                                    std::to_string(kEquipmentSlots) + " equipment slots \"0\" to \"" +
                                    std::to_string(kEquipmentSlots - 1) + "\"");
    }
}

}  // namespace GlobalClass
