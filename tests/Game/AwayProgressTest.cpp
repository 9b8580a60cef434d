// The rules of how much time away a start plays, how a stretch of it reads, and the away world's seed.
#include <gtest/gtest.h>

#include <set>

#include "Game/AwayProgress.h"
#include "Platform/Clock.h"

namespace {

using GlobalClass::AwayProgress;

// Runs the static functions of AwayProgress on fixed moments and numbers, so no result depends on
// the present time. The first test measures from a mark to a later or earlier moment under a cap
// in hours, the second turns seconds into text, and the third derives a seed from the game's seed
// and the mark.
TEST(AwayProgress, TheTimeSinceTheMarkIsPlayedUpToTheCapAndNothingForAClockSetBack) {
    const platform::DateTime since = platform::Clock::FromLocal(2026, 5, 4, 9, 0, 0);
    struct Case {
        double secondsLater;
        int capHours;
        double played;
    };
    // With a cap of 12 hours, 43201 seconds play as 43200. Half a second is kept as it is, and a
    // moment before the mark gives 0, not a negative time.
    for (const Case& c : {Case{7200, 12, 7200}, Case{12 * 3600, 12, 12 * 3600},
                          Case{12 * 3600 + 1, 12, 12 * 3600}, Case{30 * 86400, 24, 24 * 3600},
                          Case{0.5, 1, 0.5}, Case{0, 12, 0}, Case{-1, 12, 0}, Case{-400 * 86400.0, 12, 0}}) {
        SCOPED_TRACE(c.secondsLater);
        EXPECT_DOUBLE_EQ(AwayProgress::SecondsToPlay(since, since.AddSeconds(c.secondsLater), c.capHours),
                         c.played);
    }
}

TEST(AwayProgress, AStretchOfTimeReadsInTheLargestUnitsThatMatter) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Units are cut off, not rounded: 3599 seconds read as 59 minutes. Days begin at 48 hours, so
    // 47:59 still reads in hours, and beside days the minutes are dropped, as with the 1234
    // seconds (20 minutes) of the last case.
    for (const Case& c :
         {Case{0, "不到 1 分钟"}, Case{59.9, "不到 1 分钟"}, Case{60, "1 分钟"}, Case{3599, "59 分钟"},
          Case{3600, "1 小时"}, Case{2 * 3600 + 5 * 60, "2 小时 5 分钟"},
          Case{47 * 3600 + 59 * 60, "47 小时 59 分钟"}, Case{48 * 3600, "2 天"},
          Case{(307 * 24 + 4) * 3600.0 + 1234, "307 天 4 小时"}}) {
        EXPECT_EQ(AwayProgress::DurationText(c.seconds), c.text) << c.seconds;
    }
}

TEST(AwayProgress, TheAwayWorldsSeedIsNeverTheGamesAndFollowsTheMark) {
    GlobalClass::PlayerSaveData::ExploringMark mark{platform::Clock::FromLocal(2026, 5, 4, 9, 0, 0), 2};
    std::set<std::uint64_t> seeds;
    for (std::uint64_t seed : {0ull, 1ull, 7ull, 20260504ull}) {
        const std::uint64_t away = AwayProgress::AwaySeed(seed, mark);
        EXPECT_NE(away, seed);
        EXPECT_EQ(away, AwayProgress::AwaySeed(seed, mark)) << "the same seed and mark, the same world";
        seeds.insert(away);
    }
    // One microsecond later is already another mark, so the seed must take in more than whole
    // seconds. The set then holds five: four game seeds at the first mark, and seed 7 again at
    // this one.
    mark.since = mark.since.AddSeconds(1e-6);
    seeds.insert(AwayProgress::AwaySeed(7, mark));
    EXPECT_EQ(seeds.size(), 5u) << "another seed or another moment, another world";
}

}  // namespace
