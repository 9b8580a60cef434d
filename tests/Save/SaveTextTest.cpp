// The save text's writer. It keeps the text of each skill and item, and of each skill's level rows,
// between saves: each case changes the hero (or its rows) after a save, the way play changes it or a
// value of each kind by hand, and holds the next text to the one written with every value formatted
// anew and to the one a world that kept nothing writes; then the hero is saved, read back and
// written again. Also the tags of another type module and the shortest floats.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "HeroChanges.h"
#include "Save/PlayerSaveData.h"
#include "Save/SaveText.h"

namespace {

using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using GlobalClass::SaveTextReuse;
using GlobalClass::WriteSaveText;
using herotest::HeroWorld;
using Record = PlayerSaveData::PlayerData;

constexpr const char* kModule = "Gloomhold";

std::string Kept(const char* module = kModule) {
    return WriteSaveText(PlayerData::SaveRecord(), module);
}
std::string Fresh(const char* module = kModule) {
    return WriteSaveText(PlayerData::SaveRecord(), module, SaveTextReuse::Fresh);
}
// What a world that has written nothing before writes: nothing kept can reach it.
std::string WrittenInANewWorld(const Record& record) {
    return herotest::InANewWorld([&record] { return WriteSaveText(record, kModule); });
}

// ---- kept skills and items -----------------------------------------------------------------

class SaveTextKeptTest : public HeroWorld, public ::testing::WithParamInterface<herochanges::Case> {};

// A world that keeps no save texts writes every one anew, and the same.
TEST_P(SaveTextKeptTest, AChangedHeroIsWrittenAsAFreshWriterWritesIt) {
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "texts kept" : "nothing kept");
        std::filesystem::remove_all(folder_.Path() + "/data");
        RelaunchWith([keep](engine::WorldOptions& options) { options.keepSaveTexts = keep; });
        NewHero(1);
        herochanges::StockSavedHero();
        const std::string before = Kept();
        ASSERT_EQ(before, Fresh());
        ASSERT_EQ(Kept(), before);

        GetParam().change();
        const std::string after = Kept();
        EXPECT_NE(after, before) << "the case changes nothing the file holds";
        EXPECT_EQ(after, Fresh());
        EXPECT_EQ(after, WrittenInANewWorld(PlayerData::SaveRecord()));
        EXPECT_EQ(Kept(), after) << "written again from what was kept";

        // Read back from the file, the hero is new records with the same values.
        PlayerData::SavePlayerData();
        PlayerData::LoadPlayerData(1);
        EXPECT_EQ(Kept(), after);
        EXPECT_EQ(Fresh(), after);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, SaveTextKeptTest, ::testing::ValuesIn(herochanges::kChanges),
                         herochanges::CaseName);

class SaveTextModuleTest : public HeroWorld {};

TEST_F(SaveTextModuleTest, AnotherTypeModuleWritesItsOwnTags) {
    NewHero(1);
    PlayerData::AddBackpackManager(herotest::Blade(11, "长剑", 1.0f, 1, 2));
    ASSERT_EQ(Kept(), Fresh());
    const std::string other = Kept("Other \"Build\"");
    EXPECT_EQ(other, Fresh("Other \"Build\""));
    EXPECT_NE(other.find("Sword, Other \\\"Build\\\""), std::string::npos);
    EXPECT_EQ(Kept(), Fresh());
}

// ---- kept level rows -----------------------------------------------------------------------

// `row` with another damage ratio or description; every other value as it was.
LevelEffect WithDamageRatio(const LevelEffect& row, float ratio) {
    return LevelEffect(row.SkillId, row.RequiredLevel, row.CharacterLevel(), row.SkillDescription(),
                       row.SkillCooldownTime(), row.SkillCost(), row.AttackRange(), row.DamageType(), ratio,
                       row.StunRate(), row.ArmorIncrease(), row.CriticalStrikeRate(), row.ArmorReduction(),
                       row.ResistanceIncreaseRate(), row.HitRate(), row.LifeStealRate(), row.AttackIncrease(),
                       row.CriticalDamageRate(), row.Duration());
}

LevelEffect WithDescription(const LevelEffect& row, std::string text) {
    return LevelEffect(row.SkillId, row.RequiredLevel, row.CharacterLevel(), std::move(text),
                       row.SkillCooldownTime(), row.SkillCost(), row.AttackRange(), row.DamageType(),
                       row.DamageRatio(), row.StunRate(), row.ArmorIncrease(), row.CriticalStrikeRate(),
                       row.ArmorReduction(), row.ResistanceIncreaseRate(), row.HitRate(), row.LifeStealRate(),
                       row.AttackIncrease(), row.CriticalDamageRate(), row.Duration());
}

class SaveTextRowsTest : public HeroWorld {
protected:
    Record Hero() {
        NewHero(1);
        Record r = PlayerSaveData::ReadSaveFile(SlotFile(1));
        r.SkillList.At("3")->CurrentSkillLevel = 2;
        r.UsableSkills.Set("3", r.SkillList.At("3"));
        return r;
    }
};

TEST_F(SaveTextRowsTest, AChangedRowIsWrittenAsAFreshWriterWritesIt) {
    struct Case {
        const char* what;
        std::function<void(engine::OrderedMap<LevelEffect>&)> change;
    };
    const std::vector<Case> cases = {
        {"required level", [](auto& rows) { rows.Nth(2).value.RequiredLevel += 1; }},
        {"skill id", [](auto& rows) { rows.Nth(0).value.SkillId = 99; }},
        {"a float", [](auto& rows) { rows.Nth(5).value = WithDamageRatio(rows.Nth(5).value, 1.125f); }},
        {"zero to negative zero",
         [](auto& rows) { rows.Nth(1).value = WithDamageRatio(rows.Nth(1).value, -0.0f); }},
        {"a text",
         [](auto& rows) { rows.Nth(3).value = WithDescription(rows.Nth(3).value, "新的 \"说明\""); }},
        {"a row removed", [](auto& rows) { rows.Remove(rows.Nth(4).key); }},
        {"a row added", [](auto& rows) { rows.Add("extra", rows.Nth(0).value); }},
        {"a row's key",
         [](auto& rows) {
             LevelEffect row = rows.Nth(0).value;
             const std::string key = rows.Nth(0).key;
             rows.Remove(key);
             rows.Add(key + "0", row);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record r = Hero();
        const std::string before = WriteSaveText(r, "Gloomhold");
        ASSERT_EQ(before, WrittenInANewWorld(r));
        c.change(r.SkillList.At("3")->LevelEffects);
        const std::string after = WriteSaveText(r, "Gloomhold");
        EXPECT_NE(after, before);
        EXPECT_EQ(after, WrittenInANewWorld(r));
        // A second write, now from what was kept, is still the same.
        EXPECT_EQ(WriteSaveText(r, "Gloomhold"), after);
    }
}

TEST_F(SaveTextRowsTest, RowsThatBecomeUnwritableAreRefusedAfterAWrite) {
    Record r = Hero();
    WriteSaveText(r, "Gloomhold");
    auto& rows = r.SkillList.At("3")->LevelEffects;
    rows.Nth(0).value = WithDamageRatio(rows.Nth(0).value, std::numeric_limits<float>::quiet_NaN());
    EXPECT_THROW(WriteSaveText(r, "Gloomhold"), engine::DataError);
}

TEST_F(SaveTextRowsTest, TwoHeroesWithTheSameRowsWriteTheirOwnSkills) {
    Record first = Hero();
    Record second = Hero();
    second.SkillList.At("3")->CurrentSkillLevel = 7;
    const std::string one = WriteSaveText(first, "Gloomhold");
    const std::string two = WriteSaveText(second, "Gloomhold");
    EXPECT_NE(one, two);
    EXPECT_EQ(one, WrittenInANewWorld(first));
    EXPECT_EQ(two, WrittenInANewWorld(second));
}

// ---- value forms ---------------------------------------------------------------------------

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
