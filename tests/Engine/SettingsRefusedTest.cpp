// What settings.toml may not be: a section that is no table, a key of the wrong kind, a key the file
// could not be written back with, a fixed step too short for a frame to end, and a path that leads
// to no regular file (/dev/null, a pipe, a folder, /dev/stdout). Each is refused at load, naming the
// file and the section or key (or what the path is), and nothing is ever written to such a path.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Engine/Errors.h"
#include "Engine/Settings.h"
#include "SettingsFile.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using SettingsRefusedTest = enginetest::SettingsFile;

// The message of the DataError that loading `path` throws; empty (and a failure) when it loads.
std::string RefusalOf(const std::string& path) {
    try {
        engine::Settings::Load(path);
    } catch (const engine::DataError& e) {
        return e.what();
    }
    ADD_FAILURE() << path << " loaded";
    return {};
}

TEST_F(SettingsRefusedTest, ASectionThatIsNoTableIsRefusedNamingIt) {
    struct Case {
        const char* file;
        const char* named;
    };
    for (const Case& c : {Case{"game = 1\n", "[game]: must be a section of settings, not a whole number"},
                          Case{"save = 1\n", "[save]: must be a section of settings, not a whole number"},
                          Case{"engine = \"fast\"\n", "[engine]: must be a section of settings, not a text"},
                          Case{"ui = [1, 2]\n", "[ui]: must be a section of settings, not a list"},
                          Case{"[[game]]\nauto_fight = true\n",
                               "[game]: must be a section of settings, not a list of sections"}}) {
        SCOPED_TRACE(c.file);
        const std::string path = Write(c.file);
        EXPECT_THAT(RefusalOf(path), HasSubstr(path + ": " + c.named));
    }
}

TEST_F(SettingsRefusedTest, AKeyOfTheWrongKindIsRefusedNamingIt) {
    struct Case {
        const char* file;
        const char* key;
    };
    for (const Case& c :
         {Case{"[save]\nkey = 1\n", "save.key"}, Case{"[save]\niv = \"00\"\n", "save.iv"},
          Case{"[save]\ntype_module = 3\n", "save.type_module"}, Case{"[save.key]\nx = 1\n", "save.key"},
          Case{"[game]\nauto_fight = \"yes\"\n", "game.auto_fight"},
          Case{"[game]\naway_progress = 1\n", "game.away_progress"},
          Case{"[game]\naway_progress_hours = 25\n", "game.away_progress_hours"},
          Case{"[engine]\nfixed_step = \"0.02\"\n", "engine.fixed_step"},
          Case{"[ui]\nfont = false\n", "ui.font"}, Case{"[ui]\nitem_sort = 2\n", "ui.item_sort"}}) {
        SCOPED_TRACE(c.file);
        const std::string path = Write(c.file);
        EXPECT_THAT(RefusalOf(path), HasSubstr(path + ": " + c.key + ": "));
    }
}

// toml++ writes these keys back unquoted, so the file the game rewrote would never load again.
TEST_F(SettingsRefusedTest, AKeyThatCannotBeWrittenBackIsRefusedNamingIt) {
    struct Case {
        const char* file;
        const char* key;
    };
    for (const Case& c : {Case{"[\"\\t\"]\nx = 1\n", "\"\\u0009\""},
                          Case{"[game]\n\"a\\nb\" = true\n", "\"game\".\"a\\u000ab\""},
                          Case{"[mods.\"it's\"]\non = true\n", "\"mods\".\"it's\""},
                          Case{"list = [{ \"x\\ty\" = 1 }]\n", "\"list\".\"x\\u0009y\""}}) {
        SCOPED_TRACE(c.file);
        const std::string path = Write(c.file);
        const std::string refusal = RefusalOf(path);
        EXPECT_THAT(refusal, HasSubstr(path + ": " + c.key + ": "));
        EXPECT_THAT(refusal, HasSubstr("cannot be written back"));
    }
}

TEST_F(SettingsRefusedTest, TheFixedStepIsAMillisecondToASecond) {
    struct Case {
        const char* value;
        bool loads;
    };
    for (const Case& c : {Case{"1e-20", false}, Case{"0.0009", false}, Case{"0", false}, Case{"-0.02", false},
                          Case{"nan", false}, Case{"inf", false}, Case{"1.5", false}, Case{"0.001", true},
                          Case{"0.02", true}, Case{"1", true}}) {
        SCOPED_TRACE(c.value);
        const std::string path = Write(std::string("[engine]\nfixed_step = ") + c.value + "\n");
        if (c.loads) {
            EXPECT_FLOAT_EQ(engine::Settings::Load(path).FixedStep(), std::stof(c.value));
        } else {
            EXPECT_THAT(RefusalOf(path), HasSubstr(path + ": engine.fixed_step: must be a number of seconds "
                                                          "from 0.001 to 1"));
        }
    }
}

TEST_F(SettingsRefusedTest, APathToNoRegularFileIsRefusedNamingWhatItIs) {
    const std::string pipe = folder_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string folder = folder_ / "folder";
    fs::create_directory(folder);
    const std::string linkToNull = folder_ / "null-link";
    fs::create_symlink("/dev/null", linkToNull);
    const std::string linkToStdout = folder_ / "stdout-link";
    fs::create_symlink("/proc/self/fd/1", linkToStdout);
    struct Case {
        std::string path;
        const char* what;
    };
    for (const Case& c :
         {Case{"/dev/null", "a character device"}, Case{"/dev/stdout", "a link to an open descriptor"},
          Case{pipe, "a pipe"}, Case{folder, "a folder"}, Case{linkToNull, "a character device"},
          Case{linkToStdout, "a link to an open descriptor (/proc/self/fd/1)"}}) {
        SCOPED_TRACE(c.path);
        const std::string refusal = RefusalOf(c.path);
        EXPECT_THAT(refusal,
                    HasSubstr(c.path + ": the settings file must be a regular file, and this is " + c.what));
    }
}

// Settings that loaded from a file and were then pointed at a device (or the device put in the
// file's place) never write there, the save key least of all: /dev/null would swallow it, leaving
// every save made with it unreadable, and /dev/stdout would print it.
TEST_F(SettingsRefusedTest, NoKeyIsWrittenToAPathThatIsNoRegularFile) {
    for (const char* device : {"/dev/null", "/dev/stdout"}) {
        SCOPED_TRACE(device);
        engine::Settings settings = engine::Settings::Load(folder_ / "settings.toml");
        settings.SetPath(device);
        testing::internal::CaptureStdout();
        bool made = false;
        EXPECT_THROW(settings.EnsureSaveKey([&] { made = true; }), engine::DataError);
        EXPECT_THROW(settings.Save(), engine::DataError);
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(made);
        EXPECT_FALSE(settings.SaveKeyHex());
        EXPECT_EQ(printed, "");
    }
    EXPECT_FALSE(fs::exists(folder_ / "settings.toml"));
}

}  // namespace
