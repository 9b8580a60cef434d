// The writer keeps the text of a skill's level rows between saves; these tests change rows between
// two writes and hold the second text to the one a writer that has kept nothing produces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Save/PlayerSaveData.h"
#include "Save/SaveText.h"

namespace {

using GlobalClass::PlayerSaveData;
using GlobalClass::WriteSaveText;
using herotest::HeroWorld;
using Record = PlayerSaveData::PlayerData;

// What a thread that has written nothing before writes: nothing kept can reach it.
std::string FreshText(const Record& record) {
    // `join()` ends the thread before `text` is returned, so the reference captured by the lambda
    // stays valid and the write is complete. An exception leaving the thread would end the whole
    // process, so pass only records that can be written.
    std::string text;
    std::thread([&] { text = WriteSaveText(record, "Gloomhold"); }).join();
    return text;
}

// `row` with another damage ratio or description; every other value as it was.
LevelEffect WithDamageRatio(const LevelEffect& row, float ratio) {
    // The constructor takes its values by position and many neighbours are numbers, so two swapped
    // arguments would still compile. `ratio` stands in the ninth place, between the damage type
    // and the stun rate.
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
    // Each call makes the hero again and reads it from its file, so two calls give separate
    // records with equal values, both with skill 3 at level 2.
    Record Hero() {
        NewHero(1);
        Record r = PlayerSaveData::ReadSaveFile(SlotFile(1));
        r.SkillList.At("3")->CurrentSkillLevel = 2;
        // Skill 3 then stands in both maps, so the text under test holds a skill that is listed
        // and usable at once.
        r.UsableSkills.Set("3", r.SkillList.At("3"));
        return r;
    }
};

TEST_F(SaveTextRowsTest, AChangedRowIsWrittenAsAFreshWriterWritesIt) {
    struct Case {
        const char* what;
        std::function<void(engine::OrderedMap<LevelEffect>&)> change;
    };
    // Negative zero compares equal to zero, so a check of kept rows with `==` would miss that
    // case. The new description has quotes in it, so the rewritten row needs escaping too.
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
             // Row and key are copied out first, because `Remove` takes away the entry that
             // `Nth(0)` refers to.
             LevelEffect row = rows.Nth(0).value;
             const std::string key = rows.Nth(0).key;
             rows.Remove(key);
             rows.Add(key + "0", row);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new hero for each case keeps one change from adding to the next.
        Record r = Hero();
        const std::string before = WriteSaveText(r, "Gloomhold");
        ASSERT_EQ(before, FreshText(r));
        // The rows change in place, inside the same record and skill that were just written, so
        // the writer has to notice the new content by itself.
        c.change(r.SkillList.At("3")->LevelEffects);
        const std::string after = WriteSaveText(r, "Gloomhold");
        // Without this check, a case that alters nothing in the text would pass unseen.
        EXPECT_NE(after, before);
        EXPECT_EQ(after, FreshText(r));
        // A second write, now from what was kept, is still the same.
        EXPECT_EQ(WriteSaveText(r, "Gloomhold"), after);
    }
}

TEST_F(SaveTextRowsTest, RowsThatBecomeUnwritableAreRefusedAfterAWrite) {
    Record r = Hero();
    // Only the effect counts here: the rows are written once while valid, so the later refusal
    // can't be put down to a first write.
    WriteSaveText(r, "Gloomhold");
    auto& rows = r.SkillList.At("3")->LevelEffects;
    // JSON has no number for NaN, so the second write must throw and not hand back the text of the
    // valid row.
    rows.Nth(0).value = WithDamageRatio(rows.Nth(0).value, std::numeric_limits<float>::quiet_NaN());
    EXPECT_THROW(WriteSaveText(r, "Gloomhold"), engine::DataError);
}

TEST_F(SaveTextRowsTest, TwoHeroesWithTheSameRowsWriteTheirOwnSkills) {
    Record first = Hero();
    Record second = Hero();
    // `Hero` leaves the level at 2, so the two skills differ in this value while their rows are
    // equal.
    second.SkillList.At("3")->CurrentSkillLevel = 7;
    const std::string one = WriteSaveText(first, "Gloomhold");
    // The second hero is written straight after the first on the same thread, when text kept for
    // the first could wrongly be used for it.
    const std::string two = WriteSaveText(second, "Gloomhold");
    EXPECT_NE(one, two);
    EXPECT_EQ(one, FreshText(first));
    EXPECT_EQ(two, FreshText(second));
}

}  // namespace
