// The main of every test program above the platform: each test runs in a game world of its own,
// made before the test's fixture and destroyed after it, so no test sees what another left in its
// world. A fixture that needs other folders, settings or caches makes its own world over this one.
#include <gtest/gtest.h>

#include <memory>

#include "Engine/World.h"

namespace {

class WorldPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { world_ = std::make_unique<engine::World>(); }
    void OnTestEnd(const ::testing::TestInfo&) override { world_.reset(); }

private:
    std::unique_ptr<engine::World> world_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WorldPerTest);
    return RUN_ALL_TESTS();
}
