#pragma once
// The least world a hero test needs: a game world of its own with a fixed seed, a temp data folder,
// settings with a known save key and vector (in a settings file of that folder), a fixed local "now",
// and a capture of the debug log. The world goes with the test, so tests never see each other's.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Engine/Folders.h"
#include "Engine/Log.h"
#include "Engine/Random.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Game/GlobalData.h"
#include "Game/PlayerData.h"
#include "Model/Item.h"
#include "Platform/Aes.h"
#include "Platform/Clock.h"
#include "Platform/Files.h"
#include "Platform/Services.h"
#include "Platform/TempFolder.h"

namespace herotest {

inline constexpr const char* kKeyHex = "000102030405060708090a0b0c0d0e0f";
inline constexpr const char* kIvHex = "f0e1d2c3b4a5968778695a4b3c2d1e0f";

class HeroWorld : public ::testing::Test {
protected:
    explicit HeroWorld(std::uint64_t seed = 7) : seed_(seed) {}

    void SetUp() override { Launch(); }

    void TearDown() override {
        log_.reset();
        world_.reset();
    }

    // The game started again on the same folder and settings: a new world with fresh records, the
    // same seed and "now", and the log capture going on where it was.
    void Relaunch() {
        const std::vector<engine::LogLine> lines = log_ ? log_->Lines() : std::vector<engine::LogLine>{};
        log_.reset();
        world_.reset();
        Launch();
        for (const engine::LogLine& line : lines)
            log_->Append(line);
    }

    // "Now" becomes 10:30 local time on that day.
    void SetToday(int year, int month, int day) {
        const platform::DateTime now = platform::Clock::FromLocal(year, month, day, 10, 30);
        platform::Clock::SetSource([now] { return now; });
        today_ = now;
    }

    // The same with other options for the new world (its caches, a data folder held in memory); the
    // relaunches after it keep them.
    void RelaunchWith(std::function<void(engine::WorldOptions&)> adjust) {
        adjustOptions_ = std::move(adjust);
        Relaunch();
    }

    // Called with the temp path of every durable write just before it replaces its file.
    void BeforeEachRename(std::function<void(const std::string&)> hook) {
        world_->Platform().writeHooks.beforeRename = std::move(hook);
    }

    // A new hero in `slot`, made and read back the way the save-slot screen does it.
    void NewHero(int slot) {
        GlobalData::SaveIndex() = slot;
        GlobalClass::PlayerData::LoadPlayerData(slot);
    }

    std::string SlotFile(int slot) const {
        return folder_.Path() + "/data/playerdata_" + std::to_string(slot) + ".sav";
    }
    std::vector<std::uint8_t> FileBytes(const std::string& path) const {
        return platform::ReadFileBytes(path);
    }

    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        for (const auto& line : log_->Lines())
            texts.push_back(line.text);
        return texts;
    }

    platform::testsupport::TempFolder folder_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<engine::LogCapture> log_;
    std::uint64_t seed_;

private:
    void Launch() {
        engine::WorldOptions options;
        options.dataFolder = folder_.Path() + "/data";
        options.settingsFile = folder_ / "settings.toml";
        options.seed = seed_;
        if (adjustOptions_) adjustOptions_(options);
        world_ = std::make_unique<engine::World>(options);
        engine::Settings settings = engine::Settings::Load(folder_ / "settings.toml");
        settings.SetSaveKeyHex(kKeyHex);
        settings.SetSaveIvHex(kIvHex);
        engine::Settings::Install(std::move(settings));
        if (today_) {
            const platform::DateTime now = *today_;
            platform::Clock::SetSource([now] { return now; });
        } else {
            SetToday(2026, 1, 15);
        }
        log_ = std::make_unique<engine::LogCapture>();
    }

    std::optional<platform::DateTime> today_;
    std::function<void(engine::WorldOptions&)> adjustOptions_;
};

// What `f` makes in a world of its own, put over the current one for the call: one that has kept
// nothing from any save or load before.
template <class F>
auto InANewWorld(F&& f) {
    const engine::World world;
    return f();
}

// ---- save files made by hand ----------------------------------------------------------------

// `text` as a save file encrypted with the test key (or another one).
inline std::vector<std::uint8_t> Encrypt(std::string_view text, const char* keyHex = kKeyHex) {
    return platform::EncryptAes128Cbc(text, platform::ParseHexBlock(keyHex), platform::ParseHexBlock(kIvHex));
}

inline void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// ---- small item makers: only the fields a test looks at are set ----------------------------------

inline platform::Guid IdOf(int n) {
    platform::Guid id;
    id.bytes[0] = static_cast<std::uint8_t>(n & 0xFF);
    id.bytes[1] = static_cast<std::uint8_t>((n >> 8) & 0xFF);
    id.bytes[15] = 0x5A;
    return id;
}

inline EquipmentAffix Affix(const char* type, float lower, float upper = 0) {
    EquipmentAffix affix;
    affix.AffixName = type;
    affix.AffixType = type;
    affix.AffixTypeDesc = type;
    affix.CurrentLowerValue = lower;
    affix.CurrentUpperValue = upper;
    return affix;
}

template <class T>
std::shared_ptr<T> Gear(int id, const char* name, int level = 5) {
    auto item = std::make_shared<T>();
    item->itemId = IdOf(id);
    item->itemName = name;
    item->itemType = 1;
    item->itemLevel = level;
    return item;
}

inline std::shared_ptr<Potion> Potions(int id, int count) {
    auto potion = std::make_shared<Potion>();
    potion->itemId = IdOf(id);
    potion->itemName = "治疗药水";
    potion->itemLevel = 1;
    potion->itemNum = count;
    potion->healthRestoreAmount = 15;
    return potion;
}

inline std::shared_ptr<ArmorShield> Shield(int id, int minDefense, float block) {
    auto shield = Gear<ArmorShield>(id, "小盾");
    shield->ArmorType = 201;
    shield->ArmorMinDefense = minDefense;
    shield->ArmorMaxDefense = minDefense + 3;
    shield->ArmorBlock = block;
    return shield;
}

inline std::shared_ptr<Sword> Blade(int id, const char* name, float speed, int minDamage, int maxDamage) {
    auto sword = Gear<Sword>(id, name);
    sword->WeaponType = 110;
    sword->isOneHanded = true;
    sword->attackSpeed = speed;
    sword->physicalMinattack = minDamage;
    sword->physicalMaxattack = maxDamage;
    return sword;
}

// The names of a container's items in key order, with their keys: "0:短剑".
template <class Map>
std::vector<std::string> KeysAndNames(const Map& items) {
    std::vector<std::string> out;
    for (const auto& e : items)
        out.push_back(e.key + ":" + (e.value && e.value->itemName ? *e.value->itemName : std::string("-")));
    return out;
}

}  // namespace herotest
