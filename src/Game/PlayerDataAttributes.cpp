// The hero's derived fighting numbers: CalculateAdvancedAttributes and its private steps. All of it is
// 32-bit float arithmetic in the order written, since the fight and the character screen compare and
// show these values exactly; conversions to whole numbers truncate toward zero.
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string_view>

#include "Engine/Numbers.h"
#include "Game/PlayerDataState.h"

namespace GlobalClass {

namespace {

using engine::TruncateToInt;

// ---- affix codes ---------------------------------------------------------------------------

// What one affix code adds to. "PhyD" goes to the enhance-damage field of the hand the item
// belongs to, which the caller names; a code with no row here adds nothing.
struct AffixTarget {
    std::string_view code;
    float PlayerDetail::*lower = nullptr;  // takes CurrentLowerValue
    float PlayerDetail::*upper = nullptr;  // takes CurrentUpperValue (the elemental high ends)
    int PlayerDetail::*whole = nullptr;    // takes CurrentLowerValue, truncated
    bool handDamage = false;
};

using D = PlayerDetail;
constexpr AffixTarget kAffixTargets[] = {
    {"PhyD", nullptr, nullptr, nullptr, true},
    {"AR", &D::DirectEqutBonus},
    {"ColD", &D::FrostMindamage, &D::FrostMaxdamage},
    {"FirD", &D::FireMindamage, &D::FireMaxdamage},
    {"LigD", &D::LightningMindamage, &D::LightningMaxdamage},
    {"ToxD", &D::NaturalMindamage, &D::NaturalMaxdamage},
    {"DefB", &D::EqutArmorClass},
    {"Mana", &D::DirectEqutMana},
    {"FRes", &D::EqutFireResistance},
    {"CRes", &D::EqutFrostResistance},
    {"LRes", &D::EqutLightningResistance},
    {"TRes", &D::EqutNaturalResistance},
    {"ARes", &D::EqutResistance},
    {"ASL", nullptr, nullptr, &D::CharASL},
    {"STL", nullptr, nullptr, &D::CharSTL},
    {"Socket"},
    {"Str", &D::DirectEqutStr},
    {"Dex", &D::DirectEqutDexa},
    {"Energy", &D::DirectEqutEne},
    {"Life", &D::DirectEqutLife},
    {"MinD", &D::DirectMinDamage},
    {"MaxD", &D::DirectMaxDamage},
    {"RPD", nullptr, nullptr, &D::CharRPD},
    {"LS", &D::EqutLifeStealRate},
    {"MS", &D::EqutManaStealRate},
    {"IAS", &D::EqutSpeedBonus},
    {"BC", &D::EqutBlock},
    {"PDR", &D::EqutPDR},
    {"MDR", &D::EqutMDR},
    {"BGD", nullptr, nullptr, &D::CharBGD},
    {"BMID", nullptr, nullptr, &D::CharBMID},
    {"ATD", &D::EqutATD},
    {"IR"},
};

// Every code fits in seven bytes, so a code is compared as one integer (its bytes under its
// length): the recalculation runs after every change of gear, over up to six affixes per item.
constexpr std::size_t kLongestCode = 7;
constexpr std::uint64_t PackCode(std::string_view code) {
    std::uint64_t packed = code.size();
    for (char c : code)
        packed = (packed << 8) | static_cast<unsigned char>(c);
    return packed;
}

constexpr auto kPackedCodes = [] {
    std::array<std::uint64_t, std::size(kAffixTargets)> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i)
        packed[i] = PackCode(kAffixTargets[i].code);
    return packed;
}();

constexpr bool CodesFitAndDiffer() {
    for (std::size_t i = 0; i < std::size(kAffixTargets); ++i) {
        if (kAffixTargets[i].code.empty() || kAffixTargets[i].code.size() > kLongestCode) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (kPackedCodes[i] == kPackedCodes[j]) return false;
    }
    return true;
}
static_assert(CodesFitAndDiffer(), "affix codes must be 1 to 7 bytes long and distinct");

const AffixTarget* FindAffixTarget(std::string_view code) {
    if (code.empty() || code.size() > kLongestCode) return nullptr;
    const std::uint64_t packed = PackCode(code);
    for (std::size_t i = 0; i < kPackedCodes.size(); ++i)
        if (kPackedCodes[i] == packed) return &kAffixTargets[i];
    return nullptr;
}

void ApplyAffixes(const Equipment& item, PlayerDetail& d, float PlayerDetail::*handDamage) {
    for (const auto& entry : item.EquipmentAffixes) {
        const EquipmentAffix& affix = entry.value;
        if (!affix.AffixType) continue;
        const AffixTarget* t = FindAffixTarget(*affix.AffixType);
        if (!t) continue;
        if (t->handDamage) d.*handDamage += affix.CurrentLowerValue;
        if (t->lower) d.*t->lower += affix.CurrentLowerValue;
        if (t->upper) d.*t->upper += affix.CurrentUpperValue;
        if (t->whole)
            d.*t->whole = engine::SaturatingAdd(d.*t->whole, TruncateToInt(affix.CurrentLowerValue));
    }
}

// Armour and shields add their minimum defence and their block, then their affixes; any "PhyD" on
// them strengthens the right hand.
void ApplyArmor(const Armor& armor, PlayerDetail& d) {
    d.EqutArmorClass += static_cast<float>(armor.ArmorMinDefense);
    d.EqutBlock += armor.ArmorBlock;
    ApplyAffixes(armor, d, &D::RightWeaponEnhanceDamage);
}

const Equipment* Slot(const engine::OrderedMap<std::shared_ptr<Equipment>>& slots, std::string_view key) {
    const std::shared_ptr<Equipment>* item = slots.Find(key);
    return item ? item->get() : nullptr;
}

}  // namespace

void PlayerData::CalculateAdvancedAttributes() {
    State& s = S();
    PlayerDetail& d = s.hero.playerDetail;

    // 2. Clear everything the steps below add to. Keeping only the four bought base attributes is
    // the same as clearing the listed fields one by one: every other field is either on that list
    // or overwritten further down before anything reads it.
    {
        const float bascStr = d.BascStr, bascDex = d.BascDex, bascVit = d.BascVit, bascEne = d.BascEne;
        d = PlayerDetail{};
        d.BascStr = bascStr;
        d.BascDex = bascDex;
        d.BascVit = bascVit;
        d.BascEne = bascEne;
    }

    // 1 and 3. The passive skills, in SkillList order, each with the level row of its current level;
    // a skill whose level has no row (0, or above the rows) adds nothing.
    for (const auto& e : s.hero.SkillList) {
        const SkillData* skill = e.value.get();
        if (!skill || skill->SkillType != "2" || skill->CurrentSkillLevel < 1) continue;
        const LevelEffect* row = SkillManager::LevelRow(*skill, skill->CurrentSkillLevel);
        if (!row) continue;
        d.DircetSkillBonus += row->HitRate();
        d.SkillArmorClass += row->ArmorIncrease();
        d.SkillCriticalHitRate += row->CriticalStrikeRate();
        d.SkillResistance += row->ResistanceIncreaseRate();
        d.SkillLifeStealRate += row->LifeStealRate();
        d.SkillDamage += row->AttackIncrease();
        d.SkillCriticalHitDamage += row->CriticalDamageRate();
    }

    // 4. Left hand.
    float leftMin = 0, leftMax = 0, leftSpeed = 0;
    if (const auto* weapon = dynamic_cast<const Weapon*>(Slot(s.hero.EquippedItems, "0"))) {
        leftMin = static_cast<float>(weapon->physicalMinattack);
        leftMax = static_cast<float>(weapon->physicalMaxattack);
        leftSpeed = weapon->attackSpeed;
        ApplyAffixes(*weapon, d, &D::LeftWeaponEnhanceDamage);
    }

    // 5. Right hand; −1 marks a hand that does not strike.
    float rightMin = 0, rightMax = 0, rightSpeed = -1;
    const Equipment* right = Slot(s.hero.EquippedItems, "1");
    if (const auto* weapon = dynamic_cast<const Weapon*>(right)) {
        rightMin = static_cast<float>(weapon->physicalMinattack);
        rightMax = static_cast<float>(weapon->physicalMaxattack);
        rightSpeed = weapon->attackSpeed;
        ApplyAffixes(*weapon, d, &D::RightWeaponEnhanceDamage);
    }

    // 6. A shield counts only in the right hand.
    if (const auto* shield = dynamic_cast<const ArmorShield*>(right)) ApplyArmor(*shield, d);

    // 7. Every other armour piece, in slot order.
    for (const auto& e : s.hero.EquippedItems) {
        const auto* armor = dynamic_cast<const Armor*>(e.value.get());
        if (!armor || dynamic_cast<const ArmorShield*>(armor)) continue;
        ApplyArmor(*armor, d);
    }

    // 8. Attribute totals.
    s.hero.strength = d.BascStr + d.DirectEqutStr + d.DircetSkillStr;
    s.hero.dexterity = d.BascDex + d.DirectEqutDexa + d.DircetSkillDex;
    s.hero.vitality = d.BascVit + d.DirectEqutVit + d.DircetSkillVit;
    s.hero.energy = d.BascEne + d.DirectEqutEne + d.DircetSkillEne;

    // 9. Life and mana.
    d.BascLife = ((s.hero.vitality - 25) * 10 + 55) + static_cast<float>(2 * s.hero.level);
    d.BascMana = ((s.hero.energy - 10) * 4 + 10) + static_cast<float>(2 * s.hero.level);
    s.hero.life = d.BascLife + d.DirectEqutLife + d.DircetSkillLife;
    s.hero.mana = d.BascMana + d.DirectEqutMana + d.DircetSkillMana;

    // 10. Block and reductions.
    d.CharBlock = d.EqutBlock + d.SkillBlock;
    d.CharPDR = d.EqutPDR + d.SkillPDR;
    d.CharMDR = d.EqutMDR + d.SkillMDR;
    d.CharATD = d.EqutATD + d.SkillATD;

    // 11 to 17.
    GetPlayerAR();
    GetplayerDef();
    GetResistance();
    GetCritical();
    GetLifeSteal();
    GetPlayerSpeed(leftSpeed, rightSpeed);
    GetplayerAttack(leftMin, leftMax, rightMin, rightMax, 0);
}

void PlayerData::GetPlayerAR() {
    State& s = S();
    PlayerDetail& d = s.hero.playerDetail;
    d.HitFactor = 20;
    d.BascAR = s.hero.dexterity * 5 - 35 + d.HitFactor;
    d.AttackRating = d.BascAR + d.DircetSkillBonus + d.DirectEqutBonus;
}

void PlayerData::GetplayerDef() {
    State& s = S();
    PlayerDetail& d = s.hero.playerDetail;
    // Defence is a whole number, cut toward zero, though it is kept as a float. Going through int
    // also turns a cut -0.5 into 0, never -0 (which the save file would write as -0.0).
    d.ArmorClass = static_cast<float>(
        TruncateToInt(((s.hero.strength - 30) * 2 + 15) + d.EqutArmorClass + d.SkillArmorClass));
}

void PlayerData::GetResistance() {
    PlayerDetail& d = S().hero.playerDetail;
    d.NaturalResistance =
        d.EqutResistance + d.EqutNaturalResistance + d.SkillResistance + d.SkillNaturalResistance;
    d.FireResistance = d.EqutResistance + d.EqutFireResistance + d.SkillResistance + d.SkillFireResistance;
    d.FrostResistance = d.EqutResistance + d.EqutFrostResistance + d.SkillResistance + d.SkillFrostResistance;
    d.LightningResistance =
        d.EqutResistance + d.EqutLightningResistance + d.SkillResistance + d.SkillLightningResistance;
}

void PlayerData::GetCritical() {
    PlayerDetail& d = S().hero.playerDetail;
    d.CriticalHitRate = d.EqutCriticalHitRate + 5 + d.SkillCriticalHitRate;
    d.CriticalHitDamage = d.EqutCriticalHitDamage + 150 + d.SkillCriticalHitDamage;
}

void PlayerData::GetLifeSteal() {
    PlayerDetail& d = S().hero.playerDetail;
    // Mana steal has no final value of its own: it stays 0 whatever the equipment adds.
    d.LifeStealRate = d.EqutLifeStealRate + d.SkillLifeStealRate;
}

void PlayerData::GetPlayerSpeed(float leftweaponspeed, float rightweaponspeed) {
    PlayerDetail& d = S().hero.playerDetail;
    // An empty left hand still strikes (bare-handed, once a second); an empty right hand never does.
    d.LefthandSpeed = 1;
    d.RighthandSpeed = -1;
    if (leftweaponspeed > 0)
        d.LefthandSpeed = (1 - d.SkillSpeedBonus / 100 - d.EqutSpeedBonus / 100) * leftweaponspeed;
    if (rightweaponspeed > 0)
        d.RighthandSpeed = (1 - d.SkillSpeedBonus / 100 - d.EqutSpeedBonus / 100) * rightweaponspeed;
}

void PlayerData::GetplayerAttack(float leftphyminattack, float leftphymaxattack, float rightphyminattack,
                                 float rightphymaxattack, float skilldamage) {
    State& s = S();
    PlayerDetail& d = s.hero.playerDetail;
    const float f = skilldamage / 100 + (s.hero.strength / 100 + 1 + d.NonWeaponDamageBonusPercentage / 100);
    // The skills' attack bonus joins the weapon's damage before the percentage, not after it.
    const float skill = d.SkillDamage / 100;
    const float left = 1 + d.LeftWeaponEnhanceDamage / 100;
    const float right = 1 + d.RightWeaponEnhanceDamage / 100;
    d.LeftMinAttack = ((skill + leftphyminattack) * left + d.DirectMinDamage) * f + d.FireMindamage +
                      d.LightningMindamage + d.FrostMindamage + d.NaturalMindamage;
    d.LeftMaxAttack = ((skill + leftphymaxattack) * left + d.DirectMaxDamage) * f + d.FireMaxdamage +
                      d.LightningMaxdamage + d.FrostMaxdamage + d.NaturalMaxdamage;
    d.RightMinAttack = ((skill + rightphyminattack) * right + d.DirectMinDamage) * f + d.FireMindamage +
                       d.LightningMindamage + d.FrostMindamage + d.NaturalMindamage;
    d.RightMaxAttack = ((skill + rightphymaxattack) * right + d.DirectMaxDamage) * f + d.FireMaxdamage +
                       d.LightningMaxdamage + d.FrostMaxdamage + d.NaturalMaxdamage;
}

}  // namespace GlobalClass
