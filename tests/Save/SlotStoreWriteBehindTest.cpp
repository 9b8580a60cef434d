// Saves written behind, on the world's writer thread: they reach the disk in the order made, a newer
// save of a slot takes the place of one still waiting (its file and backup end as two real saves),
// the bytes the writer writes are its own, every read of a slot waits for its pending save, a
// failed write is told once under where it was made and the next save tries again, and a new hero
// is on disk, or its failure thrown, before its load returns.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "Engine/World.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Platform/Files.h"
#include "Platform/SlowFiles.h"
#include "Platform/WriteBehind.h"
#include "Save/PlayerSaveData.h"
#include "Save/SlotStore.h"

namespace {

using GlobalClass::PlayerData;
using GlobalClass::PlayerSaveData;
using GlobalClass::SlotStore;
using herotest::HeroWorld;
using platform::testsupport::SlowFiles;

class WriteBehindSaves : public HeroWorld {
protected:
    void SetUp() override {
        HeroWorld::SetUp();
        RelaunchWith([this](engine::WorldOptions& options) {
            options.writeBehind = true;
            options.files = &files_;
        });
        NewHero(1);
    }

    // A hero with `coins` coins saved into `slot`, as the world writes saves. The hero in play is
    // only saved to its own slot; another slot gets a copy of it through the save file's operation,
    // which writes the same way.
    void SaveWithCoins(int slot, int coins) {
        GlobalData::SaveIndex() = slot;
        if (slot == PlayerData::SaveIndex()) {
            PlayerData::GainCoins(coins - PlayerData::Coins());
            PlayerData::SavePlayerData();
            return;
        }
        PlayerSaveData::PlayerData copy = PlayerData::SaveRecord();
        copy.coins = coins;
        PlayerSaveData::SaveDataToStorage(copy);
    }
    static int CoinsIn(const std::string& path) { return PlayerSaveData::ReadSaveFile(path).coins; }
    // The files the finished writes replaced, save files only (not the backups' renames).
    std::vector<std::string> SlotsWritten() const {
        std::vector<std::string> slots;
        for (const std::string& path : files_.Replaced())
            if (path.ends_with(".sav")) slots.push_back(std::filesystem::path(path).filename().string());
        return slots;
    }
    // Runs `read` while the writes are held, letting them through a little later from another thread:
    // a read that does not wait for them sees the disk as it was before.
    template <class F>
    auto WhileTheWriteIsHeld(F&& read) {
        files_.AwaitHeldWrite();
        std::thread letGo([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            files_.LetWritesThrough();
        });
        auto result = read();
        letGo.join();
        return result;
    }

    // The message of the DataError `act` throws when the first sync fails, in a world on the same
    // folder, settings and file layer that writes each save at once: the message the game gives there.
    std::string FailureAtOnce(const std::function<void()>& act) {
        engine::WorldOptions options = world_->Options();
        options.writeBehind = false;
        const engine::World atOnce(options);
        engine::Settings settings = engine::Settings::Load(folder_ / "settings.toml");
        settings.SetSaveKeyHex(herotest::kKeyHex);
        settings.SetSaveIvHex(herotest::kIvHex);
        engine::Settings::Install(std::move(settings));
        files_.FailSyncs({{1, EIO}});
        try {
            act();
        } catch (const engine::DataError& e) {
            return e.what();
        }
        ADD_FAILURE() << "nothing failed";
        return {};
    }

    SlowFiles files_;
};

TEST_F(WriteBehindSaves, SavesOfSeveralSlotsReachTheDiskInTheOrderMadeOffTheSavingThread) {
    const std::size_t before = SlotsWritten().size();
    files_.HoldWrites();
    SaveWithCoins(3, 10);
    files_.AwaitHeldWrite();
    SaveWithCoins(1, 20);
    SaveWithCoins(2, 30);
    files_.LetWritesThrough();
    world_->FinishWrites();
    std::vector<std::string> written = SlotsWritten();
    written.erase(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(before));
    EXPECT_EQ(written,
              (std::vector<std::string>{"playerdata_3.sav", "playerdata_1.sav", "playerdata_2.sav"}));
    EXPECT_NE(files_.SyncThread(), std::this_thread::get_id());
    EXPECT_EQ(CoinsIn(SlotFile(3)), 10);
    EXPECT_EQ(CoinsIn(SlotFile(1)), 20);
    EXPECT_EQ(CoinsIn(SlotFile(2)), 30);
}

TEST_F(WriteBehindSaves, ANewerSaveOfAWaitingSlotTakesItsPlaceAndTheBackupIsTheSaveWrittenBefore) {
    files_.HoldWrites();
    SaveWithCoins(1, 1);  // under way: held before its first byte
    files_.AwaitHeldWrite();
    const std::size_t before = SlotsWritten().size();
    // The kept cipher text of the slot changes in place with each of these; the held write must
    // still write the bytes of its own save.
    SaveWithCoins(1, 2);
    SaveWithCoins(1, 3);
    files_.LetWritesThrough();
    world_->FinishWrites();
    EXPECT_EQ(SlotsWritten().size() - before, 2u) << "the save of 2 coins was replaced unwritten";
    EXPECT_EQ(CoinsIn(SlotFile(1)), 3) << "the file ends as the last save";
    EXPECT_EQ(CoinsIn(SlotFile(1) + ".bak"), 1) << "the backup is the save written before it";
    EXPECT_EQ(engine::CallbackErrorCount(), 0u);
}

TEST_F(WriteBehindSaves, EveryReadOfASlotWaitsForItsPendingSave) {
    struct Case {
        const char* name;
        // True when the read saw the save of `coins` coins just made in `slot` (a slot without a file
        // before it).
        std::function<bool(int slot, int coins)> sawTheSave;
    };
    const auto path = [this](int slot) { return SlotFile(slot); };
    const Case cases[] = {
        {"ReadIfThere",
         [&](int slot, int coins) {
             const auto text = SlotStore::ReadIfThere(path(slot));
             return text && PlayerSaveData::ParseSaveDocument(text->View(), "read").coins == coins;
         }},
        {"ReadSaveFile", [&](int slot, int coins) { return CoinsIn(path(slot)) == coins; }},
        {"LoadDataFromStorage",
         [](int, int coins) {
             const auto record = PlayerSaveData::LoadDataFromStorage();
             return record && record->coins == coins;
         }},
        {"a load of the slot",
         [](int slot, int coins) {
             PlayerData::LoadPlayerData(slot);
             return PlayerData::Coins() == coins;
         }},
        {"HasFile", [&](int slot, int) { return SlotStore::HasFile(path(slot)); }},
        {"GetSaveTime", [](int slot, int) { return PlayerData::GetSaveTime(slot) != "1900-01-01 00:00:00"; }},
        {"SaveFilesInDataFolder",
         [](int slot, int) {
             const std::vector<std::string> names = SlotStore::SaveFilesInDataFolder();
             return std::find(names.begin(), names.end(), "playerdata_" + std::to_string(slot) + ".sav") !=
                    names.end();
         }},
    };
    int slot = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++slot;
        ASSERT_FALSE(platform::FileExists(path(slot)));
        files_.HoldWrites();
        SaveWithCoins(slot, 100 + slot);
        EXPECT_TRUE(WhileTheWriteIsHeld([&] { return c.sawTheSave(slot, 100 + slot); }));
    }
}

TEST_F(WriteBehindSaves, AFailedWriteIsToldOnceUnderWhereItWasMadeAndTheNextSaveTriesAgain) {
    const std::string expected = "save: " + FailureAtOnce([] {
                                     GlobalData::SaveIndex() = 1;
                                     PlayerData::LoadPlayerData(1);
                                     PlayerData::SavePlayerData();
                                 });
    const std::uint64_t errors = engine::CallbackErrorCount();
    files_.FailSyncs({{1, EIO}});
    SaveWithCoins(1, 40);  // returns: the write happens after
    world_->Writer()->WaitForAll();
    EXPECT_EQ(engine::CallbackErrorCount(), errors) << "told on the saving thread, not by the writer";
    world_->ReportFailedWrites();
    EXPECT_EQ(engine::CallbackErrorCount(), errors + 1);
    EXPECT_EQ(engine::LastCallbackError(), expected);
    EXPECT_TRUE(log_->Contains(expected));
    world_->ReportFailedWrites();
    EXPECT_EQ(engine::CallbackErrorCount(), errors + 1) << "told once";
    EXPECT_NE(CoinsIn(SlotFile(1)), 40) << "the failed save is not on disk";

    SaveWithCoins(1, 41);
    world_->FinishWrites();
    EXPECT_EQ(engine::CallbackErrorCount(), errors + 1);
    EXPECT_EQ(CoinsIn(SlotFile(1)), 41) << "the next save wrote the slot";
}

TEST_F(WriteBehindSaves, ANewHeroIsOnDiskWhenItsLoadReturnsAndAFailureOfItsWriteIsThrown) {
    NewHero(2);
    EXPECT_TRUE(std::filesystem::exists(SlotFile(2))) << "written before the load returned";

    const std::string expected = FailureAtOnce([] {
        GlobalData::SaveIndex() = 3;
        PlayerData::LoadPlayerData(3);
    });
    ASSERT_FALSE(std::filesystem::exists(SlotFile(3)));
    const std::uint64_t errors = engine::CallbackErrorCount();
    files_.FailSyncs({{1, EIO}});
    try {
        NewHero(3);
        FAIL() << "the new hero's load did not fail";
    } catch (const engine::DataError& e) {
        EXPECT_EQ(e.what(), expected) << "as the load fails where each save is written at once";
    }
    world_->FinishWrites();
    EXPECT_EQ(engine::CallbackErrorCount(), errors) << "its caller heard of it: nothing is told later";
    EXPECT_FALSE(std::filesystem::exists(SlotFile(3)));
}

}  // namespace
