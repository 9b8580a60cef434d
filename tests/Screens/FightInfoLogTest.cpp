// The combat log, byte for byte: every line a fight appends is one of the game's messages with the
// numbers the blow really had, in the order the blows fell.
#include <map>

#include "FightWorld.h"

namespace {

using fighttest::CurrentMonster;
using fighttest::PlayerData;

class FightLogTest : public fighttest::FightWorld {
protected:
    void SetUp() override {
        FightWorld::SetUp();
        PickNormalGroup(3);
        hero().CriticalHitRate = 0;  // the hands' blows are never critical
    }
    GlobalClass::PlayerDetail& hero() { return PlayerData::PlayerDetails(); }
    // One "邪恶术士" of fixed numbers, level 1 like the hero, that no blow of the test can kill.
    CurrentMonster& StartAgainstOne() {
        Enter(3);
        Frames(1);
        CurrentMonster& monster = *Fight().monsterList.at(0);
        monster.MonsterLevel = 1;
        monster.MonsterAttack = 10;
        monster.MonsterDefense = 31;
        monster.MonsterLife = 1000000;
        monster.MonsterCurrentLife = 1e6f;
        return monster;
    }
    // How often each line occurs; fails on any line that is not one of `allowed`.
    std::map<std::string, int> Tally(const std::vector<std::string>& allowed) {
        std::map<std::string, int> tally;
        const auto lines = Lines(LogText());
        EXPECT_EQ(lines.at(0), "<color=orange>战斗开始！</color=orange>\n") << "the layout's opening text";
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const bool known = std::find(allowed.begin(), allowed.end(), lines[i]) != allowed.end();
            EXPECT_TRUE(known) << "unexpected line " << i << ": " << lines[i];
            ++tally[lines[i]];
        }
        return tally;
    }
};

TEST_F(FightLogTest, TheHerosBlowsWithStealsAndTheBlowsThatMissOrAreBlocked) {
    hero().LeftMinAttack = hero().LeftMaxAttack = 10;  // 9 against defence 31 (9.67)
    hero().LefthandSpeed = 0.2f;
    hero().LifeStealRate = 9;    // below 100: one point a blow
    hero().ManaStealRate = 150;  // one whole hundred: the damage itself
    hero().CharBlock = 100;      // every monster blow that hits is blocked
    StartAgainstOne();
    Fight().PlayerCurrentLife = 50;
    Fight().PlayerCurrentMana = 0;
    Frames(12000);

    const std::string hit =
        "<color=blue>玩家攻击邪恶术士造成了9点伤害，转化了1点血量，转化了9点魔法</color=blue>\n";
    const std::string miss = "<color=blue>玩家攻击邪恶术士造成了未命中</color=blue>\n";
    const std::string blocked = "<color=red>怪物邪恶术士攻击被格挡</color=red>\n";
    const std::string monsterMiss = "<color=red>怪物邪恶术士攻击造成了未击中</color=red>\n";
    auto tally =
        Tally({hit, miss, blocked, monsterMiss, "<color=blue>玩家攻击邪恶术士被格挡了</color=blue>\n"});
    EXPECT_GT(tally[hit], 500);
    EXPECT_GT(tally[miss], 0);
    EXPECT_GT(tally[blocked], 100);
    EXPECT_GT(tally[monsterMiss], 0);
    EXPECT_EQ(Fight().PlayerCurrentLife, PlayerData::Life())
        << "steals fill life up to its maximum, no further";
    EXPECT_EQ(Fight().PlayerCurrentMana, PlayerData::Mana());
    EXPECT_EQ(Fight().monsterList[0]->MonsterCurrentLife, 1e6f - 9.f * static_cast<float>(tally[hit]));
}

TEST_F(FightLogTest, TheMonstersBlowsAndTheCounterDamageThatFollowsEach) {
    hero().LeftMinAttack = hero().LeftMaxAttack = 0;
    hero().ArmorClass = 31;  // the monster's 10 becomes 9 (14 when critical)
    hero().CharATD = 200;    // twice the damage comes back
    CurrentMonster& monster = StartAgainstOne();
    Fight().PlayerCurrentLife = 100000;
    Frames(12000);

    const std::vector<std::string> hits = {"<color=red>邪恶术士造成了9点伤害</color=red>\n",
                                           "<color=red>邪恶术士造成了14点伤害</color=red>\n"};
    const std::vector<std::string> counters = {"<color=red>玩家对邪恶术士造成了18点反伤</color=red>\n",
                                               "<color=red>玩家对邪恶术士造成了28点反伤</color=red>\n"};
    const std::string monsterMiss = "<color=red>怪物邪恶术士攻击造成了未击中</color=red>\n";
    const std::string handHit = "<color=blue>玩家攻击邪恶术士造成了0点伤害</color=blue>\n";
    auto tally = Tally({hits[0], hits[1], counters[0], counters[1], monsterMiss, handHit,
                        "<color=blue>玩家攻击邪恶术士造成了未命中</color=blue>\n",
                        "<color=blue>玩家攻击邪恶术士被格挡了</color=blue>\n"});
    EXPECT_GT(tally[hits[0]], 100);
    EXPECT_GT(tally[monsterMiss], 0);
    EXPECT_GT(tally[handHit], 50);

    // Each counter follows the hit it answers, with twice its damage.
    const auto lines = Lines(LogText());
    int taken = 0, returned = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        for (int k = 0; k < 2; ++k) {
            if (lines[i] != hits[k]) continue;
            ASSERT_LT(i + 1, lines.size());
            EXPECT_EQ(lines[i + 1], counters[k]);
            taken += k == 0 ? 9 : 14;
            returned += k == 0 ? 18 : 28;
        }
    }
    EXPECT_EQ(tally[counters[0]] + tally[counters[1]], tally[hits[0]] + tally[hits[1]]);
    EXPECT_EQ(Fight().PlayerCurrentLife, 100000.f - static_cast<float>(taken));
    EXPECT_EQ(monster.MonsterCurrentLife, 1e6f - static_cast<float>(returned));
}

TEST_F(FightLogTest, TheHerosDamageReductionCountsOnceAndABlowNeverHeals) {
    struct Case {
        float pdr;
        int damage, critical;  // the monster's 10 against no armour, once reduced
    };
    for (const Case& c : {Case{50, 5, 7}, Case{150, 0, 0}}) {
        SCOPED_TRACE(c.pdr);
        hero().ArmorClass = 0;
        hero().CharPDR = c.pdr;
        hero().LefthandSpeed = 1000;
        StartAgainstOne();
        Fight().PlayerCurrentLife = 50;
        // Up to the first blow that reaches the hero.
        for (int frame = 0; frame < 3000 && Count(LogText(), "点伤害</color=red>") == 0; ++frame)
            Frames(1);
        const std::string last = Lines(LogText()).back();
        int damage = -1;
        for (int d : {c.damage, c.critical})
            if (last == "<color=red>邪恶术士造成了" + std::to_string(d) + "点伤害</color=red>\n") damage = d;
        ASSERT_NE(damage, -1) << last;
        EXPECT_EQ(Fight().PlayerCurrentLife, 50.f - static_cast<float>(damage)) << "no life is ever gained";
    }
}

TEST_F(FightLogTest, SkillBlowsCountTheHerosSkillBlows) {
    SkillPtr skill = *PlayerData::SkillList().Find("1");
    skill->CurrentSkillLevel = 1;  // ratio 1.44: 13 against defence 31 (13.9), 20 when critical
    PlayerData::UsableSkills().Set("1", skill);
    hero().LeftMinAttack = hero().LeftMaxAttack = 10;
    hero().LefthandSpeed = 1000;
    hero().CharBlock = 100;
    StartAgainstOne();
    Frames(6 * 52 * 6);  // six casts: every 52 steps of 0.1 s

    std::vector<std::string> skillLines;
    for (const std::string& line : Lines(LogText()))
        if (line.find("次攻击") != std::string::npos) skillLines.push_back(line);
    ASSERT_EQ(skillLines.size(), 6u);
    for (std::size_t i = 0; i < skillLines.size(); ++i) {
        SCOPED_TRACE(i);
        const std::string number = std::to_string(i + 1);
        const std::string normal =
            "<color=blue>玩家攻击邪恶术士造成了13点伤害，这是第" + number + "次攻击</color=blue>\n";
        const std::string critical =
            "<color=blue>玩家攻击邪恶术士造成了20点伤害，这是第" + number + "次攻击</color=blue>\n";
        EXPECT_TRUE(skillLines[i] == normal || skillLines[i] == critical) << skillLines[i];
    }
    EXPECT_EQ(Fight().PlayerFightcount, 7);
}

TEST_F(FightLogTest, AHandBlowBlockedByAMonster) {
    hero().LefthandSpeed = 0;  // a blow at every step
    hero().CharBlock = 100;
    StartAgainstOne();
    const std::string blocked = "<color=blue>玩家攻击邪恶术士被格挡了</color=blue>\n";
    // The monsters' block chance is 0.05 percent: some thirty thousand blows hold a few.
    for (int frame = 0; frame < 120000 && LogText().find("被格挡了") == std::string::npos; ++frame)
        Frames(1);
    const std::size_t at = LogText().find("被格挡了");
    ASSERT_NE(at, std::string::npos);
    const std::size_t begin = LogText().rfind('\n', at) + 1;
    EXPECT_EQ(LogText().substr(begin, blocked.size()), blocked);
}

}  // namespace
