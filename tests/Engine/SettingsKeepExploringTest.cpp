// The keep-exploring settings in settings.toml ([game] keep_exploring, keep_exploring_after_loss,
// keep_exploring_backpack): off, stopping after a loss and a limit of 80 when absent, read back as
// written, and values of the wrong kind refused naming the key.
#include <gtest/gtest.h>

#include <string>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "SettingsFile.h"

namespace {

using SettingsKeepExploringTest = enginetest::SettingsFile;

// Write truncates settings.toml, so each case loads only its own text and nothing carries over
// from the case before.
TEST_F(SettingsKeepExploringTest, TheChoicesReadAsWrittenAndDefaultToOffStopAndEighty) {
    struct Case {
        const char* file;
        bool on;
        bool stopsAfterLoss;
        // The file holds a word here and the getter gives a bool: "stop" reads as true, "go_on" as
        // false, and an absent key as true.
        int backpack;
    };
    // The first two cases differ in whether [game] exists at all; a section without these keys
    // gives the same defaults as an empty file. Each later case sets one key and expects the other
    // two at their defaults. A backpack of 0 must read as 0, not fall back to 80.
    for (const Case& c : {Case{"", false, true, 80}, Case{"[game]\nauto_fight = true\n", false, true, 80},
                          Case{"[game]\nkeep_exploring = true\n", true, true, 80},
                          Case{"[game]\nkeep_exploring_after_loss = \"go_on\"\n", false, false, 80},
                          Case{"[game]\nkeep_exploring_after_loss = \"stop\"\n", false, true, 80},
                          Case{"[game]\nkeep_exploring_backpack = 0\n", false, true, 0},
                          Case{"[game]\nkeep_exploring_backpack = 120\n", false, true, 120}}) {
        SCOPED_TRACE(c.file);
        const engine::Settings settings = engine::Settings::Load(Write(c.file));
        EXPECT_EQ(settings.KeepExploring(), c.on);
        EXPECT_EQ(settings.KeepExploringStopsAfterLoss(), c.stopsAfterLoss);
        EXPECT_EQ(settings.KeepExploringBackpack(), c.backpack);
    }
}

TEST_F(SettingsKeepExploringTest, AValueOfTheWrongKindIsRefusedNamingTheKey) {
    struct Case {
        const char* file;
        const char* key;
    };
    // The kind covers more than the type: "retry" is text but not one of the two words, -1 is
    // whole but negative, and 99999999999 is past the 2147483647 a 32-bit int holds, so it must be
    // refused rather than cut down to fit.
    for (const Case& c :
         {Case{"[game]\nkeep_exploring = \"yes\"\n", "game.keep_exploring"},
          Case{"[game]\nkeep_exploring_after_loss = \"retry\"\n", "game.keep_exploring_after_loss"},
          Case{"[game]\nkeep_exploring_after_loss = true\n", "game.keep_exploring_after_loss"},
          Case{"[game]\nkeep_exploring_backpack = -1\n", "game.keep_exploring_backpack"},
          Case{"[game]\nkeep_exploring_backpack = 8.5\n", "game.keep_exploring_backpack"},
          Case{"[game]\nkeep_exploring_backpack = 99999999999\n", "game.keep_exploring_backpack"}}) {
        SCOPED_TRACE(c.file);
        try {
            engine::Settings::Load(Write(c.file));
            // Reached only when Load returns. The failure is non-fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
    // Settings made without a file start from the same default, and a refused set must leave the
    // value as it was: still 80 after -5.
    engine::Settings settings;
    EXPECT_THROW(settings.SetKeepExploringBackpack(-5), engine::DataError);
    EXPECT_EQ(settings.KeepExploringBackpack(), 80);
}

TEST_F(SettingsKeepExploringTest, SetChoicesAreSavedBesideTheOtherSettings) {
    // One other setting shares [game] with the new keys and one sits in [ui], so the save is
    // checked within a section and across sections.
    const std::string path = Write("[game]\nauto_fight = true\n[ui]\nitem_sort = \"grade\"\n");
    engine::Settings settings = engine::Settings::Load(path);
    // All three values differ from their defaults (off, stop, 80), so a key lost in saving would
    // show up on reading.
    settings.SetKeepExploring(true);
    settings.SetKeepExploringStopsAfterLoss(false);
    settings.SetKeepExploringBackpack(40);
    settings.Save();
    // Loading afresh checks what reached the disk, not what the first object holds in memory.
    const engine::Settings read = engine::Settings::Load(path);
    EXPECT_TRUE(read.KeepExploring());
    EXPECT_FALSE(read.KeepExploringStopsAfterLoss());
    EXPECT_EQ(read.KeepExploringBackpack(), 40);
    EXPECT_TRUE(read.AutoFight());
    EXPECT_EQ(read.ItemSort(), "grade");
}

// [game] away_progress and away_progress_hours: on with 12 hours when absent, 1 to 24 whole hours.
TEST_F(SettingsKeepExploringTest, TheTimeAwayChoicesReadAsWrittenAndRefuseWhatIsNoChoice) {
    struct Case {
        const char* file;
        bool on;
        int hours;
    };
    // 1 and 24 are the ends of the accepted range. Turning the progress off leaves the hours at
    // 12.
    for (const Case& c : {Case{"", true, 12}, Case{"[game]\naway_progress = false\n", false, 12},
                          Case{"[game]\naway_progress_hours = 1\n", true, 1},
                          Case{"[game]\naway_progress_hours = 24\n", true, 24}}) {
        SCOPED_TRACE(c.file);
        const engine::Settings settings = engine::Settings::Load(Write(c.file));
        EXPECT_EQ(settings.AwayProgress(), c.on);
        EXPECT_EQ(settings.AwayProgressHours(), c.hours);
    }
    // 0 and 25 lie just outside the range. A 1 does not pass for true, nor a quoted "12" for a
    // number.
    for (const char* file : {"[game]\naway_progress = 1\n", "[game]\naway_progress_hours = 0\n",
                             "[game]\naway_progress_hours = 25\n", "[game]\naway_progress_hours = 2.5\n",
                             "[game]\naway_progress_hours = \"12\"\n"}) {
        SCOPED_TRACE(file);
        try {
            engine::Settings::Load(Write(file));
            ADD_FAILURE() << "loaded";
        } catch (const engine::DataError& e) {
            // This text also begins game.away_progress_hours, so one search serves both keys.
            EXPECT_NE(std::string(e.what()).find("game.away_progress"), std::string::npos) << e.what();
        }
    }
    engine::Settings settings;
    // The setter keeps the same bounds as the file, and 12 must survive both refusals.
    EXPECT_THROW(settings.SetAwayProgressHours(0), engine::DataError);
    EXPECT_THROW(settings.SetAwayProgressHours(25), engine::DataError);
    EXPECT_EQ(settings.AwayProgressHours(), 12);
}

}  // namespace
