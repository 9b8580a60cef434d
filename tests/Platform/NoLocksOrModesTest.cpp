// File systems that lack what the game usually relies on: without flock the data folder is held
// by a claim file that names its process and start time, refused to a second game and taken over
// from a process that is gone; without file modes the saves still go through, and the log hears
// of it once.
#include <cerrno>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/FileLayer.h"
#include "Platform/Files.h"
#include "Platform/FolderLock.h"
#include "Platform/TempFolder.h"
#include "Platform/UsingFiles.h"
#include "Platform/Warnings.h"

namespace platform {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testsupport::TempFolder;
using testsupport::UsingFiles;

// The system's calls, but flock answers as some FUSE and network mounts do.
class NoFlock : public FileLayer {
public:
    int Lock(int) override {
        errno = EOPNOTSUPP;
        return -1;
    }
};

// The system's calls, but chmod is refused as FAT mounted without "quiet" refuses it.
class NoModes : public FileLayer {
public:
    int SetMode(int, mode_t) override {
        errno = EPERM;
        return -1;
    }
};

// Gathers the platform's warnings for the scope's life.
class Warnings {
public:
    Warnings() {
        SetWarningSink([](std::string_view) {});  // what earlier tests left is not this test's
        SetWarningSink([this](std::string_view text) { texts.emplace_back(text); });
    }
    ~Warnings() { SetWarningSink({}); }
    std::vector<std::string> texts;
};

std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string MessageOfLock(const std::string& folder) {
    try {
        FolderLock lock(folder);
    } catch (const FolderLockError& e) {
        return e.what();
    }
    return "(the lock was taken)";
}

// A process id that no process has now: a child that has ended and been waited for.
pid_t GonePid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

class NoFlockTest : public ::testing::Test {
protected:
    NoFlock layer_;
    UsingFiles using_{layer_};
    TempFolder folder_;
    std::string claim_ = folder_ / FolderLock::kClaimFileName;
};

TEST_F(NoFlockTest, ASecondGameIsRefusedNamingTheHolderAndTheFolderIsFreeAfterwards) {
    Warnings warnings;
    {
        FolderLock first(folder_.Path());
        EXPECT_TRUE(first.HeldByClaim());
        EXPECT_THAT(Read(claim_), HasSubstr(std::to_string(::getpid()) + " "));
        EXPECT_THAT(MessageOfLock(folder_.Path()),
                    AllOf(HasSubstr(folder_.Path()), HasSubstr("in use by another game process"),
                          HasSubstr("(pid " + std::to_string(::getpid()) + ")")));
        EXPECT_TRUE(std::ifstream(claim_).good()) << "the refused game left the claim alone";
    }
    EXPECT_FALSE(std::ifstream(claim_).good()) << "the claim goes with its lock";
    EXPECT_EQ(MessageOfLock(folder_.Path()), "(the lock was taken)");
    ASSERT_FALSE(warnings.texts.empty());
    EXPECT_THAT(warnings.texts.front(), AllOf(HasSubstr("has no file locks"), HasSubstr(claim_)));
}

// A crash leaves the claim behind; the next game takes it over once its process is gone, also when
// its process id now belongs to another process (which started at another time).
TEST_F(NoFlockTest, AClaimOfAProcessThatIsGoneIsTakenOver) {
    for (const std::string& left :
         {std::to_string(GonePid()) + " 12345\n", std::to_string(::getpid()) + " 1\n"}) {
        SCOPED_TRACE(left);
        std::ofstream(claim_) << left;
        Warnings warnings;
        {
            FolderLock lock(folder_.Path());
            EXPECT_TRUE(lock.HeldByClaim());
            EXPECT_NE(Read(claim_), left);
            EXPECT_THAT(Read(claim_), HasSubstr(std::to_string(::getpid()) + " "));
        }
        EXPECT_THAT(warnings.texts, testing::Contains(HasSubstr("taking over the lock file " + claim_)));
    }
}

TEST_F(NoFlockTest, AClaimBeingWrittenByItsMakerIsRespected) {
    std::ofstream(claim_) << "";
    EXPECT_THAT(MessageOfLock(folder_.Path()), HasSubstr("in use by another game process"));
    EXPECT_EQ(Read(claim_), "");
}

TEST(NoModesTest, SavesGoThroughAndTheLogHearsOnceForTheFolder) {
    TempFolder folder;
    NoModes layer;
    UsingFiles using_(layer);
    Warnings warnings;
    const std::string save = folder / "playerdata_1.sav";
    const WriteOptions slot{.backupPath = save + ".bak", .mode = 0600, .removeLeftTemps = true};
    WriteFileAtomically(save, std::string_view("first"), slot);
    WriteFileAtomically(save, std::string_view("second"), slot);
    EXPECT_EQ(Read(save), "second");
    EXPECT_EQ(Read(save + ".bak"), "first");
    ASSERT_EQ(warnings.texts.size(), 1u);
    EXPECT_THAT(warnings.texts[0], AllOf(HasSubstr("cannot set the mode of files in " + folder.Path()),
                                         HasSubstr("Operation not permitted")));
}

}  // namespace
}  // namespace platform
