// The save print the simulator's reload check compares heroes by: a hero changed in any way the
// file would hold no longer matches the print taken before, its own print matches it and comes back
// from its file, and only a hero the writer takes has one.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "HeroChanges.h"
#include "Save/PlayerSaveData.h"
#include "Save/SavePrint.h"
#include "Save/SaveText.h"

namespace {

using GlobalClass::PlayerData;
using GlobalClass::SavePrint;
using GlobalClass::SaveTextReuse;
using GlobalClass::WriteSaveText;
using herotest::HeroWorld;

constexpr const char* kPrintModule = "Gloomhold";

std::string FreshText() {
    return WriteSaveText(PlayerData::SaveRecord(), kPrintModule, SaveTextReuse::Fresh);
}

class SavePrintChangeTest : public HeroWorld, public ::testing::WithParamInterface<herochanges::Case> {};

// The print tells two heroes apart as their texts do, however the writer's kept texts stand.
TEST_P(SavePrintChangeTest, AChangedHeroNoLongerHasThePrintOfTheHeroBefore) {
    NewHero(1);
    herochanges::StockSavedHero();
    WriteSaveText(PlayerData::SaveRecord(), kPrintModule);
    const std::optional<SavePrint> before = SavePrint::Of(PlayerData::SaveRecord());
    ASSERT_TRUE(before);
    ASSERT_TRUE(before->Matches(PlayerData::SaveRecord()));

    GetParam().change();
    EXPECT_FALSE(before->Matches(PlayerData::SaveRecord()));
    const std::optional<SavePrint> after = SavePrint::Of(PlayerData::SaveRecord());
    ASSERT_TRUE(after);
    EXPECT_NE(*after, *before);
    EXPECT_TRUE(after->Matches(PlayerData::SaveRecord()));

    // Read back from the file, the hero is new records with the same values.
    PlayerData::SavePlayerData();
    PlayerData::LoadPlayerData(1);
    EXPECT_TRUE(after->Matches(PlayerData::SaveRecord()));
    EXPECT_EQ(SavePrint::Of(PlayerData::SaveRecord()), after);
}

INSTANTIATE_TEST_SUITE_P(Changes, SavePrintChangeTest, ::testing::ValuesIn(herochanges::kChanges),
                         herochanges::CaseName);

class SavePrintTest : public HeroWorld {};

// What the simulator's reload check rests on: a hero changed after its save does not have the print
// of the hero its file reads back as, and one the writer refuses has none.
TEST_F(SavePrintTest, AHeroChangedWithoutASaveHasAnotherPrintThanItsFile) {
    NewHero(1);
    PlayerData::AddBackpackManager(herotest::Potions(13, 4));
    PlayerData::SavePlayerData();
    struct Change {
        const char* what;
        std::function<void(GlobalClass::PlayerSaveData::PlayerData&)> change;
    };
    const std::vector<Change> changes = {
        {"an item lost", [](auto& r) { r.backpackManager.Remove("0"); }},
        {"coins", [](auto& r) { r.coins += 1; }},
        {"a derived number", [](auto& r) { r.playerDetail.CriticalHitRate = 0.5f; }},
        {"the day of the tower's tries", [](auto& r) { r.playerOtherInfo.LastdateTime.offsetMinutes += 60; }},
        {"a pet",
         [](auto& r) {
             r.petDataList.push_back({1, std::nullopt, "wolf", 2});
         }},
        {"an empty slot", [](auto& r) { r.EquippedItems.At("3") = nullptr; }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        PlayerData::LoadPlayerData(1);
        GlobalClass::PlayerSaveData::PlayerData changed = PlayerData::SaveRecord();
        c.change(changed);
        const std::optional<SavePrint> print = SavePrint::Of(changed);
        ASSERT_TRUE(print);
        EXPECT_NE(WriteSaveText(changed, kPrintModule, SaveTextReuse::Fresh), FreshText());
        EXPECT_FALSE(print->Matches(PlayerData::SaveRecord()));
        EXPECT_TRUE(print->Matches(changed));
    }

    // A print only for a hero the writer takes, whatever value it refuses.
    struct Value {
        const char* what;
        std::function<void(GlobalClass::PlayerSaveData::PlayerData&)> change;
        bool writable;
    };
    const std::vector<Value> values = {
        {"a float that is not a number", [](auto& r) { r.life = std::nanf(""); }, false},
        {"an infinity in a skill", [](auto& r) { r.SkillList.At("1")->CurrentCoolDown = INFINITY; }, false},
        {"a byte that is no UTF-8", [](auto& r) { r.backpackManager.At("0")->itemName = "\xff"; }, false},
        {"Chinese texts", [](auto& r) { r.backpackManager.At("0")->itemName = "中文"; }, true},
        {"a character cut short", [](auto& r) { r.backpackManager.At("0")->itemName = "中\xe6\x96"; }, false},
        // The two halves make a character only if the texts run together.
        {"a character split between two texts",
         [](auto& r) {
             r.petDataList.push_back({1, "\xe4\xb8", "\xad", 2});
         },
         false},
        {"a character in each of two texts",
         [](auto& r) {
             r.petDataList.push_back({1, "中", "文", 2});
         },
         true},
    };
    for (const Value& v : values) {
        SCOPED_TRACE(v.what);
        // Records of their own: the copy below shares the items and skills.
        PlayerData::LoadPlayerData(1);
        GlobalClass::PlayerSaveData::PlayerData changed = PlayerData::SaveRecord();
        v.change(changed);
        bool written = true;
        try {
            WriteSaveText(changed, kPrintModule, SaveTextReuse::Fresh);
        } catch (const engine::DataError&) {
            written = false;
        }
        EXPECT_EQ(written, v.writable);
        EXPECT_EQ(SavePrint::Of(changed).has_value(), v.writable);
    }
}

}  // namespace
