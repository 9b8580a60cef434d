// What stands where a file of the game belongs and is no regular file (a link to /dev/null or
// /dev/zero, a FIFO, a folder, a socket) is refused at once by every reader and by a save slot's
// write, with a message that names the path and what is there; nothing waits on it, nothing replaces
// it. Reads are bounded by their caller.
#include "Platform/Files.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/FolderLock.h"
#include "Platform/MemoryFolder.h"
#include "Platform/NonRegular.h"
#include "Platform/TempFolder.h"
#include "Platform/UsingFiles.h"
#include "Platform/Watchdog.h"

namespace platform {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using testsupport::LookAt;
using testsupport::NonRegularKinds;
using testsupport::RunWatched;
using testsupport::TempFolder;

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

// The message of what `call` threw, or a text saying it threw nothing.
std::string Refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(nothing was refused)";
}

struct Place {
    const char* name;
    const char* fileName;
    // Does with the file at `path` (in `folder`) what the game does with a file of this kind.
    std::function<void(const std::string& folder, const std::string& path)> use;
};

const std::vector<Place>& Places() {
    static const std::vector<Place> places = {
        {"save slot, read", "playerdata_1.sav", [](auto&, const std::string& path) { ReadFileBytes(path); }},
        {"save slot, written", "playerdata_1.sav",
         [](auto&, const std::string& path) {
             WriteFileAtomically(
                 path, std::string_view("new hero"),
                 WriteOptions{.backupPath = path + ".bak", .mode = 0600, .removeLeftTemps = true});
         }},
        {"script, policy, report or layout", "policy.toml",
         [](auto&, const std::string& path) { ReadFileText(path, std::size_t{1} << 20); }},
        {"log", "gloomhold.log",
         [](auto&, const std::string& path) { RefuseUnlessRegularOrAbsent(path, "open the log"); }},
        {"lock", FolderLock::kFileName, [](const std::string& folder, auto&) { FolderLock lock(folder); }},
    };
    return places;
}

TEST(NonRegularFilesTest, EachKindInEachPlaceIsRefusedAtOnceNamingPathAndKindAndStaysAsPlanted) {
    for (const Place& place : Places()) {
        for (const auto& kind : NonRegularKinds()) {
            SCOPED_TRACE(std::string(place.name) + ", " + kind.name);
            TempFolder folder;
            const std::string path = folder / place.fileName;
            int socketFd = -1;
            ASSERT_TRUE(testsupport::Plant(kind, path, socketFd));
            const testsupport::Planted planted = LookAt(path);
            const std::set<std::string> names = NamesIn(folder.Path());

            const testsupport::ChildOutcome outcome =
                RunWatched([&] { return Refusal([&] { place.use(folder.Path(), path); }); });
            EXPECT_TRUE(outcome.finished)
                << "ended by signal " << outcome.signal << " (SIGSEGV: it crashed, SIGALRM: it hung)";
            EXPECT_THAT(outcome.text, AllOf(HasSubstr(path),
                                            HasSubstr(std::string(kind.described) + ", not a regular file")));
            EXPECT_EQ(LookAt(path), planted);
            EXPECT_EQ(NamesIn(folder.Path()), names) << "something was made or removed beside it";
            if (socketFd >= 0) ::close(socketFd);
        }
    }
}

TEST(NonRegularFilesTest, ARegularFileBehindALinkIsReadAndAnAbsentLogOrLockIsFine) {
    TempFolder folder;
    std::ofstream(folder / "real.toml") << "seed = 1\n";
    ASSERT_EQ(::symlink("real.toml", (folder / "policy.toml").c_str()), 0);
    EXPECT_EQ(ReadFileText(folder / "policy.toml"), "seed = 1\n");
    EXPECT_EQ(DescribeNonRegular(folder / "policy.toml"), "");
    EXPECT_NO_THROW(RefuseUnlessRegularOrAbsent(folder / "gloomhold.log", "open the log"));
}

// A bound is the most a read takes: a file of exactly that many bytes comes whole, one byte more is
// refused unread; the same in a folder held in memory.
TEST(NonRegularFilesTest, AReadTakesUpToItsBoundAndRefusesOneByteMore) {
    TempFolder disk;
    MemoryFolder memory("/memory/data");
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "on disk");
        std::optional<testsupport::UsingFiles> using_;
        if (inMemory) using_.emplace(memory);
        const std::string folder = inMemory ? memory.Root() : disk.Path();
        WriteFileAtomically(folder + "/fits", std::string(100, 'a'));
        WriteFileAtomically(folder + "/over", std::string(101, 'a'));
        EXPECT_EQ(ReadFileBytes(folder + "/fits", 100).size(), 100u);
        EXPECT_THAT(Refusal([&] { ReadFileBytes(folder + "/over", 100); }),
                    AllOf(HasSubstr(folder + "/over"), HasSubstr("larger than the 100 bytes")));
        EXPECT_EQ(ReadFileText(folder + "/over").size(), 101u) << "the default bound is far beyond";
        MakeFolders(folder + "/sub");
        EXPECT_THAT(Refusal([&] { ReadFileBytes(folder + "/sub"); }),
                    HasSubstr("is a folder, not a regular file"));
    }
}

}  // namespace
}  // namespace platform
