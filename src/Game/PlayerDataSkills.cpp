// Learning skills with skill points and choosing the usable ones. Neither operation saves the hero
// or recomputes the derived attributes; the skill screen saves, and passive skills take effect at the
// next CalculateAdvancedAttributes.
#include <string>

#include "Engine/Numbers.h"
#include "Game/PlayerDataState.h"

namespace GlobalClass {

namespace {

// The first entry of SkillList whose record is the skill with this id.
engine::OrderedMap<SkillPtr>::Entry* FindSkill(engine::OrderedMap<SkillPtr>& skills, int skillId) {
    for (auto& e : skills)
        if (e.value && e.value->SkillId == skillId) return &e;
    return nullptr;
}

}  // namespace

void PlayerData::UpdateUserSkill(int skillId, const std::string& actType) {
    State& s = S();
    engine::OrderedMap<SkillPtr>::Entry* entry = FindSkill(s.hero.SkillList, skillId);
    if (!entry) return;
    SkillData& skill = *entry->value;
    if (actType == "1") {
        // A raise needs one free point and nothing else (not the hero's level, not the
        // prerequisites), and may pass the mastery level. It stops at the skill's maximum level,
        // keeping the point: the catalog has level rows only up to there, and a level without a row
        // would make the skill do nothing while it still showed as learned.
        if (s.hero.RemainingSkillPoints >= 1 && skill.CurrentSkillLevel < skill.MaximumLevelSkills) {
            s.hero.RemainingSkillPoints -= 1;
            skill.CurrentSkillLevel += 1;
        }
    } else if (actType == "2") {
        // Nothing lowers a skill in the game; a skill at level 0 stays there, so a lowering can
        // never hand out a point that was not spent.
        if (skill.CurrentSkillLevel > 0) {
            s.hero.RemainingSkillPoints = engine::SaturatingAdd(s.hero.RemainingSkillPoints, 1);
            skill.CurrentSkillLevel -= 1;
        }
    }
    // A usable entry is the hero's own record of the skill, so the fight casts the level just
    // learned. After a load the two maps hold equal copies; this joins them again.
    for (auto& usable : s.hero.UsableSkills) {
        if (const SkillPtr* own = s.hero.SkillList.Find(usable.key)) usable.value = *own;
    }
}

void PlayerData::UpdateUsableSkill(int skillId, const std::string& actType) {
    State& s = S();
    engine::OrderedMap<SkillPtr>::Entry* entry = FindSkill(s.hero.SkillList, skillId);
    if (!entry) return;
    // Removing frees the entry's position and adding takes the most recently freed one, so a skill
    // made usable again keeps its place in the usable slots.
    s.hero.UsableSkills.Remove(entry->key);
    if (actType == "1") s.hero.UsableSkills.Add(entry->key, entry->value);
}

}  // namespace GlobalClass
