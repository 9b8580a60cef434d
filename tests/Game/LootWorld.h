#pragma once
// Worlds for the loot, item text and shop tests. LootWorld: a game world of its own with a fixed seed
// and a capture of the debug log. ShopWorld adds what a hero needs: a temp data folder, settings with
// a known save key and vector, and a local "now" the test moves by hand. The world goes with the test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Platform/Clock.h"
#include "Platform/TempFolder.h"

namespace loottest {

class LootWorld : public ::testing::Test {
protected:
    explicit LootWorld(std::uint64_t seed = 11) : seed_(seed) {}

    void SetUp() override { Launch(); }
    void TearDown() override {
        log_.reset();
        world_.reset();
    }

    std::size_t LogCount(const std::string& text) const { return log_->Count(text); }

    // A world of the test's seed, as Options() gives it, with a capture of its log.
    virtual void Launch() {
        world_ = std::make_unique<engine::World>(Options());
        log_ = std::make_unique<engine::LogCapture>();
    }
    virtual engine::WorldOptions Options() const {
        engine::WorldOptions options;
        options.seed = seed_;
        return options;
    }
    // A new world in place of the test's, for the next row of a table.
    void Relaunch() {
        log_.reset();
        world_.reset();
        Launch();
    }

    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::LogCapture> log_;
    std::uint64_t seed_;
};

class ShopWorld : public LootWorld {
protected:
    void Launch() override {
        LootWorld::Launch();
        engine::Settings settings = engine::Settings::Load(folder_ / "settings.toml");
        settings.SetSaveKeyHex("8f0e1d2c3b4a59687766554433221100");
        settings.SetSaveIvHex("00112233445566778899aabbccddeeff");
        engine::Settings::Install(std::move(settings));
        platform::Clock::SetSource([this] { return now_; });
    }
    engine::WorldOptions Options() const override {
        engine::WorldOptions options = LootWorld::Options();
        options.dataFolder = folder_.Path() + "/data";
        options.settingsFile = folder_ / "settings.toml";
        return options;
    }

    // A new hero in slot 1, made and read back the way the save-slot screen does it (level 1).
    void NewHero() {
        GlobalData::SaveIndex() = 1;
        GlobalClass::PlayerData::LoadPlayerData(1);
    }
    // A new world with a new hero, for the next row of a table.
    void FreshHero() {
        Relaunch();
        std::filesystem::remove(SaveFile());
        NewHero();
    }
    // Gains exactly the experience of each next level until the hero stands at `level`.
    static void RaiseHeroTo(int level) {
        using GlobalClass::PlayerData;
        while (PlayerData::Level() < level)
            PlayerData::GainExperience(PlayerData::RequiredExp() - PlayerData::CurrentExp());
    }
    void Advance(double seconds) { now_ = now_.AddSeconds(seconds); }

    std::string SaveFile() const { return folder_.Path() + "/data/playerdata_1.sav"; }

    platform::testsupport::TempFolder folder_;
    platform::DateTime now_ = platform::Clock::FromLocal(2026, 1, 15, 10, 30);
};

// Chance checks: a count of `n` draws with probability `p` lies within `sigmas` standard deviations.
inline void ExpectBinomial(std::size_t count, std::size_t n, double p, double sigmas = 5) {
    const double mean = static_cast<double>(n) * p;
    const double sd = std::sqrt(static_cast<double>(n) * p * (1 - p));
    EXPECT_NEAR(static_cast<double>(count), mean, sigmas * sd) << "expected about " << mean << " of " << n;
}

}  // namespace loottest
