// The game's host as the window plays it, its saves written behind on a slow or failing disk: a
// failed sale's save is told at the next frame with the line and count a failure at once gives, the
// next sale writes the slot, quitting writes the last sale before the folder's lock goes, a hundred
// sales leave the slot as the last one, and a new hero that cannot be written still gets the
// save-slot screen's line.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Controls.h"
#include "Engine/Errors.h"
#include "Engine/GameLoop.h"
#include "Engine/Scene.h"
#include "Engine/Settings.h"
#include "Game/GlobalData.h"
#include "Game/HeroWorld.h"
#include "Game/PlayerData.h"
#include "Host/GameHost.h"
#include "Platform/Aes.h"
#include "Platform/Files.h"
#include "Platform/FolderLock.h"
#include "Platform/SlowFiles.h"
#include "Platform/TempFolder.h"
#include "Platform/WriteBehind.h"
#include "Save/SaveText.h"
#include "Screens/ItemPanelManager.h"

namespace {

using GlobalClass::PlayerData;
using platform::testsupport::SlowFiles;

constexpr const char* kKeyHex = "00112233445566778899aabbccddeeff";
constexpr const char* kIvHex = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";

class WindowPlayHost : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(DataFolder());
        std::ofstream(folder_ / "settings.toml")
            << "[save]\nkey = \"" << kKeyHex << "\"\niv = \"" << kIvHex << "\"\n";
    }
    void TearDown() override {
        loop_ = nullptr;
        host_.reset();
    }

    // The game on the folder, its files through the test's layer, its saves written behind or at once.
    void Start(bool writeBehind, int scene = 1) {
        host::HostOptions options;
        options.dataDir = DataFolder();
        options.configFile = folder_ / "settings.toml";
        options.assetsDir = std::string(GLOOMHOLD_SOURCE_DIR) + "/assets";
        options.seed = 5;
        options.scene = scene;
        options.logFile = false;
        options.writeBehind = writeBehind;
        options.files = &files_;
        host_ = std::make_unique<host::GameHost>(options);
        loop_ = &host_->Loop();
    }
    void Quit() {
        loop_ = nullptr;
        host_.reset();
    }

    // Slot 1's hero with `count` swords of price 90 in its backpack, saved, on the item screen.
    void HeroWithSwordsOnTheItemScreen(int count) {
        GlobalData::SaveIndex() = 1;
        PlayerData::LoadPlayerData(1);
        for (int i = 0; i < count; ++i) {
            auto sword = herotest::Blade(100 + i, "长剑", 1.25f, 2, 7);
            sword->itemPrice = 90;
            PlayerData::AddBackpackManager(sword);
        }
        PlayerData::SavePlayerData();
        host_->World().FinishWrites();  // nothing of the setting up is left to write
        engine::Scenes::Load(5);
        loop_->ApplyPendingScene();
        Frame();
    }
    void Frame() { loop_->RunFrame(1.0 / 60); }
    // A tap on the first entry of the backpack and one on the sell button, as a player sells.
    void SellTheFirstEntry() {
        auto* panel = dynamic_cast<screens::ItemPanelManager*>(
            loop_->CurrentScene()->FindBehaviour("ItemPanelManager"));
        ASSERT_NE(panel, nullptr);
        ASSERT_FALSE(panel->ItemList().empty());
        ASSERT_TRUE(loop_->Press(*panel->ItemList().front()));
        ASSERT_TRUE(loop_->Press(*loop_->CurrentScene()->Root().FindAs<engine::Button>("SellButton")));
    }
    // The text of the hero in play as a save writes it.
    static std::string SaveTextOfTheHero() {
        return GlobalClass::WriteSaveText(PlayerData::SaveRecord(), engine::Settings::Current().TypeModule(),
                                          GlobalClass::SaveTextReuse::Fresh);
    }
    std::string DecryptedSlot(int slot) const {
        return platform::DecryptAes128Cbc(platform::ReadFileBytes(SlotFile(slot)),
                                          platform::ParseHexBlock(kKeyHex), platform::ParseHexBlock(kIvHex));
    }
    std::string DataFolder() const { return folder_.Path() + "/data"; }
    std::string SlotFile(int slot) const {
        return DataFolder() + "/playerdata_" + std::to_string(slot) + ".sav";
    }

    platform::testsupport::TempFolder folder_;
    SlowFiles files_;
    std::unique_ptr<host::GameHost> host_;
    engine::GameLoop* loop_ = nullptr;
};

TEST_F(WindowPlayHost, AFailedSaleSaveIsToldAtTheNextFrameWithTheLineAFailureAtOnceGives) {
    struct Told {
        std::uint64_t atThePress = 0;
        std::uint64_t atTheNextFrame = 0;
        std::uint64_t atTheFrameAfter = 0;
        std::string line;
    };
    // A new hero in slot 1 sells a sword, and the save's first sync fails.
    const auto sellWithTheFirstSyncFailing = [&](bool writeBehind) {
        std::filesystem::remove(SlotFile(1));
        std::filesystem::remove(SlotFile(1) + ".bak");
        Told told;
        Start(writeBehind);
        HeroWithSwordsOnTheItemScreen(2);
        const std::uint64_t before = engine::CallbackErrorCount();
        files_.FailSyncs({{1, EIO}});
        SellTheFirstEntry();
        told.atThePress = engine::CallbackErrorCount() - before;
        if (platform::WriteBehind* writer = host_->World().Writer()) writer->WaitForAll();
        Frame();
        told.atTheNextFrame = engine::CallbackErrorCount() - before;
        Frame();
        told.atTheFrameAfter = engine::CallbackErrorCount() - before;
        told.line = engine::LastCallbackError();
        return told;
    };
    const Told atOnce = sellWithTheFirstSyncFailing(false);
    Quit();
    const Told behind = sellWithTheFirstSyncFailing(true);
    EXPECT_EQ(atOnce.atThePress, 1u);
    EXPECT_EQ(behind.atThePress, 0u) << "the press returned before the write";
    EXPECT_EQ(behind.atTheNextFrame, 1u);
    EXPECT_EQ(behind.atTheFrameAfter, 1u) << "told once";
    EXPECT_EQ(behind.line, atOnce.line);
    EXPECT_EQ(behind.line.rfind("press SellButton: cannot sync ", 0), 0u) << behind.line;

    // The next sale's save tries again, and writes the slot.
    const std::uint64_t errors = engine::CallbackErrorCount();
    SellTheFirstEntry();
    host_->World().FinishWrites();
    Frame();
    EXPECT_EQ(engine::CallbackErrorCount(), errors);
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
    EXPECT_TRUE(DecryptedSlot(1) == SaveTextOfTheHero()) << "the slot holds another save than the last";
}

TEST_F(WindowPlayHost, AWindowAsleepLooksAgainWhileASaveIsWrittenAndAtOnceWhenItFailed) {
    Start(true);
    HeroWithSwordsOnTheItemScreen(2);
    Frame();
    const auto dueIn = [&] { return loop_->NextDueTime() - loop_->Clock().time; };
    EXPECT_GT(dueIn(), 1) << "nothing on the item screen moves by itself";
    files_.HoldWrites();
    files_.FailSyncs({{1, EIO}});
    SellTheFirstEntry();
    files_.AwaitHeldWrite();
    EXPECT_LE(dueIn(), 0.05 + 1e-9) << "a save still being written";
    files_.LetWritesThrough();
    host_->World().Writer()->WaitForAll();
    EXPECT_EQ(loop_->NextDueTime(), -std::numeric_limits<double>::infinity()) << "a failure to tell";
    Frame();
    EXPECT_GT(dueIn(), 1) << "told";
}

TEST_F(WindowPlayHost, QuittingWritesTheLastSaleBeforeTheFolderIsUnlocked) {
    Start(true);
    HeroWithSwordsOnTheItemScreen(4);
    files_.SetSyncTime(std::chrono::milliseconds(10));
    for (int sale = 0; sale < 3; ++sale) {
        SellTheFirstEntry();
        Frame();
    }
    files_.HoldWrites();
    SellTheFirstEntry();
    const std::string last = SaveTextOfTheHero();
    files_.AwaitHeldWrite();

    // Another game tries the folder while the host ends, until the held write is let through.
    bool lockedThroughout = true;
    std::thread secondGame([&] {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
        while (std::chrono::steady_clock::now() < until && lockedThroughout) {
            try {
                platform::FolderLock lock(DataFolder());
                lockedThroughout = false;
            } catch (const platform::FolderLockError&) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        files_.LetWritesThrough();
    });
    Quit();
    secondGame.join();
    EXPECT_TRUE(lockedThroughout) << "the folder was free before the last save was written";
    EXPECT_TRUE(DecryptedSlot(1) == last) << "the slot holds another save than the last";
}

TEST_F(WindowPlayHost, AHundredSalesOnASlowDiskLeaveTheSlotAsTheLastSale) {
    Start(true);
    HeroWithSwordsOnTheItemScreen(100);
    files_.SetSyncTime(std::chrono::milliseconds(5));
    const std::uint64_t errors = engine::CallbackErrorCount();
    for (int sale = 0; sale < 100; ++sale) {
        SellTheFirstEntry();
        Frame();
    }
    EXPECT_TRUE(PlayerData::BackpackManager().Empty());
    const std::string last = SaveTextOfTheHero();
    host_->World().FinishWrites();
    EXPECT_EQ(engine::CallbackErrorCount(), errors);
    Quit();
    EXPECT_TRUE(DecryptedSlot(1) == last) << "the slot holds another save than the last";
    // The backup is a whole earlier save.
    const std::string backup =
        platform::DecryptAes128Cbc(platform::ReadFileBytes(SlotFile(1) + ".bak"),
                                   platform::ParseHexBlock(kKeyHex), platform::ParseHexBlock(kIvHex));
    EXPECT_FALSE(backup == last);
    EXPECT_NO_THROW(GlobalClass::PlayerSaveData::ParseSaveDocument(backup, "the backup"));
}

TEST_F(WindowPlayHost, ANewHeroThatCannotBeWrittenStillGetsTheSaveSlotScreensLine) {
    Start(true, 0);
    Frame();
    const std::uint64_t errors = engine::CallbackErrorCount();
    files_.FailSyncs({{1, EIO}});
    ASSERT_TRUE(loop_->Press(*loop_->CurrentScene()->Root().FindAs<engine::Button>("SlotButton0")));
    host_->World().FinishWrites();
    Frame();
    const auto* error = loop_->CurrentScene()->Root().FindAs<engine::Label>("LoginError");
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->IsShownInTree());
    EXPECT_EQ(error->Text(), "存档 1 无法创建：数据文件夹无法写入。");
    EXPECT_EQ(engine::Scenes::Current(), 0);
    EXPECT_EQ(engine::CallbackErrorCount(), errors) << "the screen told it; nothing is told again later";
    EXPECT_FALSE(std::filesystem::exists(SlotFile(1)));
}

}  // namespace
