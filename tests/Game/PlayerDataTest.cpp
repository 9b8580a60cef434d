// The hero record: the empty hero of the static set-up, a new hero's values, the experience curve and
// its one-level-per-call rule, attribute points, the area unlock, the hero id and the daily tries.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Game/GlobalData.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"

namespace {

using GlobalClass::PlayerData;
using herotest::HeroWorld;

// Drives the static PlayerData record through new heroes, experience, points, areas, coins and
// daily tries, then reads the results back. NewHero makes the hero in a numbered save slot, and
// RaiseTo lifts it by feeding GainExperience the exact amount missing. The state is static, so a
// test that needs a second fresh hero deletes the data folder and calls Relaunch before NewHero.
// The reference from PlayerDetails is live: numbers read through it follow later calls.
class PlayerStateTest : public HeroWorld {};

// The experience table as the game prints it: entry k is the total experience at which a hero of
// level k + 1 reaches level k + 2.
const std::vector<int> kExperienceTable = {
    200,     800,     2000,    3700,    5900,    8700,    12000,   15800,   20300,   29400,
    38700,   49100,   60600,   73200,   87400,   102400,  118900,  136200,  155100,  187300,
    216000,  246500,  278900,  313000,  358000,  397300,  438600,  482900,  528100,  697400,
    764500,  835600,  907900,  984400,  1062000, 1143900, 1228500, 1315900, 1406000, 1581700,
    1696800, 1815200, 1937200, 2062500, 2191200, 2326000, 2459100, 2595300, 2734700, 3127000,
};

// Raises the hero to `level` through experience, one threshold at a time.
void RaiseTo(int level) {
    // Each pass grants exactly the missing experience, so it gains one level: at level 1 with 0
    // points it gives 200, at level 2 it gives 800 - 200 = 600. The target must not exceed 49,
    // because the level stops there and the loop would never end.
    while (PlayerData::Level() < level)
        PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
}

// No NewHero call here: these are the values before any hero has been made or loaded.
TEST_F(PlayerStateTest, StaticSetUpGivesAnEmptyHeroWithItsTablesAndDerivedNumbers) {
    EXPECT_EQ(PlayerData::Level(), 0);
    // Fifty entries, although only the first 49 ever serve as a threshold: the hero stops at level
    // 49, whose requirement is entry 48.
    EXPECT_EQ(PlayerData::levelUpExpRequirements().size(), 50u);
    EXPECT_EQ(PlayerData::levelUpExpRequirements(), kExperienceTable);
    std::vector<std::string> slots;
    for (const auto& e : PlayerData::SlotList()) {
        // The map key and the record's own id must agree, since slots are looked up by key
        // elsewhere.
        EXPECT_EQ(e.key, e.value.SoltId);
        slots.push_back(e.key + ":" + e.value.SoltName);
    }
    EXPECT_EQ(slots, (std::vector<std::string>{"0:左手", "1:右手", "2:头部", "3:身体", "4:腰带", "5:脚部",
                                               "6:手套", "7:饰品", "8:戒指"}));
    EXPECT_TRUE(PlayerData::EquippedItems().Empty());
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
    EXPECT_TRUE(PlayerData::Warehouses().Empty());
    EXPECT_TRUE(PlayerData::SkillList().Empty());
    EXPECT_TRUE(PlayerData::SlotName().empty());
    // The set-up's recalculation ran on the empty state: constants and empty hands are in place.
    const auto& d = PlayerData::PlayerDetails();
    EXPECT_EQ(d.HitFactor, 20);
    EXPECT_EQ(d.CriticalHitRate, 5);
    EXPECT_EQ(d.CriticalHitDamage, 150);
    EXPECT_EQ(d.LefthandSpeed, 1);
    EXPECT_EQ(d.RighthandSpeed, -1);
    EXPECT_EQ(d.BascLife, -195);  // (0 - 25) * 10 + 55 at level 0
    EXPECT_EQ(d.ArmorClass, -45);
}

TEST_F(PlayerStateTest, NewHeroInSlotThreeHasTheStartingValues) {
    NewHero(3);
    EXPECT_EQ(PlayerData::SaveIndex(), 3);
    EXPECT_EQ(PlayerData::Level(), 1);
    EXPECT_EQ(PlayerData::CurrentExp(), 0);
    EXPECT_EQ(PlayerData::RequiredExp(), 200);
    EXPECT_EQ(PlayerData::Force(), 300);
    EXPECT_EQ(PlayerData::Coins(), 0);
    EXPECT_EQ(PlayerData::Diamonds(), 0);
    EXPECT_EQ(PlayerData::CurrentArea(), 1);
    EXPECT_EQ(PlayerData::AllowArea(), 1);
    EXPECT_EQ(PlayerData::RemainingAttributePoints(), 0);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 0);
    EXPECT_EQ(PlayerData::PlayerOtherInfo().TrialTowerTimes, 3);
    EXPECT_EQ(PlayerData::PlayerOtherInfo().LastdateTime, platform::Clock::FromLocal(2026, 1, 15));
    EXPECT_FALSE(PlayerData::PlayerOtherInfo().GameVersion.has_value());
    EXPECT_EQ(PlayerData::PlayerName(), "玩家");
    EXPECT_EQ(PlayerData::CharacterClass(), "0");
    // The slot number sits in the upper 16 bits, so slot 3 gives ids from 196608 (3 * 65536) to
    // 262143.
    EXPECT_EQ(static_cast<unsigned>(PlayerData::PlayerId()) >> 16, 3u);
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
    EXPECT_TRUE(PlayerData::Warehouses().Empty());
    EXPECT_TRUE(PlayerData::UsableSkills().Empty());
    EXPECT_TRUE(PlayerData::petDataList().empty());

    const auto& slots = PlayerData::EquippedItems();
    // Asserted rather than expected, because the lookups by key that follow rely on all nine slots
    // being there.
    ASSERT_EQ(slots.Keys(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    // The slot holds its item through a base pointer. The cast proves that a real Sword was made,
    // and gives access to the weapon fields checked below.
    const auto* sword = dynamic_cast<const Sword*>(slots.At("0").get());
    ASSERT_NE(sword, nullptr);
    EXPECT_EQ(sword->itemName, "短剑");
    EXPECT_FALSE(sword->itemId.IsEmpty());
    EXPECT_EQ(sword->itemType, 1);
    EXPECT_EQ(sword->itemLevel, 1);
    EXPECT_EQ(sword->WeaponType, 110);
    EXPECT_TRUE(sword->isOneHanded);
    EXPECT_EQ(sword->attackSpeed, 1.5f);
    EXPECT_EQ(sword->physicalMinattack, 2);
    EXPECT_EQ(sword->physicalMaxattack, 7);
    EXPECT_EQ(sword->itemDurability, 30.0f);
    EXPECT_EQ(sword->itemCurrentDurability, 30.0f);
    EXPECT_EQ(sword->equipmentGrade, 0);
    EXPECT_TRUE(sword->EquipmentAffixes.Empty());
    // An unfilled slot is not null: it holds a plain Equipment with no name, an empty id and level
    // 0. Code that asks whether something is worn has to look at the record, not at the pointer.
    for (int slot = 1; slot <= 8; ++slot) {
        SCOPED_TRACE(slot);
        const Equipment& empty = *slots.At(std::to_string(slot));
        EXPECT_EQ(empty.ClassName(), "Equipment");
        EXPECT_FALSE(empty.itemName.has_value());
        EXPECT_TRUE(empty.itemId.IsEmpty());
        EXPECT_EQ(empty.itemLevel, 0);
    }

    // Every catalog skill at level 0, in catalog order, as the hero's own records.
    ASSERT_EQ(PlayerData::SkillList().Size(), SkillManager::Skills().Size());
    for (const auto& e : PlayerData::SkillList()) {
        EXPECT_EQ(e.value->CurrentSkillLevel, 0);
        // The pointers must differ. If the hero shared the catalog's record, raising a skill would
        // change the catalog, and with it the skills of the next hero made.
        EXPECT_NE(e.value.get(), SkillManager::Skills().At(e.key).get());
        EXPECT_EQ(e.value->LevelEffects.Size(), 14u);
    }

    // The order shows the path taken: the load finds no file, makes the hero, and still ends with
    // the message of a successful read.
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{"Player data file does not exist. Creating new player data...",
                                        "存档读取成功！"}));
    EXPECT_TRUE(platform::FileExists(SlotFile(3)));
}

TEST_F(PlayerStateTest, HeroIdKeepsTheSlotAboveSixteenRandomBitsThatFollowTheSeed) {
    NewHero(3);
    // Both values are copied out now, because Relaunch and the next NewHero replace the static
    // state they come from.
    const int first = PlayerData::PlayerId();
    const platform::Guid firstSword = PlayerData::EquippedItems().At("0")->itemId;

    // The same seed in a fresh world and folder makes the same hero id.
    std::filesystem::remove_all(folder_.Path() + "/data");
    Relaunch();
    // Seeded after Relaunch and directly before NewHero, so that no other random draw comes
    // between the seed and the hero's id and sword id.
    engine::Random::Seed(7);
    NewHero(3);
    EXPECT_EQ(PlayerData::PlayerId(), first);
    EXPECT_EQ(PlayerData::EquippedItems().At("0")->itemId, firstSword);

    std::filesystem::remove_all(folder_.Path() + "/data");
    Relaunch();
    engine::Random::Seed(8);
    NewHero(65535);
    // Slot 65535 fills the upper half and makes the signed id negative. Shifted as a signed number
    // it would give -1; the cast to unsigned gives 65535.
    EXPECT_EQ(static_cast<unsigned>(PlayerData::PlayerId()) >> 16, 65535u);
    // The slots differ, so the whole ids would differ in any case. The mask leaves the lower 16
    // bits, the part that the seed decides.
    EXPECT_NE(PlayerData::PlayerId() & 0xFFFF, first & 0xFFFF);
}

TEST_F(PlayerStateTest, ExperienceRaisesAtMostOneLevelPerCall) {
    NewHero(1);
    // 800 meets both the first threshold (200) and the second (800), yet the call raises the hero
    // from 1 to 2 only.
    PlayerData::GainExperience(800);
    EXPECT_EQ(PlayerData::Level(), 2);
    EXPECT_EQ(PlayerData::RequiredExp(), 800);
    EXPECT_EQ(PlayerData::CurrentExp(), 800);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 2);
    EXPECT_EQ(PlayerData::RemainingAttributePoints(), 0);  // levelling grants no attribute points
    // The level-up recalculated the derived numbers: two more life and mana per level.
    EXPECT_EQ(PlayerData::Life(), 59);
    // With energy at its base of 10, mana is (10 - 10) * 4 + 10 + 2 * 2 = 14; life is likewise 55
    // + 2 * 2 = 59.
    EXPECT_EQ(PlayerData::Mana(), 14);

    // A gain of 0 still runs the level check, so the surplus is used now: 800 reaches the level 2
    // threshold of 800. The next such call changes nothing, as 800 is short of 2000.
    PlayerData::GainExperience(0);
    EXPECT_EQ(PlayerData::Level(), 3);
    EXPECT_EQ(PlayerData::RequiredExp(), 2000);
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 4);

    PlayerData::GainExperience(0);
    EXPECT_EQ(PlayerData::Level(), 3);
}

TEST_F(PlayerStateTest, EveryLevelIsReachedExactlyAtItsTableEntry) {
    // One experience point short of each threshold keeps the level; the point itself raises it.
    NewHero(1);
    // Stops after level 48 so that each pass can expect a level-up; reaching the threshold at 49
    // raises nothing.
    for (int level = 1; level < 49; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const int threshold = kExperienceTable[static_cast<std::size_t>(level - 1)];
        ASSERT_EQ(PlayerData::Level(), level);
        ASSERT_EQ(PlayerData::RequiredExp(), threshold);
        // Brings the total to one below the threshold. At level 2 the hero holds 200, so the gain
        // is 800 - 1 - 200 = 599 and the total 799.
        PlayerData::GainExperience(threshold - 1 - PlayerData::CurrentExp());
        EXPECT_EQ(PlayerData::Level(), level);
        PlayerData::GainExperience(1);
        EXPECT_EQ(PlayerData::Level(), level + 1);
        EXPECT_EQ(PlayerData::CurrentExp(), threshold) << "experience is never reduced on a level-up";
    }
    EXPECT_EQ(PlayerData::RequiredExp(), kExperienceTable[48]);
}

TEST_F(PlayerStateTest, TheLastLevelIsFortyNine) {
    NewHero(1);
    RaiseTo(48);
    EXPECT_EQ(PlayerData::RequiredExp(), 2595300);
    PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
    EXPECT_EQ(PlayerData::Level(), 49);
    EXPECT_EQ(PlayerData::RequiredExp(), 2734700);
    // Goes one point past the last threshold. The level stays at 49 and the requirement turns to
    // -1, which marks that there is no further level.
    PlayerData::GainExperience(2734700 - PlayerData::CurrentExp() + 1);
    EXPECT_EQ(PlayerData::Level(), 49);
    EXPECT_EQ(PlayerData::RequiredExp(), -1);
    // 48 level-ups from 1 to 49 at two points each. Passing the last threshold added none.
    EXPECT_EQ(PlayerData::RemainingSkillPoints(), 96);
    // Every total here is above -1, so the requirement must not be compared as an ordinary
    // threshold once it is -1: otherwise each further gain would count as a level-up.
    PlayerData::GainExperience(5);
    EXPECT_EQ(PlayerData::Level(), 49);
    EXPECT_EQ(PlayerData::RequiredExp(), -1);
}

TEST_F(PlayerStateTest, ResetHandsBackEveryPointAndTheBaseAttributes) {
    NewHero(1);
    RaiseTo(10);
    EXPECT_EQ(PlayerData::RemainingAttributePoints(), 0);
    PlayerData::RefreshProperty();
    // Five points for each level above the first: (10 - 1) * 5 = 45. Levelling itself gave none,
    // so the reset is where they come from.
    EXPECT_EQ(PlayerData::RemainingAttributePoints(), 45);

    PlayerData::SetStrength();
    PlayerData::SetStrength();
    PlayerData::SetDexterity();
    PlayerData::SetVitality();
    PlayerData::SetEnergy();
    // Five calls, one point each, across all four attributes.
    EXPECT_EQ(PlayerData::RemainingAttributePoints(), 40);
    EXPECT_EQ(PlayerData::PlayerDetails().BascStr, 32);
    EXPECT_EQ(PlayerData::Strength(), 32);  // each point recalculates at once
    EXPECT_EQ(PlayerData::Life(), (26 - 25) * 10 + 55 + 2 * 10);

    // The second reset gives 45 again, not 40 + 45: the pool is set from the level and nothing is
    // added to what was left.
    PlayerData::RefreshProperty();
    const auto& d = PlayerData::PlayerDetails();
    EXPECT_EQ(PlayerData::RemainingAttributePoints(), 45);
    EXPECT_EQ(d.BascStr, 30);
    EXPECT_EQ(d.BascDex, 20);
    EXPECT_EQ(d.BascVit, 25);
    EXPECT_EQ(d.BascEne, 10);
    EXPECT_EQ(d.BascLife, 55);
    EXPECT_EQ(d.BascMana, 10);
    // The reset leaves the recalculation to its callers.
    EXPECT_EQ(PlayerData::Strength(), 32);
}

TEST_F(PlayerStateTest, AttributePointsAreSpentOnlyWhileThereAreAny) {
    NewHero(1);
    PlayerData::SetStrength();
    PlayerData::SetDexterity();
    PlayerData::SetVitality();
    PlayerData::SetEnergy();
    const auto& d = PlayerData::PlayerDetails();
    EXPECT_EQ(d.BascStr, 30);
    EXPECT_EQ(d.BascDex, 20);
    EXPECT_EQ(d.BascVit, 25);
    EXPECT_EQ(d.BascEne, 10);
    EXPECT_EQ(PlayerData::RemainingAttributePoints(), 0);

    PlayerData::GainExperience(200);  // level 2: one reset gives 5 points
    PlayerData::RefreshProperty();
    // Seven calls against five points: the last two find none and change nothing, so energy ends
    // at 10 + 5 = 15 and the pool at 0, not at -2.
    for (int i = 0; i < 7; ++i)
        PlayerData::SetEnergy();
    EXPECT_EQ(d.BascEne, 15);
    EXPECT_EQ(PlayerData::RemainingAttributePoints(), 0);
    EXPECT_EQ(PlayerData::Mana(), (15 - 10) * 4 + 10 + 2 * 2);
}

TEST_F(PlayerStateTest, AreaUnlockFollowsBeatenBossesOnly) {
    NewHero(1);
    // Category 0 is a boss and is the only one of the three tried that opens an area. The two
    // allow values are the highest open area before and after the kill.
    struct Case {
        const char* name;
        int allowBefore;
        int category;
        int monsterLevel;
        int allowAfter;
    };
    // The results fit one more than the level's whole tens: 19 gives 1 + 1 = 2 and 9 gives 0 + 1 =
    // 1. Level 60 would give 7 and is held at 5.
    const Case cases[] = {
        {"boss of level 19 opens area 2", 1, 0, 19, 2},
        {"the same boss again leaves 2", 2, 0, 19, 2},
        {"boss of level 9 opens nothing", 1, 0, 9, 1},
        {"boss of level 10 opens area 2", 1, 0, 10, 2},
        {"capped at 5", 5, 0, 60, 5},
        {"not a boss", 1, 1, 60, 1},
        {"special group", 3, 2, 60, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // AllowArea only rises, so each case starts from a hero raised to its starting value.
        Relaunch();
        std::filesystem::remove_all(folder_.Path() + "/data");
        NewHero(1);
        // Climbs by beating bosses: with area 1 open, a level 10 boss opens area 2, and so on up
        // to the wanted value. A starting value above 5 would never be reached.
        while (PlayerData::AllowArea() < c.allowBefore)
            PlayerData::SetAllowArea(0, PlayerData::AllowArea() * 10);
        ASSERT_EQ(PlayerData::AllowArea(), c.allowBefore);
        PlayerData::SetAllowArea(c.category, c.monsterLevel);
        EXPECT_EQ(PlayerData::AllowArea(), c.allowAfter);
    }
}

TEST_F(PlayerStateTest, CoinsTakeAnyAmountAndChangingAreaClearsTheBossProgress) {
    NewHero(1);
    PlayerData::GainCoins(120);
    // No check for enough coins is made here: 120 - 150 goes to -30. Whoever charges a price has
    // to compare first.
    PlayerData::GainCoins(-150);
    EXPECT_EQ(PlayerData::Coins(), -30);

    // Set to something other than 0 first, so that the change of area has progress to clear.
    GlobalData::setKillCount(7);
    PlayerData::ChangeArea(4);
    EXPECT_EQ(PlayerData::CurrentArea(), 4);
    EXPECT_EQ(GlobalData::KillCountSlider(), 0);
}

// A console or a long game can push any total to the end of the save file's 32-bit integers; there
// it stays, where plain arithmetic would wrap a fortune into a debt (or be undefined).
TEST_F(PlayerStateTest, TotalsStopAtTheEndsOfTheirType) {
    NewHero(1);
    PlayerData::GainCoins(INT_MAX);
    PlayerData::GainCoins(INT_MAX);
    EXPECT_EQ(PlayerData::Coins(), INT_MAX);
    PlayerData::GainCoins(-1);
    EXPECT_EQ(PlayerData::Coins(), INT_MAX - 1) << "a purchase still costs";
    // The first of these calls lands on -2 (2147483646 - 2147483648), still in range. Only the
    // second passes the lower end and is held at INT_MIN.
    PlayerData::GainCoins(INT_MIN);
    PlayerData::GainCoins(INT_MIN);
    EXPECT_EQ(PlayerData::Coins(), INT_MIN);

    PlayerData::GainExperience(INT_MAX);
    PlayerData::GainExperience(INT_MAX);
    EXPECT_EQ(PlayerData::CurrentExp(), INT_MAX);
    EXPECT_EQ(PlayerData::Level(), 3) << "still one level per call";
    // 46 calls would do to get from level 3 to 49. The spare ones also pass the last threshold and
    // show that the level then holds.
    for (int call = 0; call < 60; ++call)
        PlayerData::GainExperience(INT_MAX);
    EXPECT_EQ(PlayerData::Level(), 49);
    EXPECT_EQ(PlayerData::RequiredExp(), -1);

    GlobalData::GetCurrentCoins(INT_MAX);
    GlobalData::GetCurrentCoins(1);
    EXPECT_EQ(GlobalData::CurrentCoins(), INT_MAX);
    GlobalData::GetTotalExperience(INT_MAX);
    GlobalData::GetTotalExperience(INT_MAX);
    EXPECT_EQ(GlobalData::TotalExperience(), INT_MAX);

    // Whole-number affixes add up the same way: two pieces of gold finding beyond any range.
    for (const char* slot : {"7", "8"}) {
        auto piece = herotest::Gear<Ring>(std::atoi(slot), "戒指");
        // 3e9 is beyond an int even for a single piece, so the limit has to apply when the affix
        // value is converted as well as when the two are added.
        piece->EquipmentAffixes.Add("0", herotest::Affix("BGD", 3e9f));
        PlayerData::EquippedItems().Set(slot, piece);
    }
    // The rings were put straight into the equipped map, so the derived numbers have to be
    // recalculated by hand.
    PlayerData::CalculateAdvancedAttributes();
    EXPECT_EQ(PlayerData::PlayerDetails().CharBGD, INT_MAX);
}

TEST_F(PlayerStateTest, TrialTowerTriesNeverGoBelowZero) {
    NewHero(1);
    for (int i = 0; i < 5; ++i)
        PlayerData::UsedTrialTowerTimes();
    EXPECT_EQ(PlayerData::PlayerOtherInfo().TrialTowerTimes, 0);
    PlayerData::RefreshTrialTowerTimes();
    EXPECT_EQ(PlayerData::PlayerOtherInfo().TrialTowerTimes, 3);
}

TEST_F(PlayerStateTest, DailyTriesAreRefilledOnALaterDateOnly) {
    NewHero(1);
    PlayerData::UsedTrialTowerTimes();
    PlayerData::UsedTrialTowerTimes();
    // LoadPlayerData reads the file, so the one remaining try must be written first or the loads
    // below would bring back an older count.
    PlayerData::SavePlayerData();

    // Later the same day: the tries stay used.
    SetToday(2026, 1, 15);
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::PlayerOtherInfo().TrialTowerTimes, 1);
    EXPECT_EQ(PlayerData::PlayerOtherInfo().LastdateTime, platform::Clock::FromLocal(2026, 1, 15));

    // The next day: refilled, and the refill date is that day's midnight.
    SetToday(2026, 1, 16);
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(PlayerData::PlayerOtherInfo().TrialTowerTimes, 3);
    EXPECT_EQ(PlayerData::PlayerOtherInfo().LastdateTime, platform::Clock::FromLocal(2026, 1, 16));

    // The refill is not saved by the load; using a try and saving keeps the new date.
    PlayerData::UsedTrialTowerTimes();
    PlayerData::SavePlayerData();
    PlayerData::LoadPlayerData(1);
    // One try of the refilled three is gone. Had the file kept 15 January, this load on the 16th
    // would refill again and give 3.
    EXPECT_EQ(PlayerData::PlayerOtherInfo().TrialTowerTimes, 2);
}

}  // namespace
