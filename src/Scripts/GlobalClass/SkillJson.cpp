/*
 * Converts skills and their level rows between the in-memory records and JSON trees, one writer
 * and one reader for each. The skill functions call the row functions for every entry of
 * LevelEffects and keep the entry's key as the JSON member name. Reading goes through
 * ObjectReader, with a dotted path handed down so that an error deep in a row names its place.
 * Writer and reader share no member list, so a member added or renamed in one has to change in the
 * other too.
 */
#include "Scripts/GlobalClass/SkillJson.h"

#include "Scripts/GlobalClass/SaveJson.h"

namespace GlobalClass {

// The names written here are the ones LevelEffectFromJson looks up. A mismatch raises no error:
// the reader ignores the unknown name and leaves its own value at zero or empty.
Json LevelEffectToJson(const LevelEffect& row) {
    Json j = Json::object();
    j["SkillId"] = row.SkillId;
    j["RequiredLevel"] = row.RequiredLevel;
    j["CharacterLevel"] = row.CharacterLevel();
    j["SkillDescription"] = row.SkillDescription();
    j["SkillCooldownTime"] = row.SkillCooldownTime();
    j["SkillCost"] = row.SkillCost();
    j["AttackRange"] = row.AttackRange();
    j["DamageType"] = row.DamageType();
    j["DamageRatio"] = row.DamageRatio();
    j["StunRate"] = row.StunRate();
    j["ArmorIncrease"] = row.ArmorIncrease();
    j["CriticalStrikeRate"] = row.CriticalStrikeRate();
    j["ArmorReduction"] = row.ArmorReduction();
    j["ResistanceIncreaseRate"] = row.ResistanceIncreaseRate();
    j["HitRate"] = row.HitRate();
    j["LifeStealRate"] = row.LifeStealRate();
    j["AttackIncrease"] = row.AttackIncrease();
    j["CriticalDamageRate"] = row.CriticalDamageRate();
    j["Duration"] = row.Duration();
    return j;
}

// Collects the members in locals first because the row is built by a single constructor call.
// Throws if `json` is not an object, null included.
LevelEffect LevelEffectFromJson(const Json& json, const std::string& path) {
    ObjectReader r(json, path);
    // Read leaves a missing member untouched, so these initial values are the defaults: a row
    // without "Duration" gets 0.
    int skillId = 0, requiredLevel = 0, characterLevel = 0;
    std::string description, damageType;
    float cooldown = 0, cost = 0, range = 0, ratio = 0, stun = 0, armorIncrease = 0, criticalRate = 0,
          armorReduction = 0, resistance = 0, hit = 0, lifeSteal = 0, attack = 0, criticalDamage = 0,
          duration = 0;
    r.Read("SkillId", skillId);
    r.Read("RequiredLevel", requiredLevel);
    r.Read("CharacterLevel", characterLevel);
    r.Read("SkillDescription", description);
    r.Read("SkillCooldownTime", cooldown);
    r.Read("SkillCost", cost);
    r.Read("AttackRange", range);
    r.Read("DamageType", damageType);
    r.Read("DamageRatio", ratio);
    r.Read("StunRate", stun);
    r.Read("ArmorIncrease", armorIncrease);
    r.Read("CriticalStrikeRate", criticalRate);
    r.Read("ArmorReduction", armorReduction);
    r.Read("ResistanceIncreaseRate", resistance);
    r.Read("HitRate", hit);
    r.Read("LifeStealRate", lifeSteal);
    r.Read("AttackIncrease", attack);
    r.Read("CriticalDamageRate", criticalDamage);
    r.Read("Duration", duration);
    // Arguments go by position, and eleven floats in a row follow the damage type, so two swapped
    // ones would still compile and silently trade values.
    return LevelEffect(skillId, requiredLevel, characterLevel, std::move(description), cooldown, cost, range,
                       std::move(damageType), ratio, stun, armorIncrease, criticalRate, armorReduction,
                       resistance, hit, lifeSteal, attack, criticalDamage, duration);
}

Json SkillToJson(const SkillData& skill) {
    Json j = Json::object();
    j["SkillId"] = skill.SkillId;
    j["BelongClass"] = skill.BelongClass;
    j["SkillName"] = skill.SkillName;
    j["SkillDescription"] = skill.SkillDescription;
    j["SkillBranch"] = skill.SkillBranch;
    j["SkillType"] = skill.SkillType;
    j["RequiredLevel"] = skill.RequiredLevel;
    // Both branches are spelled as Json to give the conditional one type; an absent value is
    // written as null, not left out.
    j["PrerequisiteSkillsId"] = skill.PrerequisiteSkillsId ? Json(*skill.PrerequisiteSkillsId) : Json();
    j["CurrentSkillLevel"] = skill.CurrentSkillLevel;
    j["MasteryLevelSkills"] = skill.MasteryLevelSkills;
    j["MaximumLevelSkills"] = skill.MaximumLevelSkills;
    j["CurrentCoolDown"] = skill.CurrentCoolDown;
    // Starts as an object so that a skill without rows is written with {} here.
    Json rows = Json::object();
    for (const auto& e : skill.LevelEffects)
        rows[e.key] = LevelEffectToJson(e.value);
    j["LevelEffects"] = std::move(rows);
    return j;
}

// Null is tested before the ObjectReader is made, since that throws for anything but an object; an
// empty skill entry thus comes back as a null pointer.
SkillPtr SkillFromJson(const Json& json, const std::string& path) {
    if (json.is_null()) return nullptr;
    ObjectReader r(json, path);
    auto skill = std::make_shared<SkillData>();
    r.Read("SkillId", skill->SkillId);
    r.Read("BelongClass", skill->BelongClass);
    r.Read("SkillName", skill->SkillName);
    r.Read("SkillDescription", skill->SkillDescription);
    r.Read("SkillBranch", skill->SkillBranch);
    r.Read("SkillType", skill->SkillType);
    r.Read("RequiredLevel", skill->RequiredLevel);
    r.Read("PrerequisiteSkillsId", skill->PrerequisiteSkillsId);
    r.Read("CurrentSkillLevel", skill->CurrentSkillLevel);
    r.Read("MasteryLevelSkills", skill->MasteryLevelSkills);
    r.Read("MaximumLevelSkills", skill->MaximumLevelSkills);
    r.Read("CurrentCoolDown", skill->CurrentCoolDown);
    // A missing or null member leaves the skill with no rows; any other kind than an object is an
    // error.
    if (const Json* rows = r.Find("LevelEffects"); rows && !rows->is_null()) {
        if (!rows->is_object())
            r.Fail("LevelEffects", "must be an object of level rows, found " + rows->dump());
        // For a skill at "SkillList.3", row "2" is read under the path
        // "SkillList.3.LevelEffects.2".
        for (auto it = rows->begin(); it != rows->end(); ++it)
            skill->LevelEffects.Set(
                it.key(), LevelEffectFromJson(it.value(), r.PathOf("LevelEffects") + "." + it.key()));
    }
    return skill;
}

}  // namespace GlobalClass
