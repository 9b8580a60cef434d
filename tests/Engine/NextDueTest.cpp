// When the loop next has work: what a window that sleeps between frames wakes for. A wake too late
// shows a change late; one too early only costs a frame, so the times may be early, never late.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "Engine/BehaviourRegistry.h"
#include "Engine/Scene.h"
#include "LoopFixture.h"

namespace {

using engine::Json;
using enginetest::LoopFixture;

constexpr double kNow = -std::numeric_limits<double>::infinity();
constexpr double kNever = std::numeric_limits<double>::infinity();

// A screen that only looks at things once a frame, and may ask for a frame by the clock.
class Still : public engine::Behaviour {
public:
    static inline std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
};

// A screen that refreshes on fixed steps.
class Stepper : public engine::Behaviour {
public:
    void FixedUpdate() override { ++steps; }
    int steps = 0;
};

// A stepper by inheritance: its FixedUpdate is its parent's.
class LaterStepper : public Stepper {};

// A screen with one routine, chosen by the test.
class Waiter : public engine::Behaviour {
public:
    static inline std::function<engine::Routine()> routine;
    void Start() override {
        if (routine) StartRoutine(routine());
    }
};

engine::Routine WaitHalfASecond() {
    co_await engine::Wait(0.5f);
}

engine::Routine LookEveryFrame() {
    for (;;)
        co_await engine::NextFrame();
}

class NextDueTest : public ::testing::Test {
protected:
    void SetUp() override {
        Still::onUpdate = nullptr;
        Waiter::routine = nullptr;
        fixture.behaviours.Add<Still>("Still");
        fixture.behaviours.Add<Stepper>("Stepper");
        fixture.behaviours.Add<LaterStepper>("LaterStepper");
        fixture.behaviours.Add<Waiter>("Waiter");
        fixture.AddScene(1, Json::parse(R"({"behaviours": [{"type": "Still"}]})"));
        fixture.AddScene(2, Json::parse(R"({"behaviours": [{"type": "Still"}, {"type": "Stepper"}]})"));
        fixture.AddScene(3, Json::parse(R"({"behaviours": [{"type": "Waiter"}]})"));
        fixture.AddScene(4, Json::parse(R"({"behaviours": [{"type": "LaterStepper"}]})"));
    }
    void TearDown() override {
        Still::onUpdate = nullptr;
        Waiter::routine = nullptr;
    }
    double DueIn() const { return fixture.loop->NextDueTime() - fixture.loop->Clock().time; }

    LoopFixture fixture;
};

TEST_F(NextDueTest, TheRegistryTellsWhichBehavioursHaveFixedStepsOfTheirOwn) {
    struct Case {
        const char* type;
        bool fixedUpdate;
    };
    for (const Case& c :
         {Case{"Still", false}, Case{"Stepper", true}, Case{"LaterStepper", true}, Case{"Waiter", false}}) {
        const engine::BehaviourType* type = fixture.behaviours.Find(c.type);
        ASSERT_NE(type, nullptr) << c.type;
        EXPECT_EQ(type->fixedUpdate, c.fixedUpdate) << c.type;
    }
}

TEST_F(NextDueTest, AStillScreenHasNothingDueOnceStarted) {
    fixture.Start(1);
    // Its Start is due before anything else.
    EXPECT_EQ(fixture.loop->NextDueTime(), kNow);
    fixture.Frames(2);
    EXPECT_EQ(fixture.loop->NextDueTime(), kNever);
}

TEST_F(NextDueTest, ScreensWithFixedStepsAreDueAtTheNextStep) {
    for (int scene : {2, 4}) {
        SCOPED_TRACE(scene);
        fixture.Start(scene, 0.02f);
        fixture.Frames(1, 100);  // half a step: the next is due half a step on
        EXPECT_NEAR(DueIn(), 0.01, 1e-6);
        fixture.loop->RunFrame(DueIn());
        EXPECT_NEAR(DueIn(), 0.02, 1e-6);
        fixture.world->EndLoop();
        fixture.world = nullptr;
    }
}

TEST_F(NextDueTest, ARunningFrameAtTheDueTimeRunsTheStep) {
    fixture.Start(2, 0.02f);
    fixture.Frames(1, 300);
    const auto& stepper = static_cast<const Stepper&>(*fixture.loop->CurrentScene()->Behaviours()[1]);
    const int before = stepper.steps;
    fixture.loop->RunFrame(DueIn());
    EXPECT_EQ(stepper.steps, before + 1);
}

TEST_F(NextDueTest, ATimedRoutineIsDueWhenItsWaitEnds) {
    Waiter::routine = WaitHalfASecond;
    fixture.Start(3);
    fixture.Frames(1);  // starts it: waits until half a second after this frame's time
    const double waitEnds = fixture.loop->Clock().time + 0.5;
    fixture.Frames(1);
    EXPECT_NEAR(fixture.loop->NextDueTime(), waitEnds, 1e-6);
    fixture.loop->RunFrame(waitEnds - fixture.loop->Clock().time);
    // Resumed and ended: the frame after it may react to what it did, then nothing is due.
    EXPECT_EQ(fixture.loop->NextDueTime(), kNow);
    fixture.Frames(1);
    EXPECT_EQ(fixture.loop->NextDueTime(), kNever);
}

TEST_F(NextDueTest, ARoutineThatLooksEveryFrameKeepsFramesComing) {
    Waiter::routine = LookEveryFrame;
    fixture.Start(3);
    fixture.Frames(3);
    EXPECT_EQ(fixture.loop->NextDueTime(), kNow);
}

TEST_F(NextDueTest, AScreenMayAskForAFrameByTheClockForOneFrameAtATime) {
    bool ask = true;
    Still::onUpdate = [&] {
        if (ask) engine::Time::WantFrameWithin(0.3);
    };
    fixture.Start(1);
    fixture.Frames(2);
    EXPECT_NEAR(DueIn(), 0.3, 1e-9);
    // Two asks in one frame: the sooner counts.
    Still::onUpdate = [] {
        engine::Time::WantFrameWithin(0.3);
        engine::Time::WantFrameWithin(0.1);
    };
    fixture.Frames(1);
    EXPECT_NEAR(DueIn(), 0.1, 1e-9);
    Still::onUpdate = nullptr;
    fixture.Frames(1);
    EXPECT_EQ(fixture.loop->NextDueTime(), kNever);
}

TEST_F(NextDueTest, ASceneSwitchAskedBetweenFramesIsDueAtOnce) {
    fixture.Start(1);
    fixture.Frames(2);
    fixture.loop->RequestScene(2);
    EXPECT_EQ(fixture.loop->NextDueTime(), kNow);
}

}  // namespace
