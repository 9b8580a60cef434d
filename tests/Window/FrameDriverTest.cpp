// The window's frame driver: a fight drawn a few times a second runs the frames a window that kept
// up would have run, undrawn, and ends when it would at sixty frames a second; a frame that keeps up
// runs alone as it comes; a window woken at rest runs one frame; a stalled machine catches up a
// second at most.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Engine/LoopFixture.h"
#include "Screens/FightWorld.h"
#include "Window/FrameDriver.h"
#include "Window/Window.h"

namespace {

using fighttest::PlayerData;
using window::FrameDriver;
using window::kShortestFrame;

class FrameDriverTest : public fighttest::FightWorld {
protected:
    struct FightRun {
        double seconds = 0;  // loop time from the fight's set-up to the frame that ended it
        int drawn = 0;       // frames drawn meanwhile
        std::string log;     // the fight's log as its last frame left it
    };

    // A fight against the same group in a game started afresh, every frame drawn `drawnEvery`
    // seconds of wall time after the one before, as a window whose drawing takes that long sees it.
    FightRun FightDrawnEvery(double drawnEvery) {
        Relaunch();
        GlobalData::SaveIndex() = 1;
        PlayerData::LoadPlayerData(1);
        PickNormalGroup(3);
        Enter(3);
        FrameDriver driver(*loop_);
        FightRun run;
        double begun = -1;
        window::RenderHookScope hook(*loop_, [&] {
            if (Scene() != 3) return;
            // The frame that ends the fight still renders the fight; the switch comes after it.
            if (begun < 0) begun = loop_->Clock().time - loop_->FrameDelta();
            run.seconds = loop_->Clock().time - begun;
            run.log = LogText();
            if (driver.Drawing()) ++run.drawn;
        });
        while (Scene() == 3 && run.seconds < 300)
            driver.Run(drawnEvery);
        EXPECT_NE(Scene(), 3) << "the fight ended";
        return run;
    }
};

TEST_F(FrameDriverTest, AFightDrawnFourTimesASecondEndsWhenItDoesAtSixtyFrames) {
    const FightRun kept = FightDrawnEvery(kShortestFrame);
    ASSERT_GT(kept.seconds, 5) << "a fight long enough to fall behind in";
    EXPECT_NEAR(kept.drawn, kept.seconds / kShortestFrame, 1) << "a window that keeps up draws every frame";

    const FightRun slow = FightDrawnEvery(0.25);
    EXPECT_EQ(slow.log, kept.log) << "the same fight, blow by blow";
    EXPECT_NEAR(slow.seconds, kept.seconds, 2 * kShortestFrame);
    EXPECT_NEAR(slow.drawn, slow.seconds / 0.25, 2) << "the frames between drawn ones are not drawn";
}

TEST_F(FrameDriverTest, AFightStalledForTenSecondsCatchesUpASecondOfFramesAtMost) {
    PickNormalGroup(3);
    Enter(3);
    Frames(1);
    MakeEveryoneTough();
    FrameDriver driver(*loop_);
    const double before = loop_->Clock().time;
    driver.Run(10);
    EXPECT_EQ(driver.UndrawnFrames(), static_cast<std::uint64_t>(window::kMostUndrawnFrames));
    EXPECT_LT(loop_->Clock().time - before, 3) << "the rest of the stall is lost, not run";
    EXPECT_LT(driver.HeldOver(), kShortestFrame);

    const std::uint64_t frame = loop_->Clock().frame;
    driver.Run(kShortestFrame);
    EXPECT_EQ(loop_->Clock().frame, frame + 1) << "and frames that keep up run alone again";
    EXPECT_EQ(driver.UndrawnFrames(), static_cast<std::uint64_t>(window::kMostUndrawnFrames));
}

TEST(FrameDriverAtRest, AFrameThatKeepsUpOrWakesWithNothingDueRunsAloneAndWhole) {
    enginetest::LoopFixture fixture;
    fixture.AddScene(1, engine::Json::parse(R"({"controls": [{"name": "Still", "kind": "panel"}]})"));
    engine::GameLoop& loop = fixture.Start(1);
    FrameDriver driver(loop);
    int drawn = 0;
    window::RenderHookScope hook(loop, [&] {
        if (driver.Drawing()) ++drawn;
    });
    driver.Run(0);  // the scene's set-up
    struct Case {
        const char* name;
        double elapsed;
    };
    for (const Case& c :
         {Case{"a frame of the sixtieth", kShortestFrame}, Case{"a late one, within a step", 0.04},
          Case{"woken after ten seconds at rest", 10}}) {
        SCOPED_TRACE(c.name);
        const engine::FrameClock before = loop.Clock();
        const int drawnBefore = drawn;
        driver.Run(c.elapsed);
        EXPECT_EQ(loop.Clock().frame, before.frame + 1);
        EXPECT_EQ(drawn, drawnBefore + 1);
        EXPECT_NEAR(loop.Clock().time - before.time + driver.HeldOver(), c.elapsed, 1e-9)
            << "no time is lost";
    }
    EXPECT_EQ(driver.UndrawnFrames(), 0u);
}

}  // namespace
