// Progress while away, through whole games on a data folder: a hero left keeping exploring plays
// on, at the next start, for the time the player was gone, exactly as the same time played with the
// window open would have played it; the clock decides how much, and the summary tells what it
// brought.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Controls.h"
#include "Engine/GameLoop.h"
#include "Engine/Scene.h"
#include "Engine/Settings.h"
#include "Game/AwayProgress.h"
#include "Game/MapData.h"
#include "Game/PlayerData.h"
#include "Host/GameHost.h"
#include "Model/Item.h"
#include "Platform/Clock.h"
#include "Platform/Files.h"
#include "Save/PlayerSaveData.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::AwayProgress;
using GlobalClass::AwaySummary;
using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;

constexpr double kFrame = 1.0 / 60;
constexpr std::uint64_t kSeed = 20260504;

// The first monster map of area 1, the second button of the main screen.
constexpr int kMapButton = 1;

void Press(engine::GameLoop& loop, const std::string& name) {
    auto* button = dynamic_cast<engine::Button*>(loop.CurrentScene()->FindControl(name));
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(loop.Press(*button)) << name;
    loop.ApplyPendingScene();
}

void Frames(engine::GameLoop& loop, long long count) {
    for (long long i = 0; i < count; ++i)
        loop.RunFrame(kFrame);
}

// What the player does to set out with keep exploring on: the slot, the first monster map, its first
// group, 开始探索 (the screens' frames between, as a player sees them).
void SetOut(engine::GameLoop& loop) {
    Frames(loop, 1);
    Press(loop, "SlotButton0");
    Frames(loop, 1);
    Press(loop, "MapButton" + std::to_string(kMapButton));
    Press(loop, "GroupButton0");
    Press(loop, "ActionButton");
}

class AwayPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gloomhold-away-XXXXXX";
        folder_ = mkdtemp(pattern);
        // Chains that go on after a loss and never fill up: a weak hero still plays for hours.
        std::ofstream(folder_ + "/settings.toml") << "[game]\nkeep_exploring = true\n"
                                                     "keep_exploring_after_loss = \"go_on\"\n"
                                                     "keep_exploring_backpack = 0\n";
        LeaveAHeroExploring();
    }
    void TearDown() override { fs::remove_all(folder_); }

    host::HostOptions Options(platform::DateTime start, std::uint64_t seed = kSeed) const {
        host::HostOptions options;
        options.dataDir = folder_ + "/data";
        options.configFile = folder_ + "/settings.toml";
        options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
        options.seed = seed;
        options.clockStart = start;
        options.logFile = false;
        return options;
    }
    std::string SlotFile() const { return folder_ + "/data/playerdata_1.sav"; }
    std::vector<std::uint8_t> SlotBytes() const { return platform::ReadFileBytes(SlotFile()); }
    void PutSlot(const std::vector<std::uint8_t>& bytes) const {
        platform::WriteFileAtomically(SlotFile(), bytes);
        fs::remove(SlotFile() + ".bak");
    }
    void SetSetting(const std::function<void(engine::Settings&)>& change) const {
        engine::Settings settings = engine::Settings::Load(folder_ + "/settings.toml");
        change(settings);
        settings.Save();
    }

    // A new hero sets out on the first monster map with keep exploring on, and the player leaves
    // once a run has ended: the slot's last save says since when the hero has been exploring.
    // With `withLoot`, the player leaves only once the hero also keeps some equipment it found.
    void LeaveAHeroExploring(std::uint64_t seed = 3, bool withLoot = false) {
        host::GameHost game(Options(platform::Clock::FromLocal(2026, 5, 4, 9, 0, 0), seed));
        engine::GameLoop& loop = game.Loop();
        SetOut(loop);
        const auto keepsLoot = [] {
            for (const auto& e : PlayerData::SaveRecord().backpackManager)
                if (dynamic_cast<const Equipment*>(e.value.get())) return true;
            return false;
        };
        for (int i = 0;
             i < 20 * 60 * 60 && !(PlayerData::SaveRecord().exploring && (!withLoot || keepsLoot())); ++i)
            Frames(loop, 1);
        ASSERT_TRUE(PlayerData::SaveRecord().exploring.has_value()) << "no run ended in 20 minutes";
        mark_ = *PlayerData::SaveRecord().exploring;
        since_ = mark_.since;
        left_ = SlotBytes();
    }

    // The game started at `now`: the slot pressed, and frames until the main screen shows (the time
    // away, if any, is played before it). Returns the summary waiting there.
    std::optional<AwaySummary> StartAt(platform::DateTime now, int* framesToMainScreen = nullptr) {
        host::GameHost game(Options(now));
        engine::GameLoop& loop = game.Loop();
        // At once: a frame would move the clock on.
        Press(loop, "SlotButton0");
        int frames = 0;
        while (engine::Scenes::Current() != 1 && frames < 10'000) {
            Frames(loop, 1);
            ++frames;
        }
        EXPECT_EQ(engine::Scenes::Current(), 1);
        if (framesToMainScreen) *framesToMainScreen = frames;
        Frames(loop, 1);
        hero_ = PlayerData::SaveRecord();
        // The backup is the slot as it was before this start saved, read with the game's key.
        if (fs::exists(SlotFile() + ".bak")) before_ = PlayerSaveData::ReadSaveFile(SlotFile() + ".bak");
        shownBody_.clear();
        if (auto* body = dynamic_cast<engine::Label*>(loop.CurrentScene()->FindControl("RunResultBody"));
            body && body->IsShownInTree())
            shownBody_ = body->Text();
        return AwayProgress::Pending();
    }

    // The same time played with the window open: the player starts the game at the moment of the
    // slot's save, sets out as before and lets the hero explore; then quits, and starts again later
    // (when the load's rules apply), and the hero is saved.
    std::vector<std::uint8_t> PlayedWithTheWindowOpen(double seconds) {
        {
            host::GameHost game(Options(since_, AwayProgress::AwaySeed(kSeed, mark_)));
            engine::GameLoop& loop = game.Loop();
            SetOut(loop);
            Frames(loop, std::llround(seconds * 60));
        }
        SetSetting([](engine::Settings& s) { s.SetAwayProgress(false); });
        {
            host::GameHost game(Options(since_.AddSeconds(seconds)));
            engine::GameLoop& loop = game.Loop();
            Frames(loop, 1);
            Press(loop, "SlotButton0");
            PlayerData::SavePlayerData();
        }
        SetSetting([](engine::Settings& s) { s.SetAwayProgress(true); });
        return SlotBytes();
    }

    std::string folder_;
    PlayerSaveData::ExploringMark mark_;
    platform::DateTime since_;
    std::vector<std::uint8_t> left_;  // the slot as the player left it
    PlayerSaveData::PlayerData hero_;
    std::optional<PlayerSaveData::PlayerData> before_;
    std::string shownBody_;
};

std::map<int, int> NewItemsByGrade(const PlayerSaveData::PlayerData& before,
                                   const PlayerSaveData::PlayerData& after) {
    std::set<std::string> known;
    for (const auto& e : before.backpackManager)
        if (e.value) known.insert(e.value->itemId.ToString());
    std::map<int, int> grades;
    for (const auto& e : after.backpackManager) {
        if (!e.value || known.count(e.value->itemId.ToString())) continue;
        const auto* equipment = dynamic_cast<const Equipment*>(e.value.get());
        ++grades[equipment ? equipment->equipmentGrade : -1];
    }
    return grades;
}

TEST_F(AwayPlayTest, TwoHoursAwayGiveTheHeroTwoHoursOfKeepExploringWithTheWindowOpenGive) {
    const double twoHours = 2 * 3600;
    const std::vector<std::uint8_t> played = PlayedWithTheWindowOpen(twoHours);
    ASSERT_NE(played, left_);

    PutSlot(left_);
    const auto summary = StartAt(since_.AddSeconds(twoHours));
    ASSERT_TRUE(summary.has_value());
    EXPECT_FALSE(summary->failed);
    EXPECT_EQ(SlotBytes(), played) << "the same hero, byte for byte";
    EXPECT_EQ(platform::ReadFileBytes(SlotFile() + ".bak"), left_)
        << "the backup keeps the hero as it was left";
    EXPECT_FALSE(hero_.exploring.has_value()) << "back on the main screen, the hero stands still";
}

TEST_F(AwayPlayTest, TheSummaryTellsWhatTheHeroGainedBetweenTheSlotAsLeftAndAsItCameBack) {
    const double threeHours = 3 * 3600;
    int frames = 0;
    const auto summary = StartAt(since_.AddSeconds(threeHours), &frames);
    ASSERT_TRUE(summary.has_value());
    ASSERT_TRUE(before_.has_value());
    const PlayerSaveData::PlayerData& before = *before_;
    const PlayerSaveData::PlayerData& after = hero_;

    EXPECT_DOUBLE_EQ(summary->secondsPlayed, threeHours);
    EXPECT_GT(summary->runsWon + summary->runsLost, 10) << "three hours hold many runs";
    EXPECT_EQ(summary->levelBefore, before.level);
    EXPECT_EQ(summary->levelAfter, after.level);
    EXPECT_GT(after.level, before.level);
    // The experience counts up over the levels.
    EXPECT_EQ(summary->experience, static_cast<long long>(after.currentExp) - before.currentExp);
    EXPECT_EQ(summary->coins, static_cast<long long>(after.coins) - before.coins);
    EXPECT_EQ(summary->lootByGrade, NewItemsByGrade(before, after));
    // The progress bar moved in slices of five game minutes, one a frame.
    EXPECT_GE(frames, 36);
    EXPECT_LE(frames, 40);

    EXPECT_NE(shownBody_.find("离开 3 小时，全部回放。"), std::string::npos) << shownBody_;
    EXPECT_NE(shownBody_.find("胜利 " + std::to_string(summary->runsWon) + " 次"), std::string::npos)
        << shownBody_;
    EXPECT_NE(shownBody_.find("金币 +" + std::to_string(summary->coins)), std::string::npos) << shownBody_;
}

TEST_F(AwayPlayTest, TheClockDecidesHowMuchIsPlayed) {
    SetSetting([](engine::Settings& s) { s.SetAwayProgressHours(1); });
    // What one hour away gives, to compare the capped cases with.
    const auto hour = StartAt(since_.AddSeconds(3600));
    ASSERT_TRUE(hour.has_value());
    const std::vector<std::uint8_t> anHour = SlotBytes();
    ASSERT_NE(anHour, left_);

    struct Case {
        const char* name;
        double secondsAway;
        double played;  // 0: no time away is played, the main screen opens at once
        bool likeAnHour;
    };
    // All on the day of the save: a start on a later day also gives the day's tower tries.
    for (const Case& c :
         {Case{"five hours away, capped at the hour", 5 * 3600, 3600, true},
          Case{"just past the cap", 3601, 3600, true}, Case{"the clock set back", -7200, 0, false},
          Case{"the clock at the save", 0, 0, false}, Case{"under a minute", 59, 0, false}}) {
        SCOPED_TRACE(c.name);
        PutSlot(left_);
        int frames = 0;
        const auto summary = StartAt(since_.AddSeconds(c.secondsAway), &frames);
        if (c.played == 0) {
            EXPECT_FALSE(summary.has_value());
            EXPECT_EQ(frames, 0) << "straight to the main screen";
            EXPECT_EQ(SlotBytes(), left_) << "nothing saved";
            continue;
        }
        ASSERT_TRUE(summary.has_value());
        EXPECT_DOUBLE_EQ(summary->secondsPlayed, c.played);
        EXPECT_DOUBLE_EQ(summary->secondsAway, c.secondsAway);
        if (c.likeAnHour) {
            EXPECT_EQ(SlotBytes(), anHour) << "the capped time is the first hour";
        }
    }
}

// Headless players and tests start every game with the same --seed: the away world must not draw
// the identifiers of the hero's items again (equipment takes its identifier unchecked).
TEST_F(AwayPlayTest, AGameStartedWithTheSeedThatLeftTheHeroPlaysItsTimeAwayToo) {
    fs::remove_all(folder_ + "/data");
    LeaveAHeroExploring(kSeed, /*withLoot=*/true);
    const auto summary = StartAt(since_.AddSeconds(3600));
    ASSERT_TRUE(summary.has_value());
    EXPECT_FALSE(summary->failed);
    EXPECT_GT(summary->runsWon, 0);
}

// Keep exploring plays by the player's rules there too: with a loss set to end the chain, the first
// lost run ends it, the hero stands still for the rest of the time, and the summary says why.
TEST_F(AwayPlayTest, AChainThatEndsWhileAwaySaysWhyAndWhen) {
    SetSetting([](engine::Settings& s) { s.SetKeepExploringStopsAfterLoss(true); });
    const auto summary = StartAt(since_.AddSeconds(3 * 3600));
    ASSERT_TRUE(summary.has_value());
    EXPECT_EQ(summary->runsLost, 1);
    ASSERT_TRUE(summary->stopped.has_value());
    EXPECT_EQ(*summary->stopped, "持续探索已停止：战斗失败");
    EXPECT_GT(summary->stoppedAfter, 0);
    EXPECT_LT(summary->stoppedAfter, 3 * 3600);
    EXPECT_NE(shownBody_.find("持续探索已停止：战斗失败（离开 "), std::string::npos) << shownBody_;
}

TEST_F(AwayPlayTest, WithTheSettingOffTheHeroIsAsItWasLeft) {
    SetSetting([](engine::Settings& s) { s.SetAwayProgress(false); });
    int frames = 0;
    EXPECT_FALSE(StartAt(since_.AddSeconds(5 * 3600), &frames).has_value());
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(SlotBytes(), left_);
}

}  // namespace
