// The attribute points waiting for the hero: unspent ones, and those a reset would add because a
// level-up grants none by itself.
#include <functional>

#include "Game/HeroProgress.h"
#include "HeroWorld.h"

namespace {

using GlobalClass::AttributePointsWaiting;
using GlobalClass::PlayerData;

// Replays short scripts of level-ups, resets and spending on a hero and compares the points
// waiting after each. The helpers act on the static PlayerData, so NewHero has to put a hero in
// play before a script runs. The expected counts rest on five points per level gained.
class HeroProgressTest : public herotest::HeroWorld {};

// Up `levels` levels: each gain of the next threshold takes exactly one.
void LevelUp(int levels) {
    for (int i = 0; i < levels; ++i)
        PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
}

void Spend(int points) {
    for (int i = 0; i < points; ++i)
        PlayerData::SetVitality();
}

void Reset() {
    PlayerData::RefreshProperty();
    PlayerData::CalculateAdvancedAttributes();
}

TEST_F(HeroProgressTest, CountsUnspentPointsAndThoseAResetWouldHandBack) {
    struct Case {
        const char* name;
        std::function<void()> play;
        int waiting;
    };
    // Nine gains take a level 1 hero to level 10, and with no reset between them all 9 * 5 = 45
    // points are still to claim.
    const Case cases[] = {
        {"a new hero", [] {}, 0},
        {"a level-up alone leaves 5 to claim", [] { LevelUp(1); }, 5},
        {"claimed by a reset, now unspent",
         [] {
             LevelUp(1);
             Reset();
         },
         5},
        {"partly spent",
         [] {
             LevelUp(1);
             Reset();
             Spend(3);
         },
         2},
        {"all spent",
         [] {
             LevelUp(1);
             Reset();
             Spend(5);
         },
         0},
        {"all spent, then a level-up",
         [] {
             LevelUp(1);
             Reset();
             Spend(5);
             LevelUp(1);
         },
         5},
        {"partly spent, then two levels",
         [] {
             // The reset turns the first level's 5 points into unspent ones and spending leaves 3;
             // two more levels add 10 still to claim, so 13 wait.
             LevelUp(1);
             Reset();
             Spend(2);
             LevelUp(2);
         },
         13},
        {"level 10 never reset", [] { LevelUp(9); }, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewHero(1);
        c.play();
        EXPECT_EQ(AttributePointsWaiting(), c.waiting);
    }
}

}  // namespace
