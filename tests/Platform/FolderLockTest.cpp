// One game process per data folder: the lock names the process that holds it, is free again when
// its holder goes (however it ends), and belongs to the folder it was taken for.
#include "Platform/FolderLock.h"

#include <fstream>
#include <string>

#include <unistd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/LockHolder.h"
#include "Platform/TempFolder.h"

namespace platform {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

std::string MessageOfSecondLock(const std::string& folder) {
    try {
        FolderLock second(folder);
    } catch (const FolderLockError& e) {
        return e.what();
    }
    return "(the second lock was taken)";
}

TEST(FolderLockTest, ASecondLockOfTheFolderFailsNamingTheHolder) {
    testsupport::TempFolder folder;
    {
        FolderLock first(folder.Path());
        std::string id;
        std::ifstream(first.Path()) >> id;
        EXPECT_EQ(id, std::to_string(::getpid()));
        EXPECT_THAT(MessageOfSecondLock(folder.Path()),
                    AllOf(HasSubstr(folder.Path()), HasSubstr("in use by another game process"),
                          HasSubstr("(pid " + std::to_string(::getpid()) + ")")));
        // Another folder is another lock.
        testsupport::TempFolder other;
        EXPECT_NO_THROW(FolderLock(other.Path()));
    }
    EXPECT_NO_THROW(FolderLock(folder.Path())) << "free again once its holder is gone";
}

TEST(FolderLockTest, AKilledHolderLeavesTheFolderFree) {
    testsupport::TempFolder folder;
    testsupport::LockHolder holder(folder.Path());
    EXPECT_THAT(MessageOfSecondLock(folder.Path()), HasSubstr("(pid " + std::to_string(holder.Pid()) + ")"));
    holder.Release();
    EXPECT_NO_THROW(FolderLock(folder.Path()));
}

TEST(FolderLockTest, AMissingFolderIsMadeAndAnUnusableOneIsNamed) {
    testsupport::TempFolder folder;
    EXPECT_NO_THROW(FolderLock(folder / "new/data"));
    std::ofstream(folder / "file") << "not a folder";
    try {
        FolderLock lock(folder / "file");
        ADD_FAILURE() << "locked a file as a folder";
    } catch (const FolderLockError& e) {
        EXPECT_THAT(e.what(), HasSubstr(folder / "file/gloomhold.lock"));
    }
}

}  // namespace
}  // namespace platform
