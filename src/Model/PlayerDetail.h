#pragma once
// The hero's two plain records: every derived fighting number with its contributions (PlayerDetail)
// and the trial-tower bookkeeping (PlayerOtherInfo). They sit apart from PlayerData.h because the
// save file's root record holds them by value, and PlayerData.h in turn needs that root record.
#include <optional>
#include <string>

#include "Platform/Clock.h"

namespace GlobalClass {

// ---- PlayerDetail --------------------------------------------------------------------------

// Every derived attribute with its contributions (base, equipment, skills) and its final value, in
// declared order (the save file writes them in this order). All floats but the five ints.
struct PlayerDetail {
    float BascMana = 0;
    float DirectEqutMana = 0;
    float DircetSkillMana = 0;
    float BascLife = 0;
    float DirectEqutLife = 0;
    float DircetSkillLife = 0;
    float BascStr = 0;
    float DirectEqutStr = 0;
    float DircetSkillStr = 0;
    float BascDex = 0;
    float DirectEqutDexa = 0;
    float DircetSkillDex = 0;
    float BascVit = 0;
    float DirectEqutVit = 0;
    float DircetSkillVit = 0;
    float BascEne = 0;
    float DirectEqutEne = 0;
    float DircetSkillEne = 0;
    float LeftMinAttack = 0;
    float LeftMaxAttack = 0;
    float RightMinAttack = 0;
    float RightMaxAttack = 0;
    float LeftWeaponEnhanceDamage = 0;
    float RightWeaponEnhanceDamage = 0;
    float NonWeaponDamageBonusPercentage = 0;
    float DirectMinDamage = 0;
    float DirectMaxDamage = 0;
    float SkillDamage = 0;
    float NaturalMindamage = 0;
    float NaturalMaxdamage = 0;
    float FireMindamage = 0;
    float FireMaxdamage = 0;
    float FrostMindamage = 0;
    float FrostMaxdamage = 0;
    float LightningMindamage = 0;
    float LightningMaxdamage = 0;
    float AttackRating = 0;
    float HitFactor = 0;
    float BascAR = 0;
    float DirectEqutBonus = 0;
    float DircetSkillBonus = 0;
    float LefthandSpeed = 0;
    float RighthandSpeed = 0;
    float SkillSpeedBonus = 0;
    float EqutSpeedBonus = 0;
    float EvasionAttribute = 0;
    float ArmorClass = 0;
    float EqutArmorClass = 0;
    float SkillArmorClass = 0;
    float CharBlock = 0;
    float EqutBlock = 0;
    float SkillBlock = 0;
    float NaturalResistance = 0;
    float FireResistance = 0;
    float FrostResistance = 0;
    float LightningResistance = 0;
    float EqutResistance = 0;
    float EqutNaturalResistance = 0;
    float EqutFireResistance = 0;
    float EqutFrostResistance = 0;
    float EqutLightningResistance = 0;
    float SkillResistance = 0;
    float SkillNaturalResistance = 0;
    float SkillFireResistance = 0;
    float SkillFrostResistance = 0;
    float SkillLightningResistance = 0;
    float CharPDR = 0;
    float EqutPDR = 0;
    float SkillPDR = 0;
    float CharMDR = 0;
    float EqutMDR = 0;
    float SkillMDR = 0;
    float CharATD = 0;
    float EqutATD = 0;
    float SkillATD = 0;
    int CharASL = 0;
    int CharSTL = 0;
    float CriticalHitRate = 0;
    float EqutCriticalHitRate = 0;
    float SkillCriticalHitRate = 0;
    float CriticalHitDamage = 0;
    float EqutCriticalHitDamage = 0;
    float SkillCriticalHitDamage = 0;
    float LifeStealRate = 0;
    float EqutLifeStealRate = 0;
    float SkillLifeStealRate = 0;
    float ManaStealRate = 0;
    float EqutManaStealRate = 0;
    float SkillManaStealRate = 0;
    int CharBGD = 0;
    int CharBMID = 0;
    int CharRPD = 0;
};

// ---- PlayerOtherInfo -----------------------------------------------------------------------

struct PlayerOtherInfo {
    int TrialTowerTimes = 0;
    platform::DateTime LastdateTime;
    std::optional<std::string> GameVersion;
};

}  // namespace GlobalClass
