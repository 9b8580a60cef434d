#pragma once
// The skill catalog: twelve skills of the one class and branch, each with fourteen level rows, and
// one icon per skill loaded from the asset folder. Built once per world and never changed; the hero
// keeps its own records of these skills (PlayerData.SkillList), which the save file stores whole
// (SkillJson.h). Learning skills and choosing the usable ones belong to the hero record.
//
// Sections: LevelEffect · SkillData · SkillIconData · SkillManager
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Engine/OrderedMap.h"
#include "Engine/Routine.h"
#include "Engine/Texture.h"

// ---- LevelEffect ---------------------------------------------------------------------------

// What one skill does at one level. Only SkillId and RequiredLevel may change after a row is made;
// every other value is read through its getter, so a row read from the catalog or a save file stays
// as it was made.
class LevelEffect {
public:
    LevelEffect(int skillId, int requiredLevel, int characterLevel, std::string skillDescription,
                float skillCooldownTime, float skillCost, float attackRange, std::string damageType,
                float damageRatio, float stunRate, float armorIncrease, float criticalStrikeRate,
                float armorReduction, float resistanceIncreaseRate, float hitRate, float lifeStealRate,
                float attackIncrease, float criticalDamageRate, float duration);

    int SkillId = 0;
    int RequiredLevel = 0;

    int CharacterLevel() const { return characterLevel_; }
    const std::string& SkillDescription() const { return skillDescription_; }
    float SkillCooldownTime() const { return skillCooldownTime_; }
    float SkillCost() const { return skillCost_; }
    float AttackRange() const { return attackRange_; }
    const std::string& DamageType() const { return damageType_; }
    float DamageRatio() const { return damageRatio_; }
    float StunRate() const { return stunRate_; }
    float ArmorIncrease() const { return armorIncrease_; }
    float CriticalStrikeRate() const { return criticalStrikeRate_; }
    float ArmorReduction() const { return armorReduction_; }
    float ResistanceIncreaseRate() const { return resistanceIncreaseRate_; }
    float HitRate() const { return hitRate_; }
    float LifeStealRate() const { return lifeStealRate_; }
    float AttackIncrease() const { return attackIncrease_; }
    float CriticalDamageRate() const { return criticalDamageRate_; }
    float Duration() const { return duration_; }

private:
    int characterLevel_ = 0;
    std::string skillDescription_;
    float skillCooldownTime_ = 0;
    float skillCost_ = 0;
    float attackRange_ = 0;
    std::string damageType_;
    float damageRatio_ = 0;
    float stunRate_ = 0;
    float armorIncrease_ = 0;
    float criticalStrikeRate_ = 0;
    float armorReduction_ = 0;
    float resistanceIncreaseRate_ = 0;
    float hitRate_ = 0;
    float lifeStealRate_ = 0;
    float attackIncrease_ = 0;
    float criticalDamageRate_ = 0;
    float duration_ = 0;
};

// ---- SkillData -----------------------------------------------------------------------------

// One skill: a catalog row, or the hero's own record of it with the learned level.
class SkillData {
public:
    SkillData() = default;
    SkillData(int skillId, int currentSkillLevel);
    SkillData(int skillId, std::string belongClass, std::string skillName, std::string skillDescription,
              std::string skillBranch, std::string skillType, int requiredlevel,
              std::optional<std::vector<std::string>> prerequisiteSkillsId, int currentSkillLevel,
              int masteryLevelSkills, int maximumLevelSkills, float currentcooldown,
              engine::OrderedMap<LevelEffect> levelEffects);

    int SkillId = 0;
    std::string BelongClass;
    std::string SkillName;
    std::string SkillDescription;
    std::string SkillBranch;
    std::string SkillType;  // "1" active (castable, may be made usable), "2" passive
    int RequiredLevel = 0;
    // Keys of the prerequisite skills; absent for a skill without any.
    std::optional<std::vector<std::string>> PrerequisiteSkillsId;
    int CurrentSkillLevel = 0;  // 0: not learned
    int MasteryLevelSkills = 0;
    int MaximumLevelSkills = 0;
    float CurrentCoolDown = 0;  // seconds left in a fight
    // Row key "1" + skill id in two digits + level in two digits, in ascending level order.
    engine::OrderedMap<LevelEffect> LevelEffects;
};

// The hero's SkillList and UsableSkills hold the same record under one key, so a level raised in
// one is the level the other casts with.
using SkillPtr = std::shared_ptr<SkillData>;

// ---- SkillIconData -------------------------------------------------------------------------

class SkillIconData {
public:
    SkillIconData() = default;
    SkillIconData(int skillId, std::shared_ptr<const engine::Sprite> skillIcon);

    int SkillId = 0;
    std::shared_ptr<const engine::Sprite> SkillIcon;  // absent until the icon loader has it
};

// ---- SkillManager --------------------------------------------------------------------------

class SkillManager {
public:
    // The catalog, keyed "1" … "12" in id order. Nothing is added or removed after the set-up.
    static const engine::OrderedMap<SkillPtr>& Skills();
    // One entry per skill under the same key; the icon loader fills SkillIcon in place.
    static const engine::OrderedMap<SkillIconData>& SkillIconList();

    // Loads every skill's icon, one request at a time, in catalog order. A picture that fails to
    // load is logged and left absent; the routine goes on with the next skill.
    static engine::Routine ShowUsableIcon();
    // Where the icon of a skill is looked for: inside the asset folder, forward slashes only.
    static std::string IconLocation(int skillId);

    // The row of `skill` for `level`: the entry whose CharacterLevel equals it. Every reader of skill
    // effects goes through here; there is no row for level 0 nor above the catalog's fourteen, and
    // a caller must treat nullptr as "the skill does nothing at this level".
    static const LevelEffect* LevelRow(const SkillData& skill, int level);

private:
    // The catalog's tables (SkillDataTables.cpp): the 168 level rows in ascending key order, and the
    // twelve skills without their rows.
    static void CreateLevelEffects(engine::OrderedMap<LevelEffect>& rows);
    static std::vector<SkillData> CatalogSkills();

    struct State;
    static State& S();
    static void Setup(State& state);
    static void InitializeSkills(State& state);
};
