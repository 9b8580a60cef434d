// A data folder in memory: the durable write keeps its promises there (whole new content, the
// previous one as the backup, nothing changed by a failed step), the folder answers the calls as
// the system would, write times are the world's clock, paths outside it reach the disk, and nothing
// of it ever lands on the disk.
#include "Platform/MemoryFolder.h"
#include "Platform/Services.h"
#include "Platform/UsingFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/Clock.h"
#include "Platform/FaultyFiles.h"
#include "Platform/FileLayer.h"
#include "Platform/FileText.h"
#include "Platform/Files.h"
#include "Platform/FolderLock.h"
#include "Platform/TempFolder.h"

namespace platform {
using platform::testsupport::UsingFiles;

namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testsupport::FaultyFiles;
using testsupport::Step;
using testsupport::TempFolder;

using testsupport::Bytes;
using testsupport::Deferred;
using testsupport::ReadText;

// Every name in a folder as this thread's layer lists it, hidden ones included.
std::set<std::string> NamesInMemory(const std::string& folder) {
    // The listing goes through whichever layer is current, so the comparison with the disk below
    // uses this function for both sides. A failed listing marks the test as failed but does not
    // stop it. The set sorts the names, so callers need not care in which order a layer lists
    // them.
    std::vector<std::string> names;
    EXPECT_EQ(FileLayer::Current().ListFolder(folder, names), 0) << folder << ": " << std::strerror(errno);
    return {names.begin(), names.end()};
}

// The memory folder's root lies inside a real, empty temp folder, so anything that slipped through
// to the disk would show there.
class MemoryFolderTest : public ::testing::Test {
protected:
    // Runs after each test of the fixture and before its members are destroyed, so the temp folder
    // is still there to look into. Not even the root "data" may have appeared in it.
    void TearDown() override {
        EXPECT_TRUE(std::filesystem::is_empty(disk_.Path())) << "something reached the disk";
    }

    // Stays the first member: members are built in the order they are declared, and the root and
    // both paths below are made from it.
    TempFolder disk_;
    // The clock reads now_ at each call instead of keeping a copy, so a test moves the folder's
    // time by changing now_.
    MemoryFolder memory_{disk_ / "data", [this] { return now_; }};
    std::int64_t now_ = 1'767'225'600'000'000;  // 2026-01-01T00:00:00Z
    std::string save_ = disk_ / "data/playerdata_1.sav";
    std::string backup_ = disk_ / "data/playerdata_1.sav.bak";
    // Declared after backup_, whose value it takes. Tests that pass it get all three options at
    // once; a write without options, as some tests below make, names no backup.
    WriteOptions withBackup_{.backupPath = backup_, .mode = 0600, .removeLeftTemps = true};
};

// Follows one save through four writes and checks after each that the backup is exactly one write
// behind. The first write has no previous content, so it must leave no backup at all.
TEST_F(MemoryFolderTest, AWriteIsReadBackAndTheBackupKeepsThePreviousContent) {
    UsingFiles layer(memory_);
    EXPECT_FALSE(FileExists(save_));
    WriteFileAtomically(save_, Bytes("first"), withBackup_);
    EXPECT_EQ(ReadText(save_), "first");
    EXPECT_FALSE(FileExists(backup_)) << "nothing to keep on the first write";

    // The old content is read before the write, as afterwards only the backup has it. The lengths
    // matter: "third" replaces a longer text, so a write that left the old tail standing would
    // read back as "thirdd, longer".
    for (const char* next : {"second, longer", "third"}) {
        const std::string before = ReadText(save_);
        WriteFileAtomically(save_, Bytes(next), withBackup_);
        EXPECT_EQ(ReadText(save_), next);
        EXPECT_EQ(ReadText(backup_), before);
    }
    // Hidden names are listed too, so a temp file left by any of the three writes would make this
    // set differ.
    EXPECT_EQ(NamesInMemory(memory_.Root()),
              (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
    EXPECT_EQ(*FileSize(save_), 5u);
    struct stat info {};
    ASSERT_EQ(FileLayer::Current().Status(save_, info), 0);
    // st_mode also holds the file's type; the mask 07777 keeps only the permission, set-id and
    // sticky bits, so the value can be compared with the mode from the options.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // An odd size, so no block size that is a power of two divides it and the last block is a
    // partial one.
    std::vector<std::uint8_t> large(300'007);
    // i * 31 alone would repeat every 256 bytes and hide blocks that changed places. The i / 7
    // term prevents that: bytes 4096 apart differ by 585 or 586, which is 73 or 74 in a byte.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 31 + i / 7);
    WriteFileAtomically(save_, large, withBackup_);
    EXPECT_EQ(ReadFileBytes(save_), large);
    EXPECT_EQ(ReadText(backup_), "third");
}

// Each step of a write that replaces a save with a backup fails in turn, below the memory folder
// as below the disk: the save, its backup and the folder stay exactly as they were, and a long
// run of writes, failed or not, holds no more than the two files.
TEST_F(MemoryFolderTest, AFailureAtAnyStepLeavesTheSaveAndItsBackupAsTheyWere) {
    // One fault and the text that the resulting error must contain beside the save's name. For the
    // link case the reason goes unused, since no error is expected there.
    struct Case {
        const char* name;
        FaultyFiles::Fault fault;
        const char* reason;
    };
    // Once the new content has been renamed over the save, a failure can leave the old state only
    // if the old content is put back. The two folder cases therefore look for the message that
    // says so, not for the text of their errno.
    const Case cases[] = {
        {"create", {Step::CreateTemp, ENOSPC}, "No space left"},
        {"mode, device error", {Step::SetMode, EIO}, "Input/output error"},
        {"write", {Step::Write, EIO}, "Input/output error"},
        {"short write, then disk full", {Step::Write, ENOSPC, 1, 3}, "No space left"},
        {"sync of the temp file", {Step::SyncFile, EIO}, "Input/output error"},
        {"close of the temp file", {Step::CloseFile, EIO}, "Input/output error"},
        {"link of the old content", {Step::Link, EMLINK}, "Too many links"},
        {"rename over the save", {Step::Rename, EACCES, 1}, "Permission denied"},
        {"folder open", {Step::OpenFolder, EMFILE}, "previous content is back"},
        {"folder sync", {Step::SyncFolder, EIO}, "previous content is back"},
        {"backup rename", {Step::Rename, EIO, 2}, "Input/output error"},
    };
    // Makes memory_ the current layer for the preparing writes and for the checks. The faulty
    // layer is put on top for the one write under test and is gone again when its scope ends, also
    // by an exception, so the checks never pass through it.
    UsingFiles below(memory_);
    for (const Case& c : cases)
        for (const bool deferred : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (deferred ? ", deferred bytes" : ""));
            // Two writes bring back a known state whatever the previous pass left: the first
            // pushes "older save" into the save, the second moves it to the backup and leaves "old
            // save" in its place. The second is deferred, so the failing write also meets old
            // content whose bytes may not have been made yet.
            WriteFileAtomically(save_, Bytes("older save"), withBackup_);
            WriteFileAtomically(save_, Deferred("old save"), withBackup_);
            const std::vector<std::uint8_t> content(40000, 'n');
            // Made anew in each pass, so that Fired() below speaks of this pass alone.
            FaultyFiles files(c.fault, memory_);
            // Remembered instead of checked in the catch block, because a write that wrongly
            // succeeds would never get there.
            bool failed = false;
            try {
                UsingFiles layer(files);
                if (deferred) {
                    WriteFileAtomically(save_, Deferred(std::string(content.begin(), content.end())),
                                        withBackup_);
                } else {
                    WriteFileAtomically(save_, content, withBackup_);
                }
            } catch (const FileError& error) {
                failed = true;
                EXPECT_THAT(error.what(), AllOf(HasSubstr("playerdata_1.sav"), HasSubstr(c.reason)));
            }
            // Without this the link case would prove nothing: a write that never tried to link
            // would succeed just the same.
            EXPECT_TRUE(files.Fired());
            // A link that cannot be made is no failure: the backup is then a copy.
            if (c.fault.step == Step::Link) {
                EXPECT_FALSE(failed);
                EXPECT_EQ(ReadFileBytes(save_), content);
                EXPECT_EQ(ReadText(backup_), "old save");
            } else {
                EXPECT_TRUE(failed);
                EXPECT_EQ(ReadText(save_), "old save");
                EXPECT_EQ(ReadText(backup_), "older save");
            }
            // The same two names are expected after success and after failure, so a temp file that
            // outlived its write shows here.
            EXPECT_EQ(NamesInMemory(memory_.Root()),
                      (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
            EXPECT_EQ(memory_.FileCount(), 2u);
        }
}

// A save replaced before anything read it is never encrypted: deferred bytes are made at the first
// read of their file (or of the backup that took them over), once, and never when replaced unread.
TEST_F(MemoryFolderTest, DeferredBytesAreMadeWhenFirstReadAndNeverWhenReplacedUnread) {
    UsingFiles layer(memory_);
    // The handles are kept after the writes because Made() on each tells how often its bytes were
    // asked for.
    const auto first = Deferred("first save");
    const auto second = Deferred("second, longer save");
    const auto third = Deferred("third");
    // After the three writes the save holds the third content and the backup the second; the first
    // was pushed out of both.
    for (const auto& save : {first, second, third})
        WriteFileAtomically(save_, save, withBackup_);
    // Making the backup must not read the old content either, or the first two counts would not be
    // zero.
    EXPECT_EQ(first->Made() + second->Made() + third->Made(), 0);
    EXPECT_EQ(*FileSize(save_), 5u) << "the size is known before the bytes are made";
    // "third" has 5 bytes and "second, longer save" has 19. Unmade bytes count with their full
    // size, while the replaced first save no longer counts.
    EXPECT_EQ(memory_.ByteCount(), 5u + 19u);

    EXPECT_EQ(ReadText(save_), "third");
    EXPECT_EQ(ReadText(backup_), "second, longer save");
    // Reads the save a second time: the count of 1 for the third content below holds only if the
    // bytes made by the first read were kept.
    EXPECT_EQ(ReadText(save_), "third");
    EXPECT_EQ(first->Made(), 0) << "replaced before anything read it";
    EXPECT_EQ(second->Made(), 1);
    EXPECT_EQ(third->Made(), 1);
}

// The 1 given to Deferred makes its first attempt fail. The write itself must succeed, since it
// asks for no bytes; the error surfaces at the read and names the file.
TEST_F(MemoryFolderTest, BytesThatCannotBeMadeFailTheReadAndAreAskedForAgain) {
    UsingFiles layer(memory_);
    const auto save = Deferred("the save", 1);
    WriteFileAtomically(save_, save, withBackup_);
    try {
        ReadFileBytes(save_);
        ADD_FAILURE() << "the read succeeded";
    } catch (const FileError& error) {
        EXPECT_THAT(error.what(), AllOf(HasSubstr("playerdata_1.sav"), HasSubstr("Input/output error")));
    }
    // The failed attempt must not stick to the file: the next read asks again and gets the whole
    // content. Both attempts are counted, hence 2.
    EXPECT_EQ(ReadText(save_), "the save");
    EXPECT_EQ(save->Made(), 2);
}

// Uses the layer's own calls, since WriteFileAtomically replaces a file whole and could not change
// part of one.
TEST_F(MemoryFolderTest, WritingIntoDeferredBytesMakesThemFirstAndTruncatingDropsThem) {
    UsingFiles layer(memory_);
    FileLayer& files = FileLayer::Current();
    WriteFileAtomically(save_, Deferred("abcdef"));
    // Opened without O_TRUNC, so the old bytes stay and those around the change have to be made.
    int fd = files.Open(save_, O_WRONLY);
    // An assertion that ends the test, as the calls below would otherwise work on a descriptor
    // that was never opened.
    ASSERT_GE(fd, 0);
    // Two bytes at offset 2: "ab" and "ef" stay around them, which gives "abXYef".
    EXPECT_EQ(files.WriteAt(fd, "XY", 2, 2), 2);
    EXPECT_EQ(files.Close(fd), 0);
    EXPECT_EQ(ReadText(save_), "abXYef");

    const auto dropped = Deferred("never made");
    WriteFileAtomically(save_, dropped);
    // O_TRUNC throws the content away before anything needs it, so the count stays 0 even though
    // the file is written and read afterwards.
    fd = files.Open(save_, O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(files.Write(fd, "new", 3), 3);
    EXPECT_EQ(files.Close(fd), 0);
    EXPECT_EQ(ReadText(save_), "new");
    EXPECT_EQ(dropped->Made(), 0);

    // Appended to a file that has bytes already, they are made at once and follow them.
    const auto appended = Deferred("+tail");
    fd = files.Open(save_, O_WRONLY);
    ASSERT_GE(fd, 0);
    // Overwrites the three bytes of "new" in place and leaves the descriptor at offset 3, the end
    // of the file, where the deferred bytes then go.
    EXPECT_EQ(files.Write(fd, "NEW", 3), 3);
    // Returns 0 on success, unlike Write, which returns the number of bytes.
    EXPECT_EQ(files.WriteDeferred(fd, appended), 0);
    EXPECT_EQ(files.Close(fd), 0);
    EXPECT_EQ(ReadText(save_), "NEW+tail");
    EXPECT_EQ(appended->Made(), 1);
}

// Stages a crash just before the rename by a hook that throws, on a layer that keeps its temp
// files, and then lets an ordinary save clean up.
TEST_F(MemoryFolderTest, TempFilesLeftByACrashAreSweptByTheNextSave) {
    UsingFiles layer(memory_);
    WriteFileAtomically(save_, Bytes("before the crash"), withBackup_);
    platform::Services::Installed("hook a write").writeHooks.beforeRename = [](const std::string&) {
        throw std::runtime_error("crash");
    };
    // The hook stands for a crash: the guard that would remove the temp file is as gone as the process.
    struct KeepTemps : FaultyFiles {
        using FaultyFiles::FaultyFiles;
        // Reports success without removing anything, so the cleanup that runs while the exception
        // unwinds leaves the temp files in memory_.
        int Remove(const std::string&) override { return 0; }
    } crashing(std::nullopt, memory_);
    {
        UsingFiles crash(crashing);
        EXPECT_THROW(WriteFileAtomically(save_, Bytes("lost"), withBackup_), std::runtime_error);
    }
    // Has to be cleared before the next write, which would otherwise throw as well.
    platform::Services::Installed("hook a write").writeHooks = {};
    // The first write had nothing to back up, so no backup is among the names: they are the save
    // and two temp files.
    EXPECT_EQ(NamesInMemory(memory_.Root()).size(), 3u)
        << "the save and the crash's temp files of it and its backup";
    WriteFileAtomically(save_, Bytes("after"), withBackup_);
    EXPECT_EQ(NamesInMemory(memory_.Root()),
              (std::set<std::string>{"playerdata_1.sav", "playerdata_1.sav.bak"}));
}

// The same call on the disk and in memory gives the same result and the same errno.
TEST_F(MemoryFolderTest, TheFolderAnswersAsTheSystemDoes) {
    // A call returns 0 on success; after any other result its errno is compared. It gets the layer
    // and the folder prepared for it, and names its paths below that folder.
    struct Case {
        const char* name;
        std::function<int(FileLayer&, const std::string&)> call;
    };
    // Turns an open into a call of that form. The descriptor is closed only if the open succeeded,
    // so after a failure errno is still that of the open.
    auto openAnd = [](int flags) {
        return [flags](FileLayer& files, const std::string& at) {
            const int fd = files.Open(at, flags, 0600);
            if (fd >= 0) files.Close(fd);
            return fd >= 0 ? 0 : -1;
        };
    };
    const Case cases[] = {
        {"remove a missing file", [](FileLayer& f, const std::string& at) { return f.Remove(at + "/none"); }},
        {"remove a folder", [](FileLayer& f, const std::string& at) { return f.Remove(at + "/sub"); }},
        {"remove below a file", [](FileLayer& f, const std::string& at) { return f.Remove(at + "/a/x"); }},
        {"make a folder over a file",
         [](FileLayer& f, const std::string& at) { return f.MakeFolder(at + "/a", 0700); }},
        {"make a folder in a missing one",
         [](FileLayer& f, const std::string& at) { return f.MakeFolder(at + "/none/x", 0700); }},
        {"make a folder", [](FileLayer& f, const std::string& at) { return f.MakeFolder(at + "/new", 0700); }},
        {"open a file as a folder", [&](FileLayer& f, const std::string& at) {
             return openAnd(O_RDONLY | O_DIRECTORY)(f, at + "/a");
         }},
        {"open a folder to write", [&](FileLayer& f, const std::string& at) { return openAnd(O_RDWR)(f, at + "/sub"); }},
        {"open a missing file", [&](FileLayer& f, const std::string& at) { return openAnd(O_RDONLY)(f, at + "/none"); }},
        {"create in a missing folder",
         [&](FileLayer& f, const std::string& at) { return openAnd(O_RDWR | O_CREAT)(f, at + "/none/x"); }},
        {"create exclusively over a file",
         [&](FileLayer& f, const std::string& at) { return openAnd(O_RDWR | O_CREAT | O_EXCL)(f, at + "/a"); }},
        {"open a folder to read", [&](FileLayer& f, const std::string& at) { return openAnd(O_RDONLY)(f, at + "/sub"); }},
        {"open the folder of a file",
         [](FileLayer& f, const std::string& at) { return f.OpenFolder(at + "/a") >= 0 ? 0 : -1; }},
        {"link over a file", [](FileLayer& f, const std::string& at) { return f.Link(at + "/a", at + "/b"); }},
        {"link a folder", [](FileLayer& f, const std::string& at) { return f.Link(at + "/sub", at + "/l"); }},
        {"link a missing file", [](FileLayer& f, const std::string& at) { return f.Link(at + "/none", at + "/l"); }},
        {"rename a file over a folder",
         [](FileLayer& f, const std::string& at) { return f.Rename(at + "/a", at + "/sub"); }},
        {"rename a missing file", [](FileLayer& f, const std::string& at) { return f.Rename(at + "/none", at + "/c"); }},
        {"rename into a missing folder",
         [](FileLayer& f, const std::string& at) { return f.Rename(at + "/a", at + "/none/a"); }},
        {"rename over a file", [](FileLayer& f, const std::string& at) { return f.Rename(at + "/a", at + "/b"); }},
        {"rename onto a second name of itself",
         [](FileLayer& f, const std::string& at) {
             // When both names already belong to the same file, the system's rename succeeds and
             // does nothing, so "a" and "a2" must both still be there.
             f.Link(at + "/a", at + "/a2");
             return f.Rename(at + "/a", at + "/a2");
         }},
        {"move without replacing a file",
         [](FileLayer& f, const std::string& at) { return f.RenameNoReplace(at + "/a", at + "/b"); }},
        {"move without replacing", [](FileLayer& f, const std::string& at) { return f.RenameNoReplace(at + "/a", at + "/c"); }},
        {"list a file", [](FileLayer& f, const std::string& at) {
             // The names are not looked at; the case is about the error alone.
             std::vector<std::string> names;
             return f.ListFolder(at + "/a", names);
         }},
        {"list a missing folder", [](FileLayer& f, const std::string& at) {
             std::vector<std::string> names;
             return f.ListFolder(at + "/none", names);
         }},
        {"status below a file", [](FileLayer& f, const std::string& at) {
             struct stat info {};
             return f.Status(at + "/a/x", info);
         }},
        {"status of a missing file", [](FileLayer& f, const std::string& at) {
             struct stat info {};
             return f.Status(at + "/none", info);
         }},
        {"link status of a file", [](FileLayer& f, const std::string& at) {
             struct stat info {};
             return f.LinkStatus(at + "/a", info) == 0 && S_ISREG(info.st_mode) && info.st_size == 1 ? 0 : -1;
         }},
        {"link status below a file", [](FileLayer& f, const std::string& at) {
             struct stat info {};
             return f.LinkStatus(at + "/a/x", info);
         }},
        {"read a file as a link", [](FileLayer& f, const std::string& at) {
             std::string target;
             return f.ReadLink(at + "/a", target);
         }},
        {"read a folder as a link", [](FileLayer& f, const std::string& at) {
             std::string target;
             return f.ReadLink(at + "/sub", target);
         }},
        {"read a missing link", [](FileLayer& f, const std::string& at) {
             std::string target;
             return f.ReadLink(at + "/none/x", target);
         }},
    };
    // A fresh folder for each call, on either side: files a and b, and an empty folder sub.
    auto answer = [](FileLayer& files, const std::string& at, const Case& c) {
        // The helpers below use the current layer, so the preparation and the look at the result
        // happen on the same side as the call.
        UsingFiles layer(files);
        MakeFolders(at + "/sub");
        WriteFileAtomically(at + "/a", Bytes("a"));
        WriteFileAtomically(at + "/b", Bytes("b"));
        // Clears what the preparation may have left, and the line after the call saves errno
        // before the listing and the reads can change it. A success counts as 0, since a call that
        // succeeds may still leave errno set.
        errno = 0;
        const int result = c.call(files, at);
        const int error = result == 0 ? 0 : errno;
        std::string state;
        // Names come sorted from the set, so both sides build the text in the same order. A file
        // adds its content and a folder a slash: the untouched folder gives "a=a b=b sub/ ".
        for (const std::string& name : NamesInMemory(at)) {
            state += name + (FileExists(at + "/" + name) ? "=" + ReadText(at + "/" + name) : "/") + " ";
        }
        return std::make_pair(error, state);
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder real;
        // The running number gives each case its own folder, because memory_ lives through the
        // whole loop while the real folder is new in every pass.
        const std::string at = memory_.Root() + "/case" + std::to_string(++n);
        const auto onDisk = answer(FileLayer::System(), real.Path(), c);
        const auto inMemory = answer(memory_, at, c);
        // The texts are compared instead of the numbers so that a mismatch can be read at once;
        // the std::string on one side makes it a comparison of contents and not of pointers.
        EXPECT_EQ(std::strerror(inMemory.first), std::string(std::strerror(onDisk.first)));
        EXPECT_EQ(inMemory.second, onDisk.second) << "the names and contents afterwards";
    }
}

// Checks that a path counts as a file, as a folder or as neither, but never as both. The paths
// include one below a file, which is neither, and spellings with "//", "." and "..", which must
// lead to the same entries as the plain ones.
TEST_F(MemoryFolderTest, ExistsOnlyForFilesAndSizesOnlyFiles) {
    UsingFiles layer(memory_);
    MakeFolders(memory_.Root() + "/sub/deeper");
    WriteFileAtomically(save_, Bytes("x"));
    struct Case {
        std::string path;
        bool exists;
        bool folder;
    };
    for (const Case& c :
         {Case{save_, true, false}, Case{memory_.Root(), false, true},
          Case{memory_.Root() + "/sub/deeper", false, true}, Case{memory_.Root() + "/none", false, false},
          Case{save_ + "/below", false, false}, Case{memory_.Root() + "//sub/./deeper/", false, true},
          Case{memory_.Root() + "/sub/../playerdata_1.sav", true, false}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileExists(c.path), c.exists);
        // A size is given just where a file exists; a folder yields an empty optional and not 0.
        EXPECT_EQ(FileSize(c.path).has_value(), c.exists);
        EXPECT_EQ(FolderExists(c.path), c.folder);
    }
    // The folder "sub" is left out here, while the layer's own listing names folders too.
    EXPECT_EQ(FileNamesIn(memory_.Root()), std::vector<std::string>{"playerdata_1.sav"});
    EXPECT_THROW(ReadFileBytes(memory_.Root() + "/none"), FileError);
    EXPECT_THROW(ReadFileBytes(memory_.Root() + "/sub"), FileError);
    EXPECT_THROW(LastWriteTime(memory_.Root() + "/none"), FileError);
}

// Writes through the memory folder's layer to a path elsewhere, then looks at the result without
// any layer. The outside file has its own temp folder, so the fixture's check for an empty disk
// still holds.
TEST_F(MemoryFolderTest, PathsOutsideTheRootReachTheDisk) {
    TempFolder elsewhere;
    const std::string outside = elsewhere / "report.json";
    // A name that only starts like the root is no path below it.
    const std::string sibling = disk_.Path() + "/data-other/x";
    {
        UsingFiles layer(memory_);
        WriteFileAtomically(outside, Bytes("on disk"), {.backupPath = outside + ".bak"});
        // The second write has old content to keep, so the backup is made on the disk as well.
        WriteFileAtomically(outside, Bytes("on disk again"), {.backupPath = outside + ".bak"});
        EXPECT_TRUE(FileExists(outside));
        EXPECT_EQ(ReadText(outside), "on disk again");
        EXPECT_FALSE(FileExists(sibling));
        EXPECT_EQ(memory_.FileCount(), 0u);
        // The two sides do not mix: a link or rename between them fails as across file systems.
        WriteFileAtomically(save_, Bytes("in memory"));
        EXPECT_EQ(FileLayer::Current().Rename(save_, elsewhere / "moved"), -1);
        EXPECT_EQ(errno, EXDEV);
        EXPECT_EQ(FileLayer::Current().Link(outside, memory_.Root() + "/linked"), -1);
        EXPECT_EQ(errno, EXDEV);
        FileLayer::Current().Remove(save_);
    }
    // The layer is gone by now and the standard library reads the disk itself, so content held
    // only in memory could not pass for a file there.
    std::string onDisk;
    std::getline(std::ifstream(outside), onDisk);
    EXPECT_EQ(onDisk, "on disk again");
    EXPECT_TRUE(std::filesystem::exists(outside + ".bak"));
}

// Covers both sources of time: the function given to the fixture's folder, and the thread's clock
// for a folder made without one.
TEST_F(MemoryFolderTest, WriteTimesAreTheWorldsClock) {
    UsingFiles layer(memory_);
    WriteFileAtomically(save_, Bytes("one"), withBackup_);
    EXPECT_EQ(LastWriteTime(save_).utcMicroseconds, now_);
    const std::int64_t first = now_;
    now_ += 90'500'000;  // a minute and a half later
    WriteFileAtomically(save_, Bytes("two"), withBackup_);
    EXPECT_EQ(LastWriteTime(save_).utcMicroseconds, now_);
    // The backup must keep the time of its content and not get that of the write that made it a
    // backup.
    EXPECT_EQ(LastWriteTime(backup_).utcMicroseconds, first) << "the backup is the old content, of its time";
    EXPECT_EQ(LastWriteTime(save_).ToDisplayText(), Clock::FromUtc(now_).ToDisplayText());

    // Without a clock of its own the folder reads the thread's clock, the world's.
    TempFolder other;
    MemoryFolder world(other / "data");
    const DateTime noon = Clock::FromLocal(2026, 3, 14, 12, 30, 5);
    // Fixes the thread's clock until ResetSource below, which has to run so that later tests do
    // not get this time.
    Clock::SetSource([noon] { return noon; });
    {
        UsingFiles worldLayer(world);
        WriteFileAtomically(world.Root() + "/playerdata_2.sav", Bytes("x"));
        EXPECT_EQ(LastWriteTime(world.Root() + "/playerdata_2.sav"), noon);
        EXPECT_EQ(LastWriteTime(world.Root() + "/playerdata_2.sav").ToDisplayText(), "2026-03-14 12:30:05");
    }
    Clock::ResetSource();
    // The fixture's own check watches disk_ only, so this second folder is checked here.
    EXPECT_TRUE(std::filesystem::is_empty(other.Path()));
}

// Nothing has made the root yet, so the first lock has to create it. The second attempt comes from
// the same process and must be refused all the same, with that process's own id in the message.
TEST_F(MemoryFolderTest, TheFolderLockIsHeldInMemory) {
    UsingFiles layer(memory_);
    {
        FolderLock first(memory_.Root());
        EXPECT_EQ(ReadText(first.Path()), std::to_string(::getpid()) + "\n");
        try {
            FolderLock second(memory_.Root());
            ADD_FAILURE() << "the second lock was taken";
        } catch (const FolderLockError& e) {
            EXPECT_THAT(e.what(),
                        AllOf(HasSubstr(memory_.Root()), HasSubstr("in use by another game process"),
                              HasSubstr("(pid " + std::to_string(::getpid()) + ")")));
        }
        // A folder of its own, made by the lock.
        EXPECT_NO_THROW(FolderLock(memory_.Root() + "/other"));
    }
    EXPECT_NO_THROW(FolderLock(memory_.Root())) << "free again once its holder is gone";
}

TEST(MemoryFolder, NeedsAnAbsoluteRootAndFreesEverythingWithIt) {
    EXPECT_THROW(MemoryFolder("relative/data"), std::invalid_argument);
    // Every absolute path lies below "/", so with such a root none would be left to reach the
    // disk.
    EXPECT_THROW(MemoryFolder("/"), std::invalid_argument);
    // /dev/null is no folder, so nothing can be created below it on the disk, and a write that
    // missed the memory folder would fail.
    MemoryFolder memory("/dev/null/gloomhold-test", [] { return 0; });
    UsingFiles layer(memory);
    const std::vector<std::uint8_t> content(135'000, 7);
    for (int i = 0; i < 50; ++i)
        WriteFileAtomically(memory.Root() + "/playerdata_1.sav", content,
                            {.backupPath = memory.Root() + "/playerdata_1.sav.bak", .removeLeftTemps = true});
    EXPECT_EQ(memory.FileCount(), 2u);
    // Two files of 135,000 bytes make 270,000; had the content of all 50 writes been kept, it
    // would be 6,750,000.
    EXPECT_EQ(memory.ByteCount(), 2 * content.size());
    // Removing the backup must give back its bytes at once and leave those of the save.
    FileLayer::Current().Remove(memory.Root() + "/playerdata_1.sav.bak");
    EXPECT_EQ(memory.ByteCount(), content.size());
}

}  // namespace
}  // namespace platform
