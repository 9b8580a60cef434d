#pragma once
// The arithmetic of one blow: whether it hits, whether it is blocked, how much damage it does, what
// follows from the damage (life and mana steal, counter-damage), and the skill cooldown helpers.
// None of it touches a screen, so the fight screen and the tests call the same free functions.
// When a blow happens, whom it strikes and what the combat log says belong to FightInfo.
//
// Random draws come from the world's random service: an integer in 0..99 for a critical hit, a real
// number in [0, 1) rounded to single precision for the hit and block tests, and a float in the closed
// range [min, max] for a damage roll.
#include "Engine/Numbers.h"
#include "Model/SkillData.h"

namespace screens {

// Damage of one blow. Single-precision products inside a double-precision product, rounded to single
// precision, then a possible critical hit, then the integer part toward zero. `attackersLevel` does
// not enter the result. `skill` may be null (no skill: its damage reduction counts as 0).
int Fightformula(float attack, float defense, float PDR, float SkillPDR, float criticalhitrate,
                 float criticalhitdamage, float criticalResistance, int attackersLevel, int defendersLevel,
                 const SkillData* skill);

// True when the blow hits. Only the two levels decide; the rates are carried for the callers' sake.
bool AttackHitFightformula(float attackRate, float attacklevel, float defRate, float deflevel);
// The chance that AttackHitFightformula hits, without drawing: 0.95 at equal levels, 0.05 to 0.95.
float HitChance(float attacklevel, float deflevel);

// True when the blow gets through, false when it is blocked; `blokRate` is the block chance in percent.
bool Blokformula(float blokRate);

// Life or mana taken after a hand blow that did `damage`, for a steal rate above 0: the damage times
// the rate's whole hundreds, but at least 1 point. 0 for a rate of 0 or less.
int StealAmount(float stealRate, int damage);
// Damage sent back to a monster whose blow did `damage` to the hero: the rate's whole hundreds times
// the damage, no minimum. 0 for a rate of 0 or less.
int CounterDamage(float charATD, int damage);

// A damage roll in [min, max], both ends included.
float DamageRoll(float min, float max);

// Starts the skill's cooldown from its level row. A skill whose level has no row has no cooldown time
// to take; its CurrentCoolDown is left as it was (the fight never casts such a skill).
void ResetCooldown(SkillData& skill);
bool IsCooldownFinished(const SkillData& skill);
// One step of 0.1 seconds, not below 0.
void UpdateCooldown(SkillData& skill);

// The fight's float-to-int conversion is the game's one (toward zero, NaN 0, the int range's ends).
using engine::TruncateToInt;

}  // namespace screens
