// Durable file writes: the new content arrives whole or not at all, the previous content is kept as
// the backup, failures name the path and clean up after themselves; and the small read helpers.
#include "Platform/Files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/TempFolder.h"

namespace platform {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testsupport::TempFolder;

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

std::string ReadText(const std::string& path) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

int ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<int>(info.st_mode & 07777);
}

// Every name in a folder, hidden ones included, so a left-over temp file shows.
std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

class FilesTest : public ::testing::Test {
protected:
    void TearDown() override { testing::AtomicWriteHooks::Current() = {}; }

    TempFolder folder_;
    std::string save_ = folder_ / "playerdata_1.sav";
    std::string backup_ = folder_ / "playerdata_1.sav.bak";
};

TEST_F(FilesTest, WritesANewFileAndReplacesItsWholeContent) {
    WriteFileAtomically(save_, Bytes("a longer first content"));
    EXPECT_EQ(ReadText(save_), "a longer first content");
    WriteFileAtomically(save_, Bytes("short"));
    EXPECT_EQ(ReadText(save_), "short");
    EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"playerdata_1.sav"});
}

TEST_F(FilesTest, WritesEmptyAndLargeContents) {
    WriteFileAtomically(save_, std::vector<std::uint8_t>{});
    EXPECT_TRUE(FileExists(save_));
    EXPECT_TRUE(ReadFileBytes(save_).empty());

    std::vector<std::uint8_t> large(3 * 1024 * 1024 + 17);
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    WriteFileAtomically(save_, large);
    EXPECT_EQ(ReadFileBytes(save_), large);
}

TEST_F(FilesTest, TextIsWrittenByteForByte) {
    WriteFileAtomically(save_, std::string_view("[save]\nkey = \"短剑\"\n"));
    EXPECT_EQ(ReadText(save_), "[save]\nkey = \"短剑\"\n");
}

TEST_F(FilesTest, BackupHoldsThePreviousContent) {
    const WriteOptions withBackup{.backupPath = backup_};
    WriteFileAtomically(save_, Bytes("first"), withBackup);
    EXPECT_FALSE(FileExists(backup_)) << "nothing to keep on the first write";

    WriteFileAtomically(save_, Bytes("second"), withBackup);
    EXPECT_EQ(ReadText(save_), "second");
    EXPECT_EQ(ReadText(backup_), "first");

    WriteFileAtomically(save_, Bytes("third"), withBackup);
    EXPECT_EQ(ReadText(save_), "third");
    EXPECT_EQ(ReadText(backup_), "second");
    EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
}

TEST_F(FilesTest, WritingWithoutBackupLeavesAnOldBackupAlone) {
    WriteFileAtomically(save_, Bytes("first"));
    WriteFileAtomically(save_, Bytes("second"), {.backupPath = backup_});
    WriteFileAtomically(save_, Bytes("third"));
    EXPECT_EQ(ReadText(backup_), "first");
}

TEST_F(FilesTest, BackupOnAnotherFileSystemIsCopiedWithTheTargetsMode) {
    struct stat here {
    }, there{};
    if (::stat(folder_.Path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev) {
        GTEST_SKIP() << "needs /dev/shm on a file system of its own, where hard links cannot reach";
    }
    TempFolder elsewhere("/dev/shm");
    const std::string farBackup = elsewhere / "keep/playerdata_1.sav.bak";
    WriteFileAtomically(save_, Bytes("first"), {.mode = 0600});
    WriteFileAtomically(save_, Bytes("second"), {.backupPath = farBackup, .mode = 0600});
    EXPECT_EQ(ReadText(farBackup), "first");
    EXPECT_EQ(ModeOf(farBackup), 0600);
    EXPECT_EQ(NamesIn(elsewhere / "keep"), std::set<std::string>{"playerdata_1.sav.bak"});
}

TEST_F(FilesTest, TheTempFileIsCompleteInTheSameFolderBeforeTheRename) {
    WriteFileAtomically(save_, Bytes("old"));
    std::string seenTemp;
    std::string seenContent;
    testing::AtomicWriteHooks::Current().beforeRename = [&](const std::string& tempPath) {
        seenTemp = tempPath;
        seenContent = ReadText(tempPath);
        EXPECT_EQ(ReadText(save_), "old");
    };
    WriteFileAtomically(save_, Bytes("new content"));
    EXPECT_EQ(std::filesystem::path(seenTemp).parent_path(), folder_.Path());
    EXPECT_EQ(seenContent, "new content");
    EXPECT_FALSE(std::filesystem::exists(seenTemp));
}

TEST_F(FilesTest, AnInterruptedWriteLeavesTheOldFileAndNoTempFile) {
    WriteFileAtomically(save_, Bytes("good old save"), {.backupPath = backup_});
    WriteFileAtomically(save_, Bytes("good newer save"), {.backupPath = backup_});
    testing::AtomicWriteHooks::Current().beforeRename = [](const std::string&) {
        throw std::runtime_error("power cut");
    };
    EXPECT_THROW(WriteFileAtomically(save_, Bytes("never seen"), {.backupPath = backup_}),
                 std::runtime_error);

    EXPECT_EQ(ReadText(save_), "good newer save");
    EXPECT_NE(ReadText(backup_), "never seen");
    EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));

    testing::AtomicWriteHooks::Current() = {};
    WriteFileAtomically(save_, Bytes("written after all"));
    EXPECT_EQ(ReadText(save_), "written after all");
}

TEST_F(FilesTest, HooksBelongToTheirThread) {
    testing::AtomicWriteHooks::Current().beforeRename = [](const std::string&) {
        throw std::runtime_error("no");
    };
    std::thread other([&] { WriteFileAtomically(save_, Bytes("from another thread")); });
    other.join();
    EXPECT_EQ(ReadText(save_), "from another thread");
}

TEST_F(FilesTest, AFileWhereAFolderShouldBeThrowsNamingThePathAndReason) {
    // Unlike a read-only folder, this stops root too.
    WriteFileAtomically(folder_ / "blocker", Bytes("not a folder"));
    for (const std::string& path :
         {folder_ / "blocker/sub/playerdata_1.sav", folder_ / "blocker/playerdata_1.sav"}) {
        SCOPED_TRACE(path);
        try {
            WriteFileAtomically(path, Bytes("x"));
            ADD_FAILURE() << "should have failed";
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), AllOf(HasSubstr(path), HasSubstr("Not a directory")));
        }
    }
    EXPECT_EQ(ReadText(folder_ / "blocker"), "not a folder");
}

TEST_F(FilesTest, AReadOnlyFolderThrowsNamingThePathAndReasonAndKeepsTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders, so this cannot fail for root";
    const std::string locked = folder_ / "locked";
    std::filesystem::create_directory(locked);
    WriteFileAtomically(locked + "/playerdata_1.sav", Bytes("old"));
    std::filesystem::permissions(locked,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    try {
        WriteFileAtomically(locked + "/playerdata_1.sav", Bytes("new"));
        ADD_FAILURE() << "should have failed";
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(),
                    AllOf(HasSubstr(locked + "/playerdata_1.sav"), HasSubstr("Permission denied")));
    }
    EXPECT_EQ(ReadText(locked + "/playerdata_1.sav"), "old");
    EXPECT_EQ(NamesIn(locked), std::set<std::string>{"playerdata_1.sav"});
}

TEST_F(FilesTest, ModeIsAppliedWhateverTheUmask) {
    const mode_t previousMask = ::umask(077);
    WriteFileAtomically(folder_ / "settings.toml", Bytes("secret"), {.mode = 0600});
    WriteFileAtomically(folder_ / "public.txt", Bytes("plain"));
    ::umask(previousMask);
    EXPECT_EQ(ModeOf(folder_ / "settings.toml"), 0600);
    EXPECT_EQ(ModeOf(folder_ / "public.txt"), 0644);

    // Rewriting replaces the mode too: a file made public by mistake becomes private again.
    WriteFileAtomically(folder_ / "public.txt", Bytes("now secret"), {.mode = 0600});
    EXPECT_EQ(ModeOf(folder_ / "public.txt"), 0600);
}

TEST_F(FilesTest, MissingParentFoldersAreCreatedPrivate) {
    const std::string deep = folder_ / "gloomhold/saves/playerdata_3.sav";
    WriteFileAtomically(deep, Bytes("x"));
    EXPECT_EQ(ReadText(deep), "x");
    EXPECT_EQ(ModeOf(folder_ / "gloomhold"), 0700);
    EXPECT_EQ(ModeOf(folder_ / "gloomhold/saves"), 0700);
}

TEST_F(FilesTest, ReadingAMissingFileNamesThePath) {
    try {
        ReadFileBytes(save_);
        ADD_FAILURE() << "should have failed";
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr(save_), HasSubstr("No such file or directory")));
    }
    EXPECT_THROW(LastWriteTime(save_), FileError);
}

TEST_F(FilesTest, ExistsOnlyForFiles) {
    EXPECT_FALSE(FileExists(save_));
    EXPECT_FALSE(FileExists(folder_.Path()));
    WriteFileAtomically(save_, Bytes("x"));
    EXPECT_TRUE(FileExists(save_));
    std::filesystem::create_symlink(save_, folder_ / "link.sav");
    EXPECT_TRUE(FileExists(folder_ / "link.sav"));
}

TEST_F(FilesTest, LastWriteTimeIsTheFilesModificationInstant) {
    WriteFileAtomically(save_, Bytes("x"));
    // 2026-01-15T08:30:00.25Z
    const timespec times[2] = {{1'768'465'800, 250'000'000}, {1'768'465'800, 250'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, save_.c_str(), times, 0), 0);
    const DateTime written = LastWriteTime(save_);
    EXPECT_EQ(written.utcMicroseconds, 1'768'465'800'250'000);
    EXPECT_EQ(written.offsetMinutes, Clock::LocalOffsetMinutes(written.utcMicroseconds));
}

}  // namespace
}  // namespace platform
