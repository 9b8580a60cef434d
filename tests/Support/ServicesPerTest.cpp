// The main of the platform's test program: each test runs with platform services of its own (the
// clock, the file layer, the write hooks), as a game world would put them in place, so no test sees
// the clock or files another one set.
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Services.h"

namespace {

class ServicesPerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        services_ = std::make_unique<platform::Services>();
        scope_ = std::make_unique<platform::ServicesScope>(*services_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        scope_.reset();
        services_.reset();
    }

private:
    std::unique_ptr<platform::Services> services_;
    std::unique_ptr<platform::ServicesScope> scope_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ServicesPerTest);
    return RUN_ALL_TESTS();
}
