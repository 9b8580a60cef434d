// The hero's derived fighting numbers: a new hero's values, the hands and the shield, strike
// intervals, where every affix code goes, passive skills through their level rows, the order of the
// attack arithmetic, the cut of defence, and that a recalculation can be run any number of times.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Json.h"
#include "Save/PlayerJson.h"

namespace {

using GlobalClass::PlayerData;
using herotest::Affix;
using herotest::Blade;
using herotest::Gear;
using herotest::HeroWorld;
using herotest::Shield;
using platform::Json;

// The base class sets up first, and only then is a hero created for the test. Tests change that
// hero's gear and skills and then ask for a recalculation.
class PlayerAttributesTest : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        NewHero(1);
    }

    // Puts an item into a slot, replacing what was there. Nothing is recalculated, so a test must
    // call CalculateAdvancedAttributes before it reads a number. Slot "0" is the left hand and "1"
    // the right; "2" to "8" hold the rest.
    static void Wear(const std::string& slot, std::shared_ptr<Equipment> item) {
        PlayerData::EquippedItems().Set(slot, std::move(item));
    }

    // The details as JSON, which lets a test compare all fields in one step or look one up by its
    // name.
    static Json Detail() { return GlobalClass::PlayerDetailToJson(PlayerData::PlayerDetails()); }
    // Converts whole-number fields such as CharASL to float as well, so one helper serves both
    // kinds.
    static float Field(const std::string& name) { return Detail().at(name).get<float>(); }

    // A passive skill of the hero's own with a single level row at level 1.
    static void AddPassive(const std::string& key, float hitRate, float armor, float critical,
                           float resistance, float lifeSteal, float attack, float criticalDamage) {
        auto skill = std::make_shared<SkillData>(90, 1);
        // Type "2" marks a passive skill; only those add their level row to the hero's numbers.
        skill->SkillType = "2";
        skill->MaximumLevelSkills = 14;
        // The row takes its values in a different order from this helper's parameters: armour and
        // critical rate, then resistance, hit rate, life steal, attack and critical damage. Its
        // leading 90 and 1 match the skill's own numbers.
        skill->LevelEffects.Add(
            "19001", LevelEffect(90, 1, 1, "测试", 0, 0, 0, "1", 0, 0, armor, critical, 0, resistance,
                                 hitRate, lifeSteal, attack, criticalDamage, 0));
        PlayerData::SkillList().Add(key, skill);
    }
};

TEST_F(PlayerAttributesTest, NewHeroNumbers) {
    const auto& d = PlayerData::PlayerDetails();
    EXPECT_EQ(PlayerData::Strength(), 30);
    EXPECT_EQ(PlayerData::Dexterity(), 20);
    EXPECT_EQ(PlayerData::Vitality(), 25);
    EXPECT_EQ(PlayerData::Energy(), 10);
    EXPECT_EQ(d.BascLife, 57);
    EXPECT_EQ(PlayerData::Life(), 57);
    EXPECT_EQ(d.BascMana, 12);
    EXPECT_EQ(PlayerData::Mana(), 12);
    EXPECT_EQ(d.BascAR, 85);
    EXPECT_EQ(d.AttackRating, 85);
    EXPECT_EQ(d.HitFactor, 20);
    EXPECT_EQ(d.ArmorClass, 15);
    EXPECT_EQ(d.CriticalHitRate, 5);
    EXPECT_EQ(d.CriticalHitDamage, 150);
    EXPECT_EQ(d.LefthandSpeed, 1.5f);
    // -1 means that this hand does not strike. It is a marker and not an interval, so it must not
    // be used in time arithmetic.
    EXPECT_EQ(d.RighthandSpeed, -1);
    // 2.6 and 9.1 are 2 and 7 times 1.3. The factor 1.3 has no exact binary form, so these are
    // compared with a tolerance, while the 1.5 above is exact.
    EXPECT_FLOAT_EQ(d.LeftMinAttack, 2.6f);
    EXPECT_FLOAT_EQ(d.LeftMaxAttack, 9.1f);
    EXPECT_EQ(d.RightMinAttack, 0);
    EXPECT_EQ(d.RightMaxAttack, 0);
    EXPECT_EQ(d.CharBlock, 0);
    EXPECT_EQ(d.LifeStealRate, 0);
}

TEST_F(PlayerAttributesTest, RecalculatingTwiceGivesTheSameNumbersWithAffixedGear) {
    auto sword = Blade(1, "剑", 1.4f, 5, 11);
    sword->EquipmentAffixes.Add("0", Affix("PhyD", 30));
    sword->EquipmentAffixes.Add("1", Affix("FirD", 3, 9));
    Wear("0", sword);
    auto shield = Shield(2, 12, 20);
    // The same code on both hands shows where it goes: the sword's 30 must reach the left hand's
    // bonus and the shield's 15 the right hand's.
    shield->EquipmentAffixes.Add("0", Affix("PhyD", 15));
    shield->EquipmentAffixes.Add("1", Affix("ColD", 2, 6));
    Wear("1", shield);
    auto helmet = Gear<Helmet>(3, "盔");
    helmet->ArmorMinDefense = 7;
    helmet->EquipmentAffixes.Add("0", Affix("LigD", 1, 13));
    helmet->EquipmentAffixes.Add("1", Affix("ASL", 1.5f));
    Wear("2", helmet);
    AddPassive("90", 10, 4, 2, 3, 1, 20, 25);

    PlayerData::CalculateAdvancedAttributes();
    // A full snapshot after the first run. If any contribution were added to the old total instead
    // of being rebuilt, the second run would differ, for example with 60 in place of the sword's
    // 30.
    const Json first = Detail();
    // Strength and life are read from PlayerData directly and so are compared on their own beside
    // the snapshot.
    const float strength = PlayerData::Strength(), life = PlayerData::Life();
    PlayerData::CalculateAdvancedAttributes();
    EXPECT_EQ(Detail(), first);
    EXPECT_EQ(PlayerData::Strength(), strength);
    EXPECT_EQ(PlayerData::Life(), life);
    EXPECT_EQ(first.at("RightWeaponEnhanceDamage").get<float>(), 15);
    EXPECT_EQ(first.at("LeftWeaponEnhanceDamage").get<float>(), 30);
    EXPECT_EQ(first.at("FireMaxdamage").get<float>(), 9);
    EXPECT_EQ(first.at("FrostMaxdamage").get<float>(), 6);
    EXPECT_EQ(first.at("LightningMaxdamage").get<float>(), 13);
    // The affix of 1.5 lands in a whole-number field and loses its fraction.
    EXPECT_EQ(first.at("CharASL").get<int>(), 1);
    EXPECT_EQ(first.at("SkillDamage").get<float>(), 20);

    // Taking the gear off brings every contribution back to nothing.
    Wear("0", std::make_shared<Equipment>());
    Wear("1", std::make_shared<Equipment>());
    Wear("2", std::make_shared<Equipment>());
    // The skill has to go as well, otherwise its attack of 20 would remain in SkillDamage.
    PlayerData::SkillList().Remove("90");
    PlayerData::CalculateAdvancedAttributes();
    EXPECT_EQ(Field("RightWeaponEnhanceDamage"), 0);
    EXPECT_EQ(Field("FireMaxdamage"), 0);
    EXPECT_EQ(Field("EqutArmorClass"), 0);
    EXPECT_EQ(Field("CharASL"), 0);
    EXPECT_EQ(Field("SkillDamage"), 0);
    // Not the new hero's 1.5: that came from the starting weapon, and the left hand is now empty.
    EXPECT_EQ(Field("LefthandSpeed"), 1);
}

TEST_F(PlayerAttributesTest, AShieldCountsInTheRightHandOnly) {
    Wear("1", Shield(2, 12, 20));
    PlayerData::CalculateAdvancedAttributes();
    EXPECT_EQ(Field("EqutArmorClass"), 12);
    EXPECT_EQ(Field("EqutBlock"), 20);
    EXPECT_EQ(Field("CharBlock"), 20);
    EXPECT_EQ(Field("ArmorClass"), 15 + 12);
    EXPECT_EQ(Field("RighthandSpeed"), -1);  // a shield does not strike

    // The right hand is emptied before the shield moves over, so any defence or block found below
    // could come only from the left hand.
    Wear("1", std::make_shared<Equipment>());
    Wear("0", Shield(2, 12, 20));
    PlayerData::CalculateAdvancedAttributes();
    EXPECT_EQ(Field("EqutArmorClass"), 0);
    EXPECT_EQ(Field("EqutBlock"), 0);
    EXPECT_EQ(Field("ArmorClass"), 15);
    EXPECT_EQ(Field("LefthandSpeed"), 1);  // an empty-handed strike once a second
    EXPECT_EQ(Field("LeftMinAttack"), 0);
}

TEST_F(PlayerAttributesTest, ArmourInEverySlotAddsDefenceBlockAndRightHandDamage) {
    // Seven slots, all filled with rings: what counts is that an item is worn there, not whether
    // its type fits the slot.
    const char* slots[] = {"2", "3", "4", "5", "6", "7", "8"};
    int id = 10;
    for (const char* slot : slots) {
        auto ring = Gear<Ring>(id++, "戒");
        ring->ArmorMinDefense = 2;
        ring->ArmorBlock = 1.5f;
        ring->EquipmentAffixes.Add("0", Affix("PhyD", 4));
        Wear(slot, ring);
    }
    PlayerData::CalculateAdvancedAttributes();
    // Seven items add up to 7 * 2 = 14 defence, 7 * 1.5 = 10.5 block and 7 * 4 = 28 damage bonus.
    EXPECT_EQ(Field("EqutArmorClass"), 14);
    EXPECT_EQ(Field("EqutBlock"), 10.5f);
    EXPECT_EQ(Field("RightWeaponEnhanceDamage"), 28);
    // PhyD on armour goes to the right hand's bonus only, so the left hand gets nothing from these
    // seven rings.
    EXPECT_EQ(Field("LeftWeaponEnhanceDamage"), 0);
}

TEST_F(PlayerAttributesTest, AWeaponInTheRightHandStrikesWithItsOwnNumbers) {
    auto offHand = Blade(5, "副剑", 2.0f, 4, 6);
    offHand->EquipmentAffixes.Add("0", Affix("PhyD", 50));
    Wear("1", offHand);
    PlayerData::CalculateAdvancedAttributes();
    EXPECT_EQ(Field("RighthandSpeed"), 2.0f);
    EXPECT_EQ(Field("RightWeaponEnhanceDamage"), 50);
    // The factor 1.5 is the weapon's own PhyD of 50 as 1 + 50 / 100, and 1.3 is the one a new
    // hero's left sword shows too. The results are 7.8 and 11.7.
    EXPECT_FLOAT_EQ(Field("RightMinAttack"), 4 * 1.5f * 1.3f);
    EXPECT_FLOAT_EQ(Field("RightMaxAttack"), 6 * 1.5f * 1.3f);
    EXPECT_FLOAT_EQ(Field("LeftMinAttack"), 2.6f);  // the left sword is untouched by the right's PhyD
}

TEST_F(PlayerAttributesTest, StrikeIntervalShrinksWithAttackSpeedBonus) {
    auto sword = Blade(1, "剑", 1.5f, 2, 7);
    sword->EquipmentAffixes.Add("0", Affix("IAS", 12));
    Wear("0", sword);
    auto gloves = Gear<Gloves>(2, "手套");
    gloves->EquipmentAffixes.Add("0", Affix("IAS", 8));
    Wear("6", gloves);
    PlayerData::CalculateAdvancedAttributes();
    EXPECT_EQ(Field("EqutSpeedBonus"), 20);
    // The bonuses of sword and gloves are added first, 12 + 8 = 20, and then cut the interval by
    // that percentage: 1.5 * (1 - 0.2) = 1.2. Dividing by 1.2 would give 1.25 instead.
    EXPECT_EQ(Field("LefthandSpeed"), 1.2f);
    // The marker of an empty hand is left alone by the speed bonus.
    EXPECT_EQ(Field("RighthandSpeed"), -1);
}

TEST_F(PlayerAttributesTest, EveryAffixCodeAddsToItsOneField) {
    struct Case {
        const char* code;
        std::vector<std::pair<const char*, float>> changes;  // contribution fields and their new value
    };
    // An empty list of changes means that the code must leave all compared fields alone; that
    // holds for known codes without a contribution as well as for unknown ones. The item sits in
    // an armour slot, so PhyD shows up on the right hand.
    const Case cases[] = {
        {"PhyD", {{"RightWeaponEnhanceDamage", 3.75f}}},
        {"AR", {{"DirectEqutBonus", 3.75f}}},
        {"ColD", {{"FrostMindamage", 3.75f}, {"FrostMaxdamage", 8.5f}}},
        {"FirD", {{"FireMindamage", 3.75f}, {"FireMaxdamage", 8.5f}}},
        {"LigD", {{"LightningMindamage", 3.75f}, {"LightningMaxdamage", 8.5f}}},
        {"ToxD", {{"NaturalMindamage", 3.75f}, {"NaturalMaxdamage", 8.5f}}},
        {"DefB", {{"EqutArmorClass", 3.75f}}},
        {"Mana", {{"DirectEqutMana", 3.75f}}},
        {"FRes", {{"EqutFireResistance", 3.75f}, {"FireResistance", 3.75f}}},
        {"CRes", {{"EqutFrostResistance", 3.75f}, {"FrostResistance", 3.75f}}},
        {"LRes", {{"EqutLightningResistance", 3.75f}, {"LightningResistance", 3.75f}}},
        {"TRes", {{"EqutNaturalResistance", 3.75f}, {"NaturalResistance", 3.75f}}},
        {"ARes",
         {{"EqutResistance", 3.75f},
          {"NaturalResistance", 3.75f},
          {"FireResistance", 3.75f},
          {"FrostResistance", 3.75f},
          {"LightningResistance", 3.75f}}},
        {"ASL", {{"CharASL", 3}}},
        {"STL", {{"CharSTL", 3}}},
        {"Socket", {}},
        {"Str", {{"DirectEqutStr", 3.75f}}},
        {"Dex", {{"DirectEqutDexa", 3.75f}}},
        {"Energy", {{"DirectEqutEne", 3.75f}}},
        {"Life", {{"DirectEqutLife", 3.75f}}},
        {"MinD", {{"DirectMinDamage", 3.75f}}},
        {"MaxD", {{"DirectMaxDamage", 3.75f}}},
        {"RPD", {{"CharRPD", 3}}},
        {"LS", {{"EqutLifeStealRate", 3.75f}, {"LifeStealRate", 3.75f}}},
        {"MS", {{"EqutManaStealRate", 3.75f}}},  // nothing derives ManaStealRate
        {"IAS", {{"EqutSpeedBonus", 3.75f}}},
        {"BC", {{"EqutBlock", 3.75f}, {"CharBlock", 3.75f}}},
        {"PDR", {{"EqutPDR", 3.75f}, {"CharPDR", 3.75f}}},
        {"MDR", {{"EqutMDR", 3.75f}, {"CharMDR", 3.75f}}},
        {"BGD", {{"CharBGD", 3}}},
        {"BMID", {{"CharBMID", 3}}},
        {"ATD", {{"EqutATD", 3.75f}, {"CharATD", 3.75f}}},
        {"IR", {}},
        {"Nope", {}},
        {"phyd", {}},  // codes are compared exactly
        {"EnergyXX", {}},
    };
    // Fields that follow from others (attribute totals feed life, defence, attack …) are left out;
    // every other field must stay as it was.
    const std::vector<std::string> derived = {
        "BascMana",       "BascLife",     "LeftMinAttack", "LeftMaxAttack", "RightMinAttack",
        "RightMaxAttack", "AttackRating", "BascAR",        "ArmorClass",    "LefthandSpeed"};
    PlayerData::CalculateAdvancedAttributes();
    // Taken from the new hero with his starting gear, so each case measures only what the amulet
    // adds.
    const Json baseline = Detail();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        auto amulet = Gear<Jewelry>(4, "项链");
        // 3.75 and 8.5 are exact in binary, so plain equality works. The two values differ, which
        // shows whether a field takes the lower or the upper one; only the four elemental damage
        // codes use the upper.
        amulet->EquipmentAffixes.Add("0", Affix(c.code, 3.75f, 8.5f));
        // Each case replaces the amulet of the one before in the same slot, so the codes do not
        // add up.
        Wear("7", amulet);
        PlayerData::CalculateAdvancedAttributes();
        Json expected = baseline;
        for (const auto& [field, value] : c.changes) {
            // The baseline decides the type: a whole-number field expects 3.75 cut to 3, and
            // others keep the fraction.
            if (expected.at(field).is_number_integer()) {
                expected[field] = static_cast<int>(value);
            } else {
                expected[field] = value;
            }
        }
        Json actual = Detail();
        for (const std::string& field : derived) {
            actual.erase(field);
            expected.erase(field);
        }
        // The whole objects are compared, so a code that also leaks into some other field fails
        // even though the case does not name that field.
        EXPECT_EQ(actual, expected);
    }
}

TEST_F(PlayerAttributesTest, IntegerAffixesAreCutTowardZero) {
    struct Case {
        float lower;
        int expected;
    };
    // -1.9 is the telling case: cutting toward zero gives -1, where rounding down would give -2.
    for (const Case& c : {Case{1.9f, 1}, Case{0.99f, 0}, Case{-1.9f, -1}, Case{2.0f, 2}}) {
        SCOPED_TRACE(c.lower);
        auto ring = Gear<Ring>(6, "戒");
        ring->EquipmentAffixes.Add("0", Affix("ASL", c.lower));
        Wear("8", ring);
        PlayerData::CalculateAdvancedAttributes();
        EXPECT_EQ(PlayerData::PlayerDetails().CharASL, c.expected);
    }
}

TEST_F(PlayerAttributesTest, DefenceIsCutTowardZeroAndNeverNegativeZero) {
    struct Case {
        const char* name;
        float strength;  // a "Str" affix on top of the base 30
        float expected;
    };
    const Case cases[] = {
        {"a fraction above", 0.75f, 16},       // (30.75 - 30) * 2 + 15 = 16.5
        {"a fraction below zero", -7.75f, 0},  // -0.5 is cut to 0, not -0
        {"well below zero", -10.25f, -5},      // -5.5 is cut to -5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new belt in the same slot for each case, so each strength bonus starts again from the
        // base of 30.
        auto belt = Gear<Belt>(7, "腰带");
        belt->EquipmentAffixes.Add("0", Affix("Str", c.strength));
        Wear("4", belt);
        PlayerData::CalculateAdvancedAttributes();
        const float armor = PlayerData::PlayerDetails().ArmorClass;
        EXPECT_EQ(armor, c.expected);
        // Needed beside the comparison above, because -0 equals 0 there. Only the sign bit tells
        // them apart, and a negative zero would be written out differently.
        EXPECT_FALSE(std::signbit(armor) && armor == 0);
    }
    // Still the belt of the last case. The number keeps its decimal point in the text, as the
    // field is a float even though its fraction has been cut.
    EXPECT_EQ(Detail().at("ArmorClass").dump(), "-5.0");
}

TEST_F(PlayerAttributesTest, SkillAttackJoinsTheWeaponBeforeItsPercentage) {
    auto sword = Blade(1, "剑", 1.0f, 10, 20);
    sword->EquipmentAffixes.Add("0", Affix("PhyD", 100));
    sword->EquipmentAffixes.Add("1", Affix("MinD", 3));
    sword->EquipmentAffixes.Add("2", Affix("MaxD", 5));
    sword->EquipmentAffixes.Add("3", Affix("FirD", 4, 6));
    Wear("0", sword);
    // The attack of 50 is a percentage and enters the sum as 0.5.
    AddPassive("90", 0, 0, 0, 0, 0, 50, 0);
    PlayerData::CalculateAdvancedAttributes();
    // ((0.5 + 10) * 2 + 3) * 1.3 + 4, and the empty right hand still gets the flat and fire parts.
    EXPECT_FLOAT_EQ(Field("LeftMinAttack"), 35.2f);
    // 20.5 * 2 + 5 = 46, times 1.3 is 59.8, and the fire damage of 6 makes 65.8. The fire part
    // comes last, so neither the weapon's percentage nor the 1.3 raises it.
    EXPECT_FLOAT_EQ(Field("LeftMaxAttack"), ((0.5f + 20) * 2 + 5) * 1.3f + 6);
    // The sword's PhyD of 100 stays with the left hand, so nothing is doubled here: 3.5 * 1.3 + 4
    // = 8.55.
    EXPECT_FLOAT_EQ(Field("RightMinAttack"), (0.5f + 3) * 1.3f + 4);
    EXPECT_FLOAT_EQ(Field("RightMaxAttack"), (0.5f + 5) * 1.3f + 6);
}

TEST_F(PlayerAttributesTest, PassiveSkillsAddTheirLevelRowOnlyWhenOneExists) {
    // Skill 3 of the catalog is passive. Its row for level 2 is what it adds.
    SkillData& guard = *PlayerData::SkillList().At("3");
    ASSERT_EQ(guard.SkillType, "2");
    guard.CurrentSkillLevel = 2;
    const LevelEffect* row = SkillManager::LevelRow(guard, 2);
    // The row is dereferenced below, so a catalog without a level 2 row must stop the test here.
    ASSERT_NE(row, nullptr);
    // An active skill adds nothing, whatever its level.
    PlayerData::SkillList().At("1")->CurrentSkillLevel = 5;
    PlayerData::CalculateAdvancedAttributes();
    // The expected values are read from the catalog's row, so the test still holds if the catalog
    // is rebalanced. Equality also rules out any share from the active skill raised to level 5.
    EXPECT_EQ(Field("SkillArmorClass"), row->ArmorIncrease());
    EXPECT_EQ(Field("DircetSkillBonus"), row->HitRate());
    EXPECT_EQ(Field("SkillResistance"), row->ResistanceIncreaseRate());
    EXPECT_EQ(Field("SkillCriticalHitRate"), row->CriticalStrikeRate());
    EXPECT_EQ(Field("SkillCriticalHitDamage"), row->CriticalDamageRate());
    EXPECT_EQ(Field("SkillLifeStealRate"), row->LifeStealRate());
    EXPECT_EQ(Field("SkillDamage"), row->AttackIncrease());
    // 15 is a new hero's own defence; the sum is cut in the same way as the hero's number.
    EXPECT_EQ(Field("ArmorClass"), std::trunc(15 + row->ArmorIncrease()));

    // Above the last row (a hand-edited file) the skill adds nothing, and nothing fails.
    guard.CurrentSkillLevel = 15;
    // The earlier run left the level 2 values in these fields, so the zeros below also show that
    // old contributions are cleared when no row is found.
    PlayerData::CalculateAdvancedAttributes();
    EXPECT_EQ(Field("SkillArmorClass"), 0);
    EXPECT_EQ(Field("SkillResistance"), 0);
}

TEST_F(PlayerAttributesTest, MissingOrNullSlotsCountAsEmptyHands) {
    // Two different ways to have nothing: the left slot's key is gone altogether, while the right
    // slot's key exists and holds a null pointer. The calculation has to cope with both.
    PlayerData::EquippedItems().Remove("0");
    PlayerData::EquippedItems().Set("1", nullptr);
    PlayerData::CalculateAdvancedAttributes();
    // An empty left hand still strikes once a second with no damage, while an empty right hand
    // does not strike at all.
    EXPECT_EQ(Field("LefthandSpeed"), 1);
    EXPECT_EQ(Field("RighthandSpeed"), -1);
    EXPECT_EQ(Field("LeftMinAttack"), 0);
}

}  // namespace
