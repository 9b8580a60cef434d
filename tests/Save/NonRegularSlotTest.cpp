// A slot whose file is no regular file (a link to /dev/null or /dev/zero, a FIFO, a folder, a
// socket): pressing it ends in one clear DataError, the one the save-slot screen shows as its red
// line. Before, the link to /dev/null made a new hero, saved it into nothing, found no hero and made
// one again until the stack ran out; the FIFO hung the press.
#include <filesystem>
#include <functional>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include "Engine/Errors.h"
#include "Game/HeroWorld.h"
#include "Platform/NonRegular.h"
#include "Platform/Watchdog.h"
#include "Save/DataEncryption.h"

namespace {

using herotest::HeroWorld;
using platform::testsupport::LookAt;
using platform::testsupport::RunWatched;
using ::testing::AllOf;
using ::testing::HasSubstr;

class NonRegularSlotTest : public HeroWorld {};

std::string DataErrorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const engine::DataError& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("(not a DataError) ") + e.what();
    }
    return "(nothing was refused)";
}

TEST_F(NonRegularSlotTest, PressingTheSlotEndsInOneClearRefusalAndLeavesItAsPlanted) {
    std::filesystem::create_directories(folder_.Path() + "/data");
    for (const auto& kind : platform::testsupport::NonRegularKinds()) {
        SCOPED_TRACE(kind.name);
        const std::string slot = SlotFile(1);
        std::filesystem::remove_all(slot);
        int socketFd = -1;
        ASSERT_TRUE(platform::testsupport::Plant(kind, slot, socketFd));
        const platform::testsupport::Planted planted = LookAt(slot);

        const auto outcome = RunWatched([&] { return DataErrorOf([&] { NewHero(1); }); });
        EXPECT_TRUE(outcome.finished)
            << "ended by signal " << outcome.signal << " (SIGSEGV: it crashed, SIGALRM: it hung)";
        EXPECT_THAT(outcome.text,
                    AllOf(HasSubstr(slot), HasSubstr(std::string(kind.described) + ", not a regular file")));
        EXPECT_EQ(LookAt(slot), planted);
        EXPECT_FALSE(std::filesystem::exists(slot + ".bak"));
        if (socketFd >= 0) ::close(socketFd);
    }
}

// The console's read of a named file goes through the same reader: /dev/zero is refused at once
// instead of growing until the kernel ends the game.
TEST_F(NonRegularSlotTest, TheConsolesReadOfADeviceIsRefusedAtOnce) {
    const auto outcome = RunWatched(
        [] { return DataErrorOf([] { GlobalClass::DataEncryption::GetDecryptedJson("/dev/zero"); }); });
    EXPECT_TRUE(outcome.finished) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.text, "cannot read /dev/zero: is a character device, not a regular file");
}

}  // namespace
