// The frame loop's order and timing: what the fight and between-fights screens rely on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Engine/Log.h"
#include "LoopFixture.h"

namespace {

using engine::Json;
using enginetest::LoopFixture;

// The callbacks of all recorders in the order they ran, as "type.callback". It is shared by the
// whole file because the loop makes the recorders itself from the layouts; SetUp empties it for
// each test.
std::vector<std::string> gTrace;

// Takes `act` by value so that the coroutine keeps its own copy across the wait; a reference could
// outlive the caller's function object.
engine::Routine AfterAFrame(std::function<void()> act) {
    co_await engine::NextFrame();
    act();
}

// Records every callback it gets, and lets a test script what it does on fixed steps.
class Recorder : public engine::Behaviour {
public:
    // Static, since a test has no recorder in hand before the scene is made. "First" and "Second"
    // share these hooks, so a hook meant for one of them has to look at Type().name.
    static inline std::function<void(Recorder&)> onStart;
    static inline std::function<void(Recorder&, int step)> onFixed;
    static inline std::function<void(Recorder&)> onUpdate;

    void Start() override {
        gTrace.push_back(Type().name + ".Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override {
        ++steps;
        // Traced before the hook runs, so a hook that throws still leaves its callback in the
        // trace.
        gTrace.push_back(Type().name + ".Fixed");
        if (onFixed) onFixed(*this, steps);
    }
    void Update() override {
        gTrace.push_back(Type().name + ".Update");
        if (onUpdate) onUpdate(*this);
    }

    // Counted per recorder and raised before the hook is called, so the first step a hook sees in
    // a new scene is 1.
    int steps = 0;
};

class GameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        gTrace.clear();
        Recorder::onStart = nullptr;
        Recorder::onFixed = nullptr;
        Recorder::onUpdate = nullptr;
        // One class under two type names: the trace can then tell two behaviours of a scene apart.
        fixture.behaviours.Add<Recorder>("First");
        fixture.behaviours.Add<Recorder>("Second");
        fixture.AddScene(1, Json::parse(R"({"behaviours": [{"type": "First"}, {"type": "Second"}]})"));
        fixture.AddScene(2, Json::parse(R"({"behaviours": [{"type": "First"}]})"));
        fixture.AddScene(3, Json::parse(R"({"behaviours": [{"type": "Second"}]})"));
    }
    void TearDown() override {
        // The hooks often capture a test's locals by reference. They are dropped here so that no
        // later scene calls into variables that are gone.
        Recorder::onStart = nullptr;
        Recorder::onFixed = nullptr;
        Recorder::onUpdate = nullptr;
    }

    LoopFixture fixture;
};

TEST_F(GameLoopTest, FixedStepsFitTheFrameTimeAtEveryFrameRate) {
    struct Case {
        double fps;
        std::vector<int> firstFrames;  // fixed steps in each of the first frames
    };
    // A fixed step is 0.02 s, and time left over carries into the next frame. At 30 fps the
    // elapsed times are 0.033, 0.067, 0.1, 0.133, 0.167 and 0.2 s, holding 1, 3, 5, 6, 8 and 10
    // whole steps, hence 1, 2, 2, 1, 2, 2 per frame. A total that lands on a step's edge, as at
    // 0.1 s, counts that step as reached despite rounding.
    for (const Case& c : {Case{60, {0, 1, 1, 1, 1, 1}}, Case{50, {1, 1, 1}}, Case{30, {1, 2, 2, 1, 2, 2}},
                          Case{10, {5, 5}}, Case{120, {0, 0, 1, 0, 1, 0}}}) {
        SCOPED_TRACE(c.fps);
        gTrace.clear();
        engine::GameLoop& loop = fixture.Start(2);
        std::uint64_t before = loop.FixedStepCount();
        for (int expected : c.firstFrames) {
            loop.RunFrame(1.0 / c.fps);
            EXPECT_EQ(loop.FixedStepCount() - before, static_cast<std::uint64_t>(expected));
            before = loop.FixedStepCount();
        }
        // Over ten seconds the steps add up to the time, at any rate.
        fixture.Start(2);
        // Ten seconds hold 10 / 0.02 = 500 steps. The exact count shows that no time is lost or
        // gained by rounding over up to 1200 frames, and that Start begins the count anew.
        fixture.Frames(static_cast<int>(c.fps * 10), c.fps);
        EXPECT_EQ(fixture.loop->FixedStepCount(), 500u);
    }
}

TEST_F(GameLoopTest, DeltaTimeIsTheStepInsideAFixedStepAndTheFrameElsewhere) {
    float inFixed = 0;
    Recorder::onFixed = [&](Recorder&, int) { inFixed = engine::Time::DeltaTime(); };
    fixture.Start(2);
    // Two frames, because the first one at 60 fps is shorter than a fixed step and would leave
    // `inFixed` unset.
    fixture.Frames(2);
    EXPECT_FLOAT_EQ(inFixed, 0.02f);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), static_cast<float>(1.0 / 60));
}

TEST_F(GameLoopTest, StartRunsOnceInLayoutOrderBeforeTheFirstStep) {
    fixture.Start(1);
    EXPECT_TRUE(gTrace.empty()) << "Start waits for the first frame";
    // At 50 fps each frame holds exactly one fixed step, which keeps the trace regular. The second
    // frame shows that Start does not run again.
    fixture.Frames(1, 50);
    fixture.Frames(1, 50);
    const std::vector<std::string> expected = {"First.Start",  "Second.Start",  "First.Fixed", "Second.Fixed",
                                               "First.Update", "Second.Update", "First.Fixed", "Second.Fixed",
                                               "First.Update", "Second.Update"};
    EXPECT_EQ(gTrace, expected);
}

// A behaviour added to a running scene starts at the next start pass, before its first step; one
// added by another's Start starts in that same pass.
TEST_F(GameLoopTest, ABehaviourAddedToARunningSceneStartsAtTheNextStartPass) {
    const engine::BehaviourType& second = *fixture.behaviours.Find("Second");
    // Makes a recorder through its registered type, as a layout would, and hands it to the scene
    // together with that type, from which Type() gets the name seen in the trace.
    const auto add = [&second](engine::Scene& scene) { scene.AddBehaviour(second.create(), second); };
    fixture.Start(2);
    fixture.Frames(3, 50);
    gTrace.clear();
    add(*fixture.loop->CurrentScene());
    fixture.Frames(1, 50);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"Second.Start", "First.Fixed", "Second.Fixed", "First.Update",
                                                "Second.Update"}));
    gTrace.clear();
    Recorder::onStart = [&](Recorder& started) {
        if (started.Type().name == "Second") return;
        Recorder::onStart = nullptr;
        add(started.GetScene());
    };
    fixture.Start(2);
    fixture.Frames(2, 50);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"First.Start", "Second.Start", "First.Fixed", "Second.Fixed",
                                                "First.Update", "Second.Update", "First.Fixed",
                                                "Second.Fixed", "First.Update", "Second.Update"}));
}

TEST_F(GameLoopTest, SwitchAskedInAFixedStepWaitsForTheEndOfTheFrame) {
    int steps = 0;
    Recorder::onFixed = [&](Recorder& r, int step) {
        steps = step;
        if (r.Type().name == "First" && step == 2) engine::Scenes::Load(3);
    };
    fixture.Start(2);
    fixture.Frames(1, 10);  // five fixed steps in this one frame
    EXPECT_EQ(steps, 5) << "the rest of the frame still runs";
    // The switch is done by the time the frame returns, yet the last trace entry is still the old
    // scene's Update: the new scene has been made but has not started.
    EXPECT_EQ(engine::Scenes::Current(), 3);
    EXPECT_EQ(gTrace.back(), "First.Update");
    fixture.Frames(1, 10);
    // The next frame adds seven entries, one Start, five fixed steps and one Update, so the
    // seventh from the end must be the new scene's Start.
    EXPECT_EQ(gTrace[gTrace.size() - 7], "Second.Start");
}

TEST_F(GameLoopTest, TheLastSwitchAskedInAFrameWins) {
    Recorder::onFixed = [](Recorder&, int step) {
        if (step == 1) engine::Scenes::Load(1);
        if (step == 2) engine::Scenes::Load(3);
    };
    fixture.Start(2);
    // One frame of 0.1 s has five fixed steps, so both requests fall within it and scene 1 must
    // never become current.
    fixture.Frames(1, 10);
    EXPECT_EQ(engine::Scenes::Current(), 3);
}

TEST_F(GameLoopTest, PressRunsHandlersAndSelectsTheButtonUnlessHiddenOrDisabled) {
    fixture.AddScene(4, Json::parse(R"({"controls": [
        {"name": "Panel", "kind": "panel", "children": [{"name": "Go", "kind": "button"}]}]})"));
    engine::GameLoop& loop = fixture.Start(4);
    auto* go = loop.CurrentScene()->Root().FindAs<engine::Button>("Go");
    int pressed = 0;
    go->AddPressHandler([&] { ++pressed; });
    EXPECT_TRUE(loop.Press(*go));
    EXPECT_EQ(loop.Selected(), go);
    loop.PressNothing();
    EXPECT_EQ(loop.Selected(), nullptr);
    go->SetInteractable(false);
    EXPECT_FALSE(loop.Press(*go));
    go->SetInteractable(true);
    // Hides the parent and not the button itself: a press has to look at the whole chain above the
    // button.
    loop.CurrentScene()->FindControl("Panel")->Hide();
    EXPECT_FALSE(loop.Press(*go));
    // Only the first press ran the handler; the two refused ones must not have reached it.
    EXPECT_EQ(pressed, 1);
}

TEST_F(GameLoopTest, EveryPressKeyAndBackgroundPressMovesThePressCountEvenWhenNothingIsPressed) {
    fixture.AddScene(4, Json::parse(R"({"keys": {"Escape": ["Go"]}, "controls": [
        {"name": "Go", "kind": "button"}, {"name": "Dead", "kind": "button", "interactable": false}]})"));
    engine::GameLoop& loop = fixture.Start(4);
    auto* go = loop.CurrentScene()->Root().FindAs<engine::Button>("Go");
    auto* dead = loop.CurrentScene()->Root().FindAs<engine::Button>("Dead");
    struct Case {
        const char* name;
        std::function<void()> input;
    };
    for (const Case& c : {Case{"a press", [&] { loop.Press(*go); }},
                          Case{"a press on a dead button", [&] { loop.Press(*dead); }},
                          Case{"a bound key", [&] { loop.PressKey("Escape"); }},
                          Case{"a key bound to nothing", [&] { loop.PressKey("Return"); }},
                          Case{"the background", [&] { loop.PressNothing(); }}}) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = loop.PressCount();
        c.input();
        // Only growth is asked for, not a step of one, so how much a single input adds is left
        // open.
        EXPECT_GT(loop.PressCount(), before);
    }
    const std::uint64_t still = loop.PressCount();
    loop.RunFrame(0.1);
    EXPECT_EQ(loop.PressCount(), still) << "frames alone press nothing";
}

TEST_F(GameLoopTest, APressWhoseHandlerRemovesItsButtonAndThrowsIsLoggedUnderTheButtonsName) {
    fixture.AddScene(4, Json::parse(R"({"controls": [
        {"name": "List", "kind": "panel", "children": [{"name": "Sell", "kind": "button"}]}]})"));
    engine::GameLoop& loop = fixture.Start(4);
    engine::Control* list = loop.CurrentScene()->FindControl("List");
    auto* sell = list->FindAs<engine::Button>("Sell");
    int laterHandlers = 0;
    // Once the rows are removed the button can no longer be relied on for its name, so the loop
    // has to know the name before it runs the handlers.
    sell->AddPressHandler([list] {
        list->RemoveChildren();  // a list screen rebuilds its rows, this very button among them
        throw engine::DataError("items.json: entry 7: no price");
    });
    sell->AddPressHandler([&] { ++laterHandlers; });
    engine::LogCapture log;
    // True although the handler threw: the result tells that the button took the press, not that
    // its handlers succeeded.
    EXPECT_TRUE(loop.Press(*sell));
    EXPECT_TRUE(log.Contains("press Sell: items.json: entry 7: no price"));
    EXPECT_EQ(laterHandlers, 0) << "a failed handler ends the press";
}

TEST_F(GameLoopTest, TheSelectionGoesWithTheControlItNamed) {
    fixture.AddScene(5, Json::parse(R"({"controls": [
        {"name": "List", "kind": "container", "template": {"name": "Entry", "kind": "button"}}]})"));
    engine::GameLoop& loop = fixture.Start(5);
    auto* list = loop.CurrentScene()->Root().FindAs<engine::Container>("List");
    // The cast holds because the list's template is of kind "button". After ClearCopies below,
    // `entry` must not be used any more.
    auto& entry = static_cast<engine::Button&>(list->AddCopy());
    ASSERT_TRUE(loop.Press(entry));
    ASSERT_EQ(loop.Selected(), &entry);
    list->ClearCopies();  // a screen rebuilding its list
    EXPECT_EQ(loop.Selected(), nullptr);
}

TEST_F(GameLoopTest, TheSelectionFacadeTellsWhatIsSelectedAndWhereItLies) {
    fixture.AddScene(5, Json::parse(R"({"controls": [
        {"name": "List", "kind": "panel", "children": [{"name": "Row", "kind": "button"}]},
        {"name": "Other", "kind": "panel"}]})"));
    EXPECT_EQ(engine::Selection::Current(), nullptr) << "no loop, no selection";
    engine::GameLoop& loop = fixture.Start(5);
    engine::Scene& scene = *loop.CurrentScene();
    auto& row = *scene.Root().FindAs<engine::Button>("Row");
    // With nothing selected even the root contains no selection.
    EXPECT_FALSE(engine::Selection::IsWithin(scene.Root()));
    loop.Press(row);
    EXPECT_EQ(engine::Selection::Current(), &row);
    // A control counts as lying within itself, so a screen can ask about a row or about its list
    // in the same way.
    EXPECT_TRUE(engine::Selection::IsWithin(row));
    EXPECT_TRUE(engine::Selection::IsWithin(*scene.FindControl("List")));
    EXPECT_FALSE(engine::Selection::IsWithin(*scene.FindControl("Other")));
    loop.PressNothing();
    EXPECT_EQ(engine::Selection::Current(), nullptr);
    EXPECT_FALSE(engine::Selection::IsWithin(*scene.FindControl("List")));
}

TEST_F(GameLoopTest, ACallbackThatThrowsIsLoggedAndTheLoopGoesOn) {
    engine::LogCapture log;
    Recorder::onFixed = [](Recorder& r, int step) {
        if (r.Type().name == "First" && step == 1) throw engine::DataError("monsters.json: entry 3: no life");
    };
    // The count runs on across tests, so only the difference is compared.
    const auto errorsBefore = engine::CallbackErrorCount();
    fixture.Start(1);
    fixture.Frames(1, 50);
    EXPECT_EQ(engine::CallbackErrorCount(), errorsBefore + 1);
    EXPECT_TRUE(log.Contains("First.FixedUpdate: monsters.json: entry 3: no life"));
    EXPECT_EQ(gTrace.back(), "Second.Update") << "the other behaviours and the frame still run";
}

// Work that fails after its callback has returned (a save's write, on the writer thread) is told
// under the name of the callback that started it: the name the loop gives that callback's own failure.
TEST_F(GameLoopTest, TheRunningCallbackIsNamedAsTheLoopNamesItsFailure) {
    // The place where the case runs `act`. The hooks below are set for every case, and each checks
    // this value so that only one of them acts.
    enum class In { Start, FixedStep, Frame, Press, PressOfAButtonItRemoves, Routine };
    struct Case {
        const char* name;
        In in;
    };
    const Case cases[] = {
        {"First.Start", In::Start}, {"First.FixedUpdate", In::FixedStep},      {"First.Update", In::Frame},
        {"press Go", In::Press},    {"press Go", In::PressOfAButtonItRemoves}, {"routine", In::Routine}};
    fixture.AddScene(4, Json::parse(R"({"behaviours": [{"type": "First"}],
        "controls": [{"name": "Go", "kind": "button"}]})"));
    for (const Case& c : cases) {
        for (const bool fails : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fails ? ", failing" : ""));
            std::string named;
            // Notes the name first and throws after, so the same check covers a callback that
            // succeeds and one that fails, and the noted name can be compared with the logged one.
            const std::function<void()> act = [&] {
                named = fixture.loop->RunningCallback();
                if (fails) throw engine::DataError("shop.json: entry 2: no price");
            };
            Recorder::onStart = [&](Recorder& r) {
                if (c.in == In::Start) act();
                // The routine is started inside Start but does its work a frame later. It must
                // then be named "routine", not after the callback that started it.
                if (c.in == In::Routine) r.StartRoutine(AfterAFrame(act));
            };
            Recorder::onFixed = [&](Recorder&, int step) {
                if (c.in == In::FixedStep && step == 1) act();
            };
            Recorder::onUpdate = [&](Recorder&) {
                // Update runs in both frames; the test on `named` keeps `act` to the first of
                // them.
                if (c.in == In::Frame && named.empty()) act();
            };
            engine::LogCapture log;
            engine::GameLoop& loop = fixture.Start(4);
            auto* go = loop.CurrentScene()->Root().FindAs<engine::Button>("Go");
            go->AddPressHandler([&] {
                // Makes the loop drop the button while its press is running. The name must survive
                // that, for RunningCallback and for the log alike.
                if (c.in == In::PressOfAButtonItRemoves) loop.Forget(go);  // a list rebuilt under it
                if (c.in == In::Press || c.in == In::PressOfAButtonItRemoves) act();
            });
            // This frame covers Start, one fixed step and Update. The press comes between frames,
            // and the second frame gives the waiting routine its turn.
            fixture.Frames(1, 50);
            loop.Press(*go);
            fixture.Frames(1, 50);
            EXPECT_EQ(named, c.name);
            // The name must be cleared after a throw too, or later work would be blamed on a
            // callback that has long ended.
            EXPECT_EQ(loop.RunningCallback(), "") << "between frames nothing runs";
            if (fails) {
                EXPECT_TRUE(log.Contains(std::string(c.name) + ": shop.json: entry 2: no price"));
            }
        }
    }
}

}  // namespace
