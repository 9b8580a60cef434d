/*
 * Works out single blows and skill cooldowns from the values passed in, keeping no state between
 * calls. A hand blow in FightInfo goes through the hit test, then the block test, and only then
 * gets its damage, from which any stolen life or mana is taken. Both tests and the damage draw
 * random numbers, so equal arguments can give different results.
 */
#include "Screens/FightFormula.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Random.h"

namespace screens {

namespace {

// The [0, 1) draw of the hit and block tests is compared in single precision; rounding may carry a
// draw just below 1 up to 1 itself.
float UnitDraw() {
    return static_cast<float>(engine::Random::Value());
}

}  // namespace

int Fightformula(float attack, float defense, float PDR, float SkillPDR, float criticalhitrate,
                 float criticalhitdamage, float criticalResistance, int attackersLevel, int defendersLevel,
                 const SkillData* skill) {
    (void)attackersLevel;
    float ratio = 1;
    if (skill) {
        const LevelEffect* row = SkillManager::LevelRow(*skill, skill->CurrentSkillLevel);
        // A ratio of 0.5 multiplies the attack by 1.5; a missing row leaves it unchanged.
        if (row && row->DamageRatio() > 0) ratio = 1 + row->DamageRatio();
    } else {
        SkillPDR = 0;
    }
    // Defense counts for less at higher defender levels: 100 defense takes off 100 / 1000 = 10% at
    // level 1, but 100 / 1090, about 9.2%, at level 2.
    const double levelFactor = std::pow(1.1, defendersLevel - 1);
    // These three are single-precision values; only the product that joins them is double.
    const float ratioAttack = ratio * attack;
    const float pdr = PDR / 100;
    const float skillPdr = SkillPDR / 100;
    const double defenseFactor =
        1.0 - static_cast<double>(defense) / (levelFactor * 900.0 + static_cast<double>(defense));
    float damage =
        static_cast<float>(defenseFactor * static_cast<double>(ratioAttack) *
                           (1.0 - static_cast<double>(pdr)) * (1.0 - static_cast<double>(skillPdr)));
    // A difference of 0 still hits the drawn 0, so skills and monsters are critical 1 time in 100.
    const int drawn = engine::Random::Range(0, 100);
    if (criticalhitrate - criticalResistance >= static_cast<float>(drawn))
        damage = (criticalhitdamage / 100) * damage;
    return TruncateToInt(damage);
}

float HitChance(float attacklevel, float deflevel) {
    // Level 10 against level 30 gives 0.95 * 20 / 40 = 0.475.
    const float chance = 0.95f * (2 * attacklevel) / (attacklevel + deflevel);
    // Two levels of 0 make 0 / 0, and clamp would let that NaN through.
    if (std::isnan(chance)) return 0.95f;
    return std::clamp(chance, 0.05f, 0.95f);
}

bool AttackHitFightformula(float attackRate, float attacklevel, float defRate, float deflevel) {
    (void)attackRate;
    (void)defRate;
    const float chance = HitChance(attacklevel, deflevel);
    return chance > UnitDraw();
}

bool Blokformula(float blokRate) {
    return blokRate / 100 < UnitDraw();
}

int StealAmount(float stealRate, int damage) {
    if (!(stealRate > 0)) return 0;
    const int hundreds = TruncateToInt(stealRate / 100);
    // With 40 damage, a rate of 250 yields 80, while a rate of 50 has no whole hundred and yields
    // the minimum 1.
    return std::max(damage * hundreds, 1);
}

int CounterDamage(float charATD, int damage) {
    if (!(charATD > 0)) return 0;
    return TruncateToInt(charATD / 100) * damage;
}

float DamageRoll(float min, float max) {
    return engine::Random::Range(min, max);
}

void ResetCooldown(SkillData& skill) {
    if (const LevelEffect* row = SkillManager::LevelRow(skill, skill.CurrentSkillLevel))
        skill.CurrentCoolDown = row->SkillCooldownTime();
}

bool IsCooldownFinished(const SkillData& skill) {
    return skill.CurrentCoolDown <= 0;
}

void UpdateCooldown(SkillData& skill) {
    // Stopping at exactly 0 takes 0.25 through 0.15 and 0.05 to 0 in three steps.
    skill.CurrentCoolDown = std::max(skill.CurrentCoolDown - 0.1f, 0.f);
}

}  // namespace screens
