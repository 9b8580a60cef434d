// The save key is made once per settings file. Games that share a settings file (one per data
// folder) and ask for a key together make one between them and all use it, with or without file
// locks; a game whose settings were read before the key was stored takes that key and never writes
// over it, not even when it saves a choice of its own; a refusal stores nothing; and the temp files a
// killed write left (they may hold a key) go at the next write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "Platform/FileLayer.h"
#include "Platform/Services.h"
#include "SettingsFile.h"

namespace {

namespace fs = std::filesystem;
using engine::Settings;
using Source = engine::Settings::SaveKeySource;
using SettingsSaveKeyTest = enginetest::SettingsFile;

// A file system that has no locks (some network ones): flock fails with ENOLCK.
class NoLocks : public platform::FileLayer {
public:
    int Lock(int) override {
        errno = ENOLCK;
        return -1;
    }
};

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

int ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<int>(info.st_mode & 0777);
}

void Plant(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

constexpr const char* kStoredKey =
    "[save]\nkey = \"000102030405060708090a0b0c0d0e0f\"\n"
    "iv = \"0f0e0d0c0b0a09080706050403020100\"\n";

TEST_F(SettingsSaveKeyTest, GamesAskingAtOnceMakeOneKeyAndAllUseIt) {
    constexpr int kGames = 8;
    NoLocks noLocks;
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "with file locks" : "on a file system without locks");
        const std::string path = folder_ / (locks ? "locked.toml" : "unlocked.toml");
        std::vector<Settings> games;
        for (int i = 0; i < kGames; ++i)
            games.push_back(Settings::Load(path));
        std::atomic<int> ready{0};
        std::vector<Source> sources(kGames);
        std::vector<std::string> errors(kGames);
        std::vector<std::thread> threads;
        for (int i = 0; i < kGames; ++i) {
            threads.emplace_back([&, i] {
                platform::Services services;
                if (!locks) services.files = &noLocks;
                const platform::ServicesScope scope(services);
                ++ready;
                while (ready < kGames)
                    std::this_thread::yield();
                try {
                    sources[i] = games[i].EnsureSaveKey([] {});
                } catch (const std::exception& e) {
                    errors[i] = e.what();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        const Settings stored = Settings::Load(path);
        ASSERT_TRUE(stored.SaveKeyHex() && stored.SaveIvHex());
        int made = 0;
        for (int i = 0; i < kGames; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(errors[i], "");
            made += sources[i] == Source::MadeHere;
            EXPECT_EQ(games[i].SaveKeyHex(), stored.SaveKeyHex());
            EXPECT_EQ(games[i].SaveIvHex(), stored.SaveIvHex());
        }
        EXPECT_EQ(made, 1);
        EXPECT_EQ(ModeOf(path), 0600);
    }
    for (const std::string& name : NamesIn(folder_.Path()))
        EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name;
}

TEST_F(SettingsSaveKeyTest, AKeyStoredSinceTheSettingsWereReadIsTakenNotMade) {
    for (const char* before : {"", "[game]\nauto_fight = true\n"}) {
        SCOPED_TRACE(before);
        const std::string path = folder_ / "settings.toml";
        fs::remove(path);
        if (*before) Plant(path, before);
        Settings late = Settings::Load(path);
        Settings first = Settings::Load(path);
        EXPECT_EQ(first.EnsureSaveKey([] {}), Source::MadeHere);
        bool asked = false;
        EXPECT_EQ(late.EnsureSaveKey([&] { asked = true; }), Source::StoredByAnother);
        EXPECT_FALSE(asked) << "the refusal is only for a key about to be made";
        EXPECT_EQ(late.SaveKeyHex(), first.SaveKeyHex());
        EXPECT_EQ(late.SaveIvHex(), first.SaveIvHex());
        EXPECT_EQ(late.EnsureSaveKey([] {}), Source::Held);
        EXPECT_EQ(Settings::Load(path).AutoFight(), *before != '\0');
    }
}

TEST_F(SettingsSaveKeyTest, ASettingsSaveNeverDropsAKeyTheFileHolds) {
    const std::string path = folder_ / "settings.toml";
    Settings late = Settings::Load(path);
    Settings first = Settings::Load(path);
    first.EnsureSaveKey([] {});
    late.SetAutoFight(true);
    late.Save();
    const Settings stored = Settings::Load(path);
    EXPECT_EQ(stored.SaveKeyHex(), first.SaveKeyHex());
    EXPECT_EQ(stored.SaveIvHex(), first.SaveIvHex());
    EXPECT_TRUE(stored.AutoFight());

    // Settings that hold a key of their own write it: it is the one their saves were made with.
    Settings own = Settings::Load(Write(kStoredKey));
    Plant(path, "");
    own.SetPath(path);
    own.Save();
    EXPECT_EQ(Settings::Load(path).SaveKeyHex(), "000102030405060708090a0b0c0d0e0f");
}

TEST_F(SettingsSaveKeyTest, ARefusalBeforeMakingStoresNothing) {
    for (const char* before :
         {"", "[game]\nauto_fight = true\n", "[save]\nkey = \"000102030405060708090a0b0c0d0e0f\"\n"}) {
        SCOPED_TRACE(before);
        const std::string path = folder_ / "settings.toml";
        fs::remove(path);
        if (*before) Plant(path, before);
        Settings settings = Settings::Load(path);
        EXPECT_THROW(settings.EnsureSaveKey([] { throw engine::DataError("saves need the old key"); }),
                     engine::DataError);
        EXPECT_EQ(Settings::Load(path).SaveIvHex(), std::nullopt);
        EXPECT_EQ(settings.SaveIvHex(), std::nullopt);
        EXPECT_EQ(fs::exists(path), *before != '\0');
    }
}

TEST_F(SettingsSaveKeyTest, TempFilesLeftByAKilledWriteAreSweptByTheNextOne) {
    struct Case {
        const char* name;
        const char* before;  // the settings file before, or none
        bool makeKey;
    };
    for (const Case& c :
         {Case{"a first key", nullptr, true}, Case{"a key beside other settings", "[game]\n", true},
          Case{"a choice saved", kStoredKey, false}, Case{"a first choice saved", nullptr, false}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = folder_ / c.name;
        fs::create_directory(folder);
        const std::string path = folder + "/settings.toml";
        if (c.before) Plant(path, c.before);
        // What a `save new-key` killed before its rename leaves: a temp file holding a key.
        for (const char* name : {".settings.toml.tmp-a1B2c3", ".settings.toml.tmp-Zz9xx0"})
            Plant(folder + "/" + name, kStoredKey);
        // Not settings temp files: another file's, and names the temp files never have.
        const std::set<std::string> others{".other.toml.tmp-a1B2c3", ".settings.toml.tmp-a1B2", "notes.txt",
                                           ".settings.toml.tmp-a1B2c3d"};
        for (const std::string& name : others)
            Plant(folder + "/" + name, "x");
        Settings settings = Settings::Load(path);
        if (c.makeKey) {
            settings.EnsureSaveKey([] {});
        } else {
            settings.SetAutoFight(true);
            settings.Save();
        }
        std::set<std::string> expected = others;
        expected.insert({"settings.toml", ".settings.toml.lock"});
        EXPECT_EQ(NamesIn(folder), expected);
    }
}

TEST_F(SettingsSaveKeyTest, AWriteWaitsForTheGameThatHoldsTheLock) {
    const std::string path = folder_ / "settings.toml";
    const int held = ::open((folder_ / ".settings.toml.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    Settings settings = Settings::Load(path);
    std::atomic<bool> done{false};
    std::thread writer([&] {
        settings.EnsureSaveKey([] {});
        done = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    EXPECT_FALSE(fs::exists(path)) << "written while another game held the lock";
    ::close(held);
    writer.join();
    EXPECT_TRUE(Settings::Load(path).SaveKeyHex());
}

}  // namespace
