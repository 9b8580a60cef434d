#pragma once
// What the game needs of a whole hero to play it, beyond the form of each value: every bounded
// member within its bounds (SaveForm.h) and the records the screens and the fight look up by key.
// The reader holds a document to it once the root record is complete, and the writer holds a hero
// to it before a save, so the game never writes a file its next load would refuse.
#include "Save/PlayerSaveData.h"

namespace GlobalClass {

// The hero's equipment slots: the item screen equips into them by key and never adds one, so a
// hero without one of them could never wear what goes there.
inline constexpr int kEquipmentSlots = 9;

// Throws DataError naming the member ("EquippedItems.4: missing: …", "SkillList.3.CurrentSkillLevel:
// 15 is not …").
void CheckPlayableHero(const PlayerSaveData::PlayerData& record);

}  // namespace GlobalClass
