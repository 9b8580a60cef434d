// A game killed while it saves: a child process saves a changing hero in a loop and is killed with
// SIGKILL at random moments. After every kill the slot (and its backup) must load and hold one of
// the states that were written, whole, never a mix; and the next save leaves no temp file behind.
// GLOOMHOLD_CRASH_KILLS sets the number of kills (`make test CRASH_KILLS=10000`).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Game/PlayerData.h"
#include "Game/HeroWorld.h"
#include "Save/PlayerSaveData.h"

namespace {

namespace fs = std::filesystem;
using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using herotest::Gear;
using herotest::HeroWorld;
using herotest::IdOf;

constexpr int kDefaultKills = 300;
constexpr int kItemCycle = 7;

int KillsToRun() {
    const char* text = std::getenv("GLOOMHOLD_CRASH_KILLS");
    const int kills = text && *text ? std::atoi(text) : 0;
    return kills > 0 ? kills : kDefaultKills;
}

// State k of the hero: k coins and k % 7 swords in the backpack, so a file that mixed two saves, or
// held half of one, shows as a pair that does not match.
void StepTo(int k) {
    PlayerData::GainCoins(1);
    if (k % kItemCycle == 0) {
        for (int j = k - kItemCycle + 1; j < k; ++j)
            PlayerData::RemoveBackpackManager(IdOf(j));
    } else {
        PlayerData::AddBackpackManager(Gear<Sword>(k, "短剑"));
    }
}

// The state a save file holds, or -1 when its two marks disagree.
int StateOf(const PlayerSaveData::PlayerData& record) {
    const int k = record.coins;
    return static_cast<int>(record.backpackManager.Size()) == k % kItemCycle ? k : -1;
}

[[noreturn]] void SaveForEver(int from, int report) {
    for (int k = from;; ++k) {
        StepTo(k);
        PlayerData::SavePlayerData();
        [[maybe_unused]] const ssize_t written = ::write(report, &k, sizeof k);
    }
}

// The last state the child reported saved, reading until the pipe is empty.
int LastReported(int pipe, int lastKnown) {
    int k = 0;
    while (::read(pipe, &k, sizeof k) == static_cast<ssize_t>(sizeof k))
        lastKnown = k;
    return lastKnown;
}

class SaveCrashTest : public HeroWorld {
protected:
    bool TempFilesLeft() const {
        for (const auto& entry : fs::directory_iterator(folder_.Path() + "/data"))
            if (entry.path().filename().string().find(".tmp-") != std::string::npos) return true;
        return false;
    }
};

TEST_F(SaveCrashTest, AKilledSaveLeavesTheSlotWithOneOfTheStatesWritten) {
    const int kills = KillsToRun();
    NewHero(1);
    int saved = 0;  // the state the slot is known to hold
    std::mt19937 random(20261224);
    // Up to a few saves' time: most kills land inside a save, some between two.
    std::uniform_int_distribution<int> delayMicros(0, 4000);
    int leftTemp = 0;
    for (int kill = 0; kill < kills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill + 1));
        int report[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            SaveForEver(saved + 1, report[1]);
        }
        ::close(report[1]);
        ::usleep(static_cast<useconds_t>(delayMicros(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: a save failed";
        ::fcntl(report[0], F_SETFL, O_NONBLOCK);
        const int reported = LastReported(report[0], saved);
        ::close(report[0]);

        // The slot holds a state that was written: the last reported one, or the one whose save was
        // done but not yet reported.
        const int state = StateOf(PlayerSaveData::ReadSaveFile(SlotFile(1)));
        ASSERT_GE(state, reported) << "a reported save was lost";
        ASSERT_LE(state, reported + 1);
        if (fs::exists(SlotFile(1) + ".bak")) {
            const int backup = StateOf(PlayerSaveData::ReadSaveFile(SlotFile(1) + ".bak"));
            ASSERT_GE(backup, 0) << "the backup is not a state that was written";
            ASSERT_LE(backup, state);
        }
        leftTemp += TempFilesLeft() ? 1 : 0;

        // The game starts again from the slot; its next save sweeps what the kill left.
        PlayerData::LoadPlayerData(1);
        ASSERT_EQ(PlayerData::Coins(), state);
        PlayerData::SavePlayerData();
        ASSERT_FALSE(TempFilesLeft()) << "a temp file survived the next save";
        saved = state;
    }
    RecordProperty("kills", kills);
    RecordProperty("killsThatLeftATempFile", leftTemp);
    RecordProperty("lastState", saved);
    // Kills that never landed inside a write would prove nothing.
    if (kills >= 100) {
        EXPECT_GT(leftTemp, 0);
    }
    EXPECT_GT(saved, 0);
}

}  // namespace
