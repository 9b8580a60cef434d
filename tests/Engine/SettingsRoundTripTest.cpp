// What loads can be written back and read again: a settings file the game rewrites (a choice on
// the settings screen, a new key) loads at the next start with every value as it was, its unknown
// sections and keys included, and writing it once more changes nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Settings.h"
#include "SettingsFile.h"

namespace {

using SettingsRoundTripTest = enginetest::SettingsFile;

std::string TextOf(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every value the game reads, in one line to compare.
std::string Readings(const engine::Settings& s) {
    std::ostringstream out;
    out << s.SaveKeyHex().value_or("-") << " " << s.SaveIvHex().value_or("-") << " " << s.TypeModule() << " "
        << s.AutoFight() << s.KeepExploring() << s.KeepExploringStopsAfterLoss() << " "
        << s.KeepExploringBackpack() << " " << s.AwayProgress() << " " << s.AwayProgressHours() << " "
        << s.FixedStep() << " " << s.UiFont().value_or("-") << " " << s.ItemSort();
    return out.str();
}

TEST_F(SettingsRoundTripTest, WhatLoadsIsWrittenBackAndReadsTheSame) {
    const char* files[] = {
        "",
        "[save]\nkey = \"000102030405060708090A0B0C0D0E0F\"\niv = \"0f0e0d0c0b0a09080706050403020100\"\n"
        "type_module = \"Gloomhold.Save\"\n",
        "[game]\nauto_fight = true\nkeep_exploring = true\nkeep_exploring_after_loss = \"go_on\"\n"
        "keep_exploring_backpack = 0\naway_progress = false\naway_progress_hours = 24\n",
        "[engine]\nfixed_step = 0.001\n[ui]\nfont = \"/usr/share/fonts/文泉驿.ttf\"\nitem_sort = \"grade\"\n",
        // What the game does not read stays as it was, whatever its keys and values.
        "# a comment\n[\"my mods\"]\n\"é\" = 1\n\"\" = 2\n\"\\u0001\" = 3\nwhen = 1979-05-27T07:32:00Z\n"
        "big = 1e300\nodd = nan\nlist = [1, \"two\", { three = 3 }]\n[[mods.list]]\nname = \"a\\\"b\"\n"
        "[game]\nauto_fight = false\nfuture_choice = \"x\\ty\"\n",
        "game.auto_fight = true\nui = { item_sort = \"slot\" }\n",
    };
    int writtenCount = 0;
    for (const char* file : files) {
        SCOPED_TRACE(file);
        const engine::Settings loaded = engine::Settings::Load(Write(file));
        engine::Settings copy = loaded;
        // A file of its own each time: a write keeps a key the file held (SettingsSaveKeyTest).
        const std::string written = folder_ / ("written-" + std::to_string(++writtenCount) + ".toml");
        copy.SetPath(written);
        copy.Save();
        const engine::Settings reread = engine::Settings::Load(written);
        EXPECT_EQ(Readings(reread), Readings(loaded));
        const std::string first = TextOf(written);
        engine::Settings again = reread;
        again.Save();
        EXPECT_EQ(TextOf(written), first);
    }
}

// The settings screen writes into sections a file may lack, or hold in an inline table.
TEST_F(SettingsRoundTripTest, AChoiceMadeOnTheScreenIsWrittenBesideWhatTheFileHeld) {
    const std::string path = Write("ui = { font = \"a.ttf\" }\n[\"keep me\"]\nx = 1\n");
    engine::Settings settings = engine::Settings::Load(path);
    settings.SetAutoFight(true);
    settings.SetItemSort("level");
    settings.SetAwayProgressHours(4);
    settings.Save();
    const engine::Settings reread = engine::Settings::Load(path);
    EXPECT_TRUE(reread.AutoFight());
    EXPECT_EQ(reread.ItemSort(), "level");
    EXPECT_EQ(reread.UiFont(), "a.ttf");
    EXPECT_EQ(reread.AwayProgressHours(), 4);
    EXPECT_NE(TextOf(path).find("keep me"), std::string::npos);
}

}  // namespace
