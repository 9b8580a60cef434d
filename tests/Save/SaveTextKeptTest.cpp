// The writer keeps the text of each skill and item between saves. Each case changes the hero after
// a save, the way play changes it or a value of each kind by hand, and holds the next text to the
// one written with every value formatted anew; then the hero is saved, read back and written again.
#include <gtest/gtest.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Errors.h"
#include "Game/PlayerData.h"
#include "Game/HeroWorld.h"
#include "Save/PlayerSaveData.h"
#include "Save/SaveText.h"

namespace {

using GlobalClass::HasSavePrint;
using GlobalClass::PlayerData;
using GlobalClass::SavePrint;
using GlobalClass::SaveTextReuse;
using GlobalClass::WriteSaveText;
using herotest::Affix;
using herotest::HeroWorld;
using herotest::IdOf;

constexpr const char* kModule = "Gloomhold";

std::string Kept(const char* module = kModule) {
    return WriteSaveText(PlayerData::SaveRecord(), module);
}
std::string Fresh(const char* module = kModule) {
    return WriteSaveText(PlayerData::SaveRecord(), module, SaveTextReuse::Fresh);
}
// What a thread that has written nothing before writes (the hero is this thread's world's).
std::string OnNewThread() {
    const auto& record = PlayerData::SaveRecord();
    std::string text;
    std::thread([&] { text = WriteSaveText(record, kModule); }).join();
    return text;
}

Item& Backpack(const char* key) {
    return *PlayerData::BackpackManager().At(key);
}
Sword& HeldBlade() {
    return dynamic_cast<Sword&>(Backpack("0"));
}
EquipmentAffix& BladeAffix(const char* key) {
    return HeldBlade().EquipmentAffixes.At(key);
}
SkillData& Skill(const char* key) {
    return *PlayerData::SkillList().At(key);
}

// Puts an item of the backpack on, as the item screen does: from the list it shows.
void Wear(const platform::Guid& id) {
    GlobalData::CurrentItem() = PlayerData::BackpackManager();
    PlayerData::UpdateEquipment(id, "1", "0");
}

struct Case {
    const char* name;
    std::function<void()> change;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

class SaveTextKeptTest : public HeroWorld, public ::testing::WithParamInterface<Case> {
protected:
    // A hero with affixed gear, a potion stack, a warehouse entry, raised and usable skills, saved.
    void MakeHero() {
        NewHero(1);
        auto blade = herotest::Blade(11, "精良 长剑", 1.25f, 4, 12);
        blade->EquipmentAffixes.Add("0", Affix("Str", 2));
        blade->EquipmentAffixes.Add("1", Affix("FirD", 1.5f, 7));
        PlayerData::AddBackpackManager(blade);
        PlayerData::AddBackpackManager(herotest::Shield(12, 6, 0.25f));
        PlayerData::AddBackpackManager(herotest::Potions(13, 4));
        PlayerData::AddWarehousesItem(herotest::Potions(14, 9));
        PlayerData::GainExperience(5000);
        PlayerData::UpdateUserSkill(1, "1");
        PlayerData::UpdateUsableSkill(1, "1");
        PlayerData::SavePlayerData();
    }
};

TEST_P(SaveTextKeptTest, AChangedHeroIsWrittenAsAFreshWriterWritesIt) {
    MakeHero();
    const std::string before = Kept();
    ASSERT_EQ(before, Fresh());
    ASSERT_EQ(Kept(), before);
    const std::optional<std::string> printBefore = SavePrint(PlayerData::SaveRecord());
    ASSERT_TRUE(printBefore);

    GetParam().change();
    const std::string after = Kept();
    EXPECT_NE(after, before) << "the case changes nothing the file holds";
    EXPECT_EQ(after, Fresh());
    EXPECT_EQ(after, OnNewThread());
    EXPECT_EQ(Kept(), after) << "written again from what was kept";
    // The print tells the two heroes apart as their texts do.
    EXPECT_FALSE(HasSavePrint(PlayerData::SaveRecord(), *printBefore));
    const std::optional<std::string> printAfter = SavePrint(PlayerData::SaveRecord());
    ASSERT_TRUE(printAfter);
    EXPECT_NE(*printAfter, *printBefore);

    // Read back from the file, the hero is new records with the same values.
    PlayerData::SavePlayerData();
    PlayerData::LoadPlayerData(1);
    EXPECT_EQ(Kept(), after);
    EXPECT_EQ(Fresh(), after);
    EXPECT_TRUE(HasSavePrint(PlayerData::SaveRecord(), *printAfter));
}

const Case kChanges[] = {
    // ---- as play changes a hero
    {"an item gained", [] { PlayerData::AddBackpackManager(herotest::Gear<Helmet>(20, "头盔")); }},
    {"an item sold", [] { PlayerData::RemoveBackpackManager(IdOf(12)); }},
    {"a potion stacked", [] { PlayerData::AddWarehousesItem(herotest::Potions(14, 2)); }},
    {"part of a stack taken", [] { PlayerData::RemoveWarehousesItem(herotest::Potions(14, 3)); }},
    {"moved to the warehouse",
     [] {
         PlayerData::AddWarehousesItem(PlayerData::BackpackManager().At("1"));
         PlayerData::RemoveBackpackManager(IdOf(12));
     }},
    {"worn", [] { Wear(IdOf(11)); }},
    {"taken off", [] { PlayerData::UpdateEquipment(IdOf(0), "0", "0"); }},
    {"a skill raised", [] { PlayerData::UpdateUserSkill(1, "1"); }},
    {"a skill made usable", [] { PlayerData::UpdateUsableSkill(2, "1"); }},
    {"a skill no longer usable", [] { PlayerData::UpdateUsableSkill(1, "0"); }},
    {"a cooldown running", [] { Skill("1").CurrentCoolDown = 2.5f; }},
    {"worn down", [] { PlayerData::EquippedItems().At("0")->itemCurrentDurability -= 1.0f; }},
    // ---- a value of each kind an item holds
    {"a whole number", [] { Backpack("0").itemLevel += 1; }},
    {"a stack count", [] { Backpack("2").itemNum = 0; }},
    {"a float", [] { HeldBlade().attackSpeed = 1.375f; }},
    {"a flag", [] { HeldBlade().isOneHanded = false; }},
    {"a name taken away", [] { Backpack("0").itemName.reset(); }},
    {"a name that needs escaping", [] { Backpack("0").itemName = "新 \"剑\" \\ \n"; }},
    {"an identifier", [] { Backpack("1").itemId = IdOf(99); }},
    {"another class, same values",
     [] {
         auto axe = std::make_shared<Axe>();
         static_cast<Weapon&>(*axe) = static_cast<const Weapon&>(HeldBlade());
         PlayerData::BackpackManager().Set("0", axe);
     }},
    // ---- affixes
    {"an affix value", [] { BladeAffix("1").CurrentLowerValue = 2.0f; }},
    {"an affix text", [] { BladeAffix("0").AffixTypeDesc = "力量 \"加\""; }},
    {"an affix text taken away", [] { BladeAffix("0").AffixTypeDesc.reset(); }},
    {"an absent affix text given", [] { BladeAffix("0").ValueType = "Percent"; }},
    {"zero to negative zero", [] { BladeAffix("0").CurrentUpperValue = -0.0f; }},
    {"an empty list of classes", [] { BladeAffix("0").UnavailableEquipments = std::vector<std::string>{}; }},
    {"a list of classes", [] { BladeAffix("1").UnavailableEquipments = std::vector<std::string>{"Ring"}; }},
    {"an affix added", [] { HeldBlade().EquipmentAffixes.Add("2", Affix("Dex", -1)); }},
    {"an affix removed", [] { HeldBlade().EquipmentAffixes.Remove("0"); }},
    {"an affix's key",
     [] {
         EquipmentAffix affix = BladeAffix("1");
         HeldBlade().EquipmentAffixes.Remove("1");
         HeldBlade().EquipmentAffixes.Add("7", affix);
     }},
    // ---- skills
    {"a skill's text", [] { Skill("2").SkillName = "新技能"; }},
    {"a skill's prerequisites", [] { Skill("2").PrerequisiteSkillsId = std::vector<std::string>{"1"}; }},
    {"a level row's number", [] { Skill("2").LevelEffects.Nth(1).value.RequiredLevel += 1; }},
    {"a level row removed", [] { Skill("2").LevelEffects.Remove(Skill("2").LevelEffects.Nth(0).key); }},
    {"a usable copy apart from the list's",
     [] {
         auto copy = std::make_shared<SkillData>(Skill("1"));
         copy->CurrentSkillLevel += 3;
         PlayerData::UsableSkills().Set("1", copy);
     }},
};

INSTANTIATE_TEST_SUITE_P(Changes, SaveTextKeptTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

class SaveTextKeptModuleTest : public HeroWorld {};

// What the simulator's reload check rests on: a hero changed after its save does not have the print
// of the hero its file reads back as, and one the writer refuses has none.
TEST_F(SaveTextKeptModuleTest, AHeroChangedWithoutASaveHasAnotherPrintThanItsFile) {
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
        const std::optional<std::string> print = SavePrint(changed);
        ASSERT_TRUE(print);
        EXPECT_NE(WriteSaveText(changed, kModule, SaveTextReuse::Fresh), Fresh());
        EXPECT_FALSE(HasSavePrint(PlayerData::SaveRecord(), *print));
        EXPECT_TRUE(HasSavePrint(changed, *print));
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
            WriteSaveText(changed, kModule, SaveTextReuse::Fresh);
        } catch (const engine::DataError&) {
            written = false;
        }
        EXPECT_EQ(written, v.writable);
        EXPECT_EQ(SavePrint(changed).has_value(), v.writable);
    }
}

TEST_F(SaveTextKeptModuleTest, AnotherTypeModuleWritesItsOwnTags) {
    NewHero(1);
    PlayerData::AddBackpackManager(herotest::Blade(11, "长剑", 1.0f, 1, 2));
    ASSERT_EQ(Kept(), Fresh());
    const std::string other = Kept("Other \"Build\"");
    EXPECT_EQ(other, Fresh("Other \"Build\""));
    EXPECT_NE(other.find("Sword, Other \\\"Build\\\""), std::string::npos);
    EXPECT_EQ(Kept(), Fresh());
}

// The writer takes a whole number below 100000 from its digits; every one of them must be the
// shortest text that reads back, as the general search writes it.
TEST(SaveTextFloatTest, WholeNumbersAreWrittenAsTheShortestSearchWritesThem) {
    auto reference = [](float value) {
        char digits[64];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        std::string text(digits, end);
        if (text.find_first_of(".en") == std::string::npos) text += ".0";
        return text;
    };
    std::string text;
    for (int whole = -100001; whole <= 100001; ++whole) {
        const auto value = static_cast<float>(whole);
        text.clear();
        GlobalClass::AppendJsonFloat(text, value);
        ASSERT_EQ(text, reference(value)) << whole;
    }
    for (const float value :
         {-0.0f, 0.0f, 99999.5f, -99999.5f, 99999.99f, 0.5f, 1e-7f, 100000.0f, 16777216.0f,
          std::nextafter(100000.0f, 0.0f), std::nextafter(-100000.0f, 0.0f)}) {
        text.clear();
        GlobalClass::AppendJsonFloat(text, value);
        EXPECT_EQ(text, reference(value)) << value;
    }
}

}  // namespace
