// Durable file writes: the new content arrives whole or not at all, the previous content is kept as
// the backup, failures name the path and clean up after themselves; and the small read helpers.
#include "Platform/Files.h"
#include "Platform/Services.h"
#include "Platform/UsingFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/FaultyFiles.h"
#include "Platform/FileText.h"
#include "Platform/TempFolder.h"

namespace platform {
using platform::testsupport::UsingFiles;

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testsupport::FaultyFiles;
using testsupport::Step;
using testsupport::StepName;
using testsupport::TempFolder;

using testsupport::Bytes;
using testsupport::Deferred;
using testsupport::ReadText;

// The path is followed through links, and the mask drops the file-type bits so the result compares
// directly with octal literals such as 0600. When stat fails, the expectation records it and the
// zeroed struct makes the result 0, so the caller's own check fails as well.
int ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return static_cast<int>(info.st_mode & 07777);
}

// Every name in a folder, hidden ones included, so a left-over temp file shows.
std::set<std::string> NamesIn(const std::string& folder) {
    // A sorted set makes the comparison with an expected list independent of the order in which
    // the directory is read.
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// GoogleTest builds a new fixture for each test, so each starts with its own folder and no save or
// backup in it.
class FilesTest : public ::testing::Test {
protected:
    // The write hooks live outside the fixture and would outlast the test. A hook left in place
    // could fire in a later test's write, through references to locals that are already gone.
    void TearDown() override { platform::Services::Installed("hook a write").writeHooks = {}; }

    // The folder must stay declared before the two paths: members are initialised in declaration
    // order, and both paths are built from it.
    TempFolder folder_;
    std::string save_ = folder_ / "playerdata_1.sav";
    std::string backup_ = folder_ / "playerdata_1.sav.bak";
};

// The long content comes first on purpose. Writing five bytes in place without truncating would
// leave "shortger first content", which the second read would show. The folder listing then proves
// that no temp file stayed behind.
TEST_F(FilesTest, WritesANewFileAndReplacesItsWholeContent) {
    WriteFileAtomically(save_, Bytes("a longer first content"));
    EXPECT_EQ(ReadText(save_), "a longer first content");
    WriteFileAtomically(save_, Bytes("short"));
    EXPECT_EQ(ReadText(save_), "short");
    EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"playerdata_1.sav"});
}

TEST_F(FilesTest, WritesEmptyAndLargeContents) {
    // An empty content is still a write: the file must exist with no bytes, rather than the call
    // being skipped.
    WriteFileAtomically(save_, std::vector<std::uint8_t>{});
    EXPECT_TRUE(FileExists(save_));
    EXPECT_TRUE(ReadFileBytes(save_).empty());

    // That is 3,145,745 bytes; the odd 17 keep the size from being a multiple of any usual block
    // size, so a lost tail would show.
    std::vector<std::uint8_t> large(3 * 1024 * 1024 + 17);
    // The i / 7 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte 256
    // is 7936 + 36, which cut to eight bits is 36. Blocks that were swapped or written twice would
    // therefore differ from the expected bytes.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    WriteFileAtomically(save_, large);
    EXPECT_EQ(ReadFileBytes(save_), large);
}

TEST_F(FilesTest, TextIsWrittenByteForByte) {
    WriteFileAtomically(save_, std::string_view("[save]\nkey = \"短剑\"\n"));
    EXPECT_EQ(ReadText(save_), "[save]\nkey = \"短剑\"\n");
}

// On disk there is nothing to put off: the bytes are made by the write, and a making that fails is
// a write that fails, leaving the old file and no temp file.
TEST_F(FilesTest, DeferredBytesAreMadeByTheWriteOnDisk) {
    const WriteOptions withBackup{.backupPath = backup_};
    const auto first = Deferred("first");
    WriteFileAtomically(save_, first, withBackup);
    // One making per write: the count would rise if the bytes were made again, for instance once
    // for the size and once for the content.
    EXPECT_EQ(first->Made(), 1);
    EXPECT_EQ(ReadText(save_), "first");

    // With one failure allowed, the first call of Make throws and the write passes that exception
    // on. The listing below also shows that no backup appeared: the failed write must not leave
    // "first" under the backup's name.
    EXPECT_THROW(WriteFileAtomically(save_, Deferred("second", 1), withBackup), std::runtime_error);
    EXPECT_EQ(ReadText(save_), "first");
    EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"playerdata_1.sav"});
}

TEST_F(FilesTest, BackupHoldsThePreviousContent) {
    const WriteOptions withBackup{.backupPath = backup_};
    WriteFileAtomically(save_, Bytes("first"), withBackup);
    EXPECT_FALSE(FileExists(backup_)) << "nothing to keep on the first write";

    WriteFileAtomically(save_, Bytes("second"), withBackup);
    EXPECT_EQ(ReadText(save_), "second");
    EXPECT_EQ(ReadText(backup_), "first");

    // The third write shows that the backup moves along by one generation: it now holds "second",
    // and "first" is gone.
    WriteFileAtomically(save_, Bytes("third"), withBackup);
    EXPECT_EQ(ReadText(save_), "third");
    EXPECT_EQ(ReadText(backup_), "second");
    EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
}

TEST_F(FilesTest, WritingWithoutBackupLeavesAnOldBackupAlone) {
    WriteFileAtomically(save_, Bytes("first"));
    // This write puts "first" into the backup. The next one names no backup path, so the backup
    // stays at "first" and "second" is not kept anywhere.
    WriteFileAtomically(save_, Bytes("second"), {.backupPath = backup_});
    WriteFileAtomically(save_, Bytes("third"));
    EXPECT_EQ(ReadText(backup_), "first");
}

TEST_F(FilesTest, BackupOnAnotherFileSystemIsCopiedWithTheTargetsMode) {
    struct stat here {
    }, there{};
    // The order matters: both structs must have been filled by a successful stat before their
    // device numbers are compared. Equal devices mean a hard link would work, and the copying path
    // would not be exercised.
    if (::stat(folder_.Path().c_str(), &here) != 0 || ::stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev) {
        GTEST_SKIP() << "needs /dev/shm on a file system of its own, where hard links cannot reach";
    }
    TempFolder elsewhere("/dev/shm");
    // The folder "keep" does not exist yet, so the write has to create the backup's parent as
    // well.
    const std::string farBackup = elsewhere / "keep/playerdata_1.sav.bak";
    WriteFileAtomically(save_, Bytes("first"), {.mode = 0600});
    WriteFileAtomically(save_, Bytes("second"), {.backupPath = farBackup, .mode = 0600});
    EXPECT_EQ(ReadText(farBackup), "first");
    // A plain write without a mode gives 0644, as ModeIsAppliedWhateverTheUmask shows, so a copy
    // made with the default would be readable by others and fail here.
    EXPECT_EQ(ModeOf(farBackup), 0600);
    EXPECT_EQ(NamesIn(elsewhere / "keep"), std::set<std::string>{"playerdata_1.sav.bak"});
}

TEST_F(FilesTest, TheTempFileIsCompleteInTheSameFolderBeforeTheRename) {
    WriteFileAtomically(save_, Bytes("old"));
    std::string seenTemp;
    std::string seenContent;
    // The hook runs inside the WriteFileAtomically call below, on this thread, which is why it may
    // capture the locals by reference. At that moment the temp file must already be whole while
    // the save still reads "old".
    platform::Services::Installed("hook a write").writeHooks.beforeRename = [&](const std::string& tempPath) {
        seenTemp = tempPath;
        seenContent = ReadText(tempPath);
        EXPECT_EQ(ReadText(save_), "old");
    };
    WriteFileAtomically(save_, Bytes("new content"));
    // A rename replaces its target in one step only within a single file system; a temp file
    // beside its target guarantees that. Had the hook not run, seenTemp would be empty and this
    // would fail.
    EXPECT_EQ(std::filesystem::path(seenTemp).parent_path(), folder_.Path());
    EXPECT_EQ(seenContent, "new content");
    EXPECT_FALSE(std::filesystem::exists(seenTemp));
}

TEST_F(FilesTest, AnInterruptedWriteLeavesTheOldFileAndNoTempFile) {
    WriteFileAtomically(save_, Bytes("good old save"), {.backupPath = backup_});
    WriteFileAtomically(save_, Bytes("good newer save"), {.backupPath = backup_});
    // The exception stands in for the interruption at the last moment before the new content takes
    // the save's place. Unlike a real power cut it unwinds the stack, so the clean-up of the temp
    // file can be checked too.
    platform::Services::Installed("hook a write").writeHooks.beforeRename = [](const std::string&) {
        throw std::runtime_error("power cut");
    };
    EXPECT_THROW(WriteFileAtomically(save_, Bytes("never seen"), {.backupPath = backup_}),
                 std::runtime_error);

    EXPECT_EQ(ReadText(save_), "good newer save");
    EXPECT_NE(ReadText(backup_), "never seen");
    EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));

    // Without this reset the next write would throw from the same hook. That it goes through shows
    // the failed write left nothing in the way.
    platform::Services::Installed("hook a write").writeHooks = {};
    WriteFileAtomically(save_, Bytes("written after all"));
    EXPECT_EQ(ReadText(save_), "written after all");
}

// ---- the steps, watched and broken through the file layer ----------------------------------

TEST_F(FilesTest, TheTempFileIsSyncedBeforeItsRenameAndTheFolderAfterIt) {
    const WriteOptions withBackup{.backupPath = backup_};
    // The first round has no earlier save. The second starts from an existing one, so the write
    // also has a backup to make, which adds steps around the rename.
    for (const bool hasBackup : {false, true}) {
        SCOPED_TRACE(hasBackup ? "with a backup" : "first write");
        if (hasBackup) WriteFileAtomically(save_, Bytes("old"), withBackup);
        // Without a fault the layer only records and passes the calls down.
        FaultyFiles files;
        {
            UsingFiles layer(files);
            WriteFileAtomically(save_, Bytes("new"), withBackup);
        }
        ASSERT_EQ(ReadText(save_), "new");
        // The rename that puts the new content in place, and the temp file it moves.
        int rename = -1;
        // The search goes by destination because the backup is put in place by a rename of its
        // own, and IndexOf compares only the source path.
        for (std::size_t i = 0; i < files.events.size(); ++i)
            if (files.events[i].step == Step::Rename && files.events[i].target == save_)
                rename = static_cast<int>(i);
        ASSERT_GE(rename, 0);
        const std::string temp = files.events[static_cast<std::size_t>(rename)].path;
        EXPECT_EQ(std::filesystem::path(temp).parent_path(), folder_.Path());

        // The whole temp path serves as the suffix, so steps on a backup's temp file are not
        // mistaken for those on this one.
        const int written = files.IndexOf(Step::Write, temp);
        const int synced = files.IndexOf(Step::SyncFile, temp);
        const int closed = files.IndexOf(Step::CloseFile, temp);
        EXPECT_GE(written, 0);
        EXPECT_GT(synced, written) << "the temp file must be synced after its bytes are written";
        EXPECT_LT(synced, rename) << "the temp file must be synced before it replaces the save";
        EXPECT_LT(closed, rename);
        // The search starts after the rename, so a folder sync done earlier does not count. If
        // none follows, the value stays -1 and the comparison below fails, since the rename's
        // index is at least 0.
        int folderSync = -1;
        for (std::size_t i = static_cast<std::size_t>(rename) + 1; i < files.events.size(); ++i)
            if (files.events[i].step == Step::SyncFolder && files.events[i].path == folder_.Path())
                folderSync = static_cast<int>(i);
        EXPECT_GT(folderSync, rename)
            << "the folder must be synced after the rename, or the rename may be lost";
        if (hasBackup) {
            EXPECT_EQ(ReadText(backup_), "old");
        }
    }
}

// Each step of a write that replaces a save with a backup fails in turn: the error names the file
// and the step, and the save, its backup and the folder are exactly as they were.
TEST_F(FilesTest, AFailureAtAnyStepLeavesTheSaveAndItsBackupAsTheyWere) {
    struct Case {
        const char* name;
        // The braces below fill step, errno, which call fails, and shortBy. For example {Write,
        // ENOSPC, 1, 3} lets the first write take all but three bytes, 39997 if it is handed all
        // 40000, and then fails the second. Rename 1 puts the new content over the save and rename
        // 2 moves the old content to the backup, so a failure of the second requires undoing the
        // first.
        FaultyFiles::Fault fault;
        std::string file;
        const char* step;
        // For the two folder cases this is the note that the old content was restored, because the
        // new content is already in place when they fail. The fault fires on one call only, so the
        // undo can use the same step again.
        const char* reason;
    };
    const Case cases[] = {
        {"create, permission denied",
         {Step::CreateTemp, EACCES},
         save_,
         "create the temp file for",
         "Permission denied"},
        {"create, disk full", {Step::CreateTemp, ENOSPC}, save_, "create the temp file for", "No space left"},
        {"mode, device error",
         {Step::SetMode, EIO},
         save_,
         "set the mode of the temp file for",
         "Input/output error"},
        {"write, device error", {Step::Write, EIO}, save_, "write", "Input/output error"},
        {"write, disk full", {Step::Write, ENOSPC}, save_, "write", "No space left"},
        {"short write, then disk full", {Step::Write, ENOSPC, 1, 3}, save_, "write", "No space left"},
        {"sync of the temp file",
         {Step::SyncFile, EIO},
         save_,
         "sync the temp file of",
         "Input/output error"},
        {"close of the temp file",
         {Step::CloseFile, EIO},
         save_,
         "close the temp file of",
         "Input/output error"},
        {"rename over the save",
         {Step::Rename, EACCES, 1},
         save_,
         "rename the temp file over",
         "Permission denied"},
        {"folder open", {Step::OpenFolder, EMFILE}, save_, "sync the folder of", "previous content is back"},
        {"folder sync", {Step::SyncFolder, EIO}, save_, "sync the folder of", "previous content is back"},
        {"backup rename",
         {Step::Rename, EIO, 2},
         backup_,
         "rename the old content over",
         "Input/output error"},
    };
    const WriteOptions withBackup{.backupPath = backup_};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two writes rebuild the same starting state for each case, whatever the case before left:
        // "old save" in the save and "older save" in the backup.
        WriteFileAtomically(save_, Bytes("older save"), withBackup);
        WriteFileAtomically(save_, Bytes("old save"), withBackup);
        // Long enough that a short write leaves a partial file behind if anything keeps it.
        const std::vector<std::uint8_t> content(40000, 'n');
        FaultyFiles files(c.fault);
        try {
            // The layer is declared inside the try block, so unwinding takes it out of use before
            // the handler and the checks below run.
            UsingFiles layer(files);
            WriteFileAtomically(save_, content, withBackup);
            ADD_FAILURE() << "the write went through";
        } catch (const FileError& error) {
            EXPECT_THAT(error.what(), AllOf(HasSubstr(c.file), HasSubstr(c.step), HasSubstr(c.reason)));
        }
        // Without this check a case whose step was never reached could pass or fail for the wrong
        // reason.
        EXPECT_TRUE(files.Fired());
        EXPECT_EQ(ReadText(save_), "old save");
        EXPECT_EQ(ReadText(backup_), "older save");
        EXPECT_EQ(NamesIn(folder_.Path()),
                  (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
        // The next write, on the system's own calls, goes through.
        WriteFileAtomically(save_, Bytes("after"), withBackup);
        EXPECT_EQ(ReadText(save_), "after");
        // The backup holds "old save", not the content of the failed write: nothing of the failure
        // is carried into the next generation.
        EXPECT_EQ(ReadText(backup_), "old save");
    }
}

// With no previous content to put back, undoing the rename means removing the save again. The
// listing reads the folder directly, not through the faulty layer.
TEST_F(FilesTest, AFirstWriteWhoseFolderSyncFailsLeavesNoFile) {
    FaultyFiles files({{Step::SyncFolder, EIO}});
    UsingFiles layer(files);
    EXPECT_THROW(WriteFileAtomically(save_, Bytes("new"), {.backupPath = backup_}), FileError);
    EXPECT_TRUE(NamesIn(folder_.Path()).empty());
}

// Writes may take fewer bytes than asked; the rest follows until all are in. A device that takes
// none and reports nothing must end the write with an error, not spin for ever.
TEST_F(FilesTest, ShortWritesCompleteTheFileAndAWriteOfNothingFails) {
    struct Trickle : FaultyFiles {
        std::size_t most;
        explicit Trickle(std::size_t most) : most(most) {}
        // A limit of 0 returns 0 without reaching the recording layer, so the caller sees neither
        // progress nor an errno. Any other limit caps the request and passes it on.
        ssize_t Write(int fd, const void* data, std::size_t size) override {
            return most == 0 ? 0 : FaultyFiles::Write(fd, data, std::min(size, most));
        }
    };
    // With at most 7 bytes a call, 10007 bytes take at least 1430 writes, the last of 4 bytes. The
    // pattern repeats every 251 bytes, which 7 does not divide, so resuming at a wrong offset
    // changes the result.
    std::vector<std::uint8_t> content(10007);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i % 251);
    {
        Trickle files(7);
        UsingFiles layer(files);
        WriteFileAtomically(save_, content);
    }
    EXPECT_EQ(ReadFileBytes(save_), content);
    {
        // The content of the round before must survive this failed write, and its temp file must
        // be gone.
        Trickle files(0);
        UsingFiles layer(files);
        EXPECT_THROW(WriteFileAtomically(save_, Bytes("never")), FileError);
    }
    EXPECT_EQ(ReadFileBytes(save_), content);
    EXPECT_EQ(NamesIn(folder_.Path()), std::set<std::string>{"playerdata_1.sav"});
}

TEST_F(FilesTest, LeftTempFilesOfTheTargetAndItsBackupAreRemovedOnRequest) {
    // A left temp file is a dot, the full name of the target or backup, ".tmp-" and exactly six
    // letters or digits.
    const std::set<std::string> ours = {".playerdata_1.sav.tmp-Ab3xQ9", ".playerdata_1.sav.bak.tmp-0f9a1c"};
    // Each name misses that form in one way: another save number, seven characters, four
    // characters, no leading dot, another file, and a dot among the six. Removing any of them
    // could delete a file that belongs to something else.
    const std::set<std::string> others = {".playerdata_10.sav.tmp-Ab3xQ9", ".playerdata_1.sav.tmp-longer1",
                                          ".playerdata_1.sav.tmp-Ab3x",    "playerdata_1.sav.tmp-Ab3xQ9",
                                          ".settings.toml.tmp-Ab3xQ9",     ".playerdata_1.sav.tmp-Ab.xQ9"};
    for (const auto& name : ours)
        WriteFileAtomically(folder_ / name, Bytes("crash leftover"));
    for (const auto& name : others)
        WriteFileAtomically(folder_ / name, Bytes("not ours"));

    WriteFileAtomically(save_, Bytes("one"), {.backupPath = backup_});
    EXPECT_TRUE(std::includes(NamesIn(folder_.Path()).begin(), NamesIn(folder_.Path()).end(), ours.begin(),
                              ours.end()))
        << "only a write that asks sweeps";

    WriteFileAtomically(save_, Bytes("two"), {.backupPath = backup_, .removeLeftTemps = true});
    std::set<std::string> expected = others;
    expected.insert({"playerdata_1.sav", "playerdata_1.sav.bak"});
    EXPECT_EQ(NamesIn(folder_.Path()), expected);
}

// The hook set on this thread must not run in the other thread's write. If it did, the exception
// would leave the thread's function and end the whole test program.
TEST_F(FilesTest, HooksBelongToTheirThread) {
    platform::Services::Installed("hook a write").writeHooks.beforeRename = [](const std::string&) {
        throw std::runtime_error("no");
    };
    std::thread other([&] { WriteFileAtomically(save_, Bytes("from another thread")); });
    other.join();
    EXPECT_EQ(ReadText(save_), "from another thread");
}

TEST_F(FilesTest, AFileWhereAFolderShouldBeThrowsNamingThePathAndReason) {
    // Unlike a read-only folder, this stops root too.
    WriteFileAtomically(folder_ / "blocker", Bytes("not a folder"));
    // The first path needs a folder created below the blocker, the second has the blocker itself
    // as its parent, so the failure is met both while making folders and without any to make.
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
    // Read and execute still let the old file be listed and opened, but no new name can be created
    // in the folder, so the temp file cannot be made.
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
    // Under this mask a file created with 0644 would end up as 0600, so finding 0644 below proves
    // that the mode is set explicitly. The mask belongs to the whole process and is put back
    // before the checks.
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
    // The link is followed: it counts as a file because it leads to one.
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
    // The offset is the one in force at the file's own instant, not today's, so daylight saving
    // cannot make the two differ.
    EXPECT_EQ(written.offsetMinutes, Clock::LocalOffsetMinutes(written.utcMicroseconds));
}

// `--out /dev/stdout` names a pipe or a terminal: a rename over it would leave a plain file where
// the device was, so such a target is written as a stream and stays what it was.
TEST_F(FilesTest, APipeTargetIsWrittenThroughAndStaysAPipe) {
    const std::string pipe = folder_ / "report.pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::string received;
    // Opening a pipe for writing waits until someone opens it for reading, so the reader needs its
    // own thread. It reads until the writer closes its end, and the join makes the received text
    // complete and safe to compare.
    std::thread reader([&] {
        std::ifstream in(pipe, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), {});
    });
    WriteFileAtomically(pipe, std::string_view("{\"heroes\":8}\n"),
                        WriteOptions{.backupPath = pipe + ".bak"});
    reader.join();
    EXPECT_EQ(received, "{\"heroes\":8}\n");
    struct stat info {};
    ASSERT_EQ(::lstat(pipe.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    // A backup path was given, yet none may appear: a pipe has no previous content to keep.
    EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"report.pipe"}));
}

// A link stays a link: what it leads to is replaced (and backed up) instead.
TEST_F(FilesTest, ALinkedTargetIsReplacedWhereItLeadsAndTheLinkStays) {
    const std::string real = folder_ / "real.json";
    const std::string link = folder_ / "report.json";
    WriteFileAtomically(real, std::string_view("old"));
    // The link's text is relative, so it must be resolved from the folder that holds the link, not
    // from the working directory.
    ASSERT_EQ(::symlink("real.json", link.c_str()), 0);
    WriteFileAtomically(link, std::string_view("new"), WriteOptions{.backupPath = real + ".bak"});
    struct stat info {};
    // lstat looks at the link itself; stat would follow it and report a regular file even while
    // the link was intact.
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadText(real), "new");
    EXPECT_EQ(ReadText(real + ".bak"), "old");
}

// `--out /dev/stdout` while stdout is a file: the link leads through /proc to a descriptor, which
// takes the bytes after what its holder wrote; neither the link nor the file is replaced.
TEST_F(FilesTest, ALinkToAnOpenDescriptorIsWrittenThroughAndStays) {
    const std::string file = folder_ / "out.txt";
    // The descriptor has to stay open until the write is done, because the link made below leads
    // to it by number.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "table\n", 6), 6);
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);
    const std::string link = folder_ / "stdout";
    ASSERT_EQ(::symlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), link.c_str()), 0);
    WriteFileAtomically(link, std::string_view("{}\n"));
    ::close(fd);
    struct stat info {};
    ASSERT_EQ(::lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // A replacement by rename would give the path a new inode; the same number proves the bytes
    // went into the file that was already open.
    EXPECT_EQ(info.st_ino, before.st_ino);
    EXPECT_EQ(ReadText(file), "table\n{}\n");
}

TEST_F(FilesTest, ASocketTargetIsRefusedAndLeftInPlace) {
    const std::string socketPath = folder_ / "game.sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path has a fixed size; snprintf stays within it and ends it with a zero.
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
    // Binding creates the socket's entry in the folder, which is the target the write must refuse.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    try {
        WriteFileAtomically(socketPath, std::string_view("x"));
        ADD_FAILURE() << "a socket was written over";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "cannot write " + socketPath + ": not a regular file");
    }
    ::close(fd);
    struct stat info {};
    ASSERT_EQ(::lstat(socketPath.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    // The refusal must leave no temp file beside the socket either.
    EXPECT_EQ(NamesIn(folder_.Path()), (std::set<std::string>{"game.sock"}));
}

}  // namespace
}  // namespace platform
