// A scene left hands its controls on for the next opening of its screen: it ends as it always did
// (routines, then behaviours, with the controls still there) and is no longer current meanwhile; a
// button pressed in it counts as gone; the screen opened again shows its layout, not what was left,
// on the very controls that stand where its layout has one of their kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/ControlCopy.h"
#include "Engine/Layout.h"
#include "Engine/SceneRecycler.h"
#include "Engine/World.h"
#include "LoopFixture.h"
#include "SceneText.h"
#include "Scramble.h"

namespace {

using engine::Json;
using enginetest::LoopFixture;

// Teardown events in the order they happen, written by destructors. Scenes built earlier write
// here too when they go, so a test clears it just before the scene change it checks.
std::vector<std::string> gReuseTrace;

// Makes the end of a coroutine visible: a local of this type is destroyed together with the
// coroutine's frame, even when the routine never returns.
struct Mark {
    std::string text;
    ~Mark() { gReuseTrace.push_back(text); }
};

class Watcher : public engine::Behaviour {
public:
    // Filled in from the layout's "fields" entry. The destructor reads through it, so the label
    // has to outlive the behaviour.
    engine::Label* title = nullptr;
    void Start() override { StartRoutine(Waiting()); }
    // The loop has no exit, so "routine ended" is traced only when the suspended routine is
    // destroyed from outside.
    engine::Routine Waiting() {
        Mark mark{"routine ended"};
        for (;;)
            co_await engine::NextFrame();
    }
    // Records what is still reachable at this moment: the label's text as it then stands, and the
    // current scene number, which the tests expect to be -1 between two scenes.
    ~Watcher() override {
        gReuseTrace.push_back("behaviour gone, title \"" + title->Text() + "\", current scene " +
                              std::to_string(engine::Scenes::Current()));
    }
};

class SceneReuseTest : public ::testing::Test {
protected:
    void SetUp() override {
        gReuseTrace.clear();
        // The name given to Field is the key that scene 1 uses under "fields" to point the
        // behaviour at its Title label.
        fixture.behaviours.Add<Watcher>("Watcher").Field("title", &Watcher::title);
        fixture.AddScene(1, Json::parse(R"({"controls": [
            {"name": "Title", "kind": "label", "text": "标题"},
            {"name": "Go", "kind": "button"}],
            "behaviours": [{"type": "Watcher", "fields": {"title": "Title"}}]})"));
        // Scene 2 has no Watcher, so entering it adds nothing to the trace and what is found there
        // comes from leaving scene 1.
        fixture.AddScene(2, Json::parse(R"({"controls": [{"name": "Other", "kind": "label"}]})"));
    }
    LoopFixture fixture;
};

TEST_F(SceneReuseTest, ASceneLeftEndsItsRoutinesThenItsBehavioursBeforeItsControlsAreKept) {
    engine::GameLoop& loop = fixture.Start(1);
    // The frame lets Start run, so that Waiting is suspended at its await and there is a routine
    // to end.
    fixture.Frames(1);
    engine::Scene& first = *loop.CurrentScene();
    auto* title = first.Root().FindAs<engine::Label>("Title");
    // The changed text serves two checks: the behaviour's destructor must still see it, and the
    // scene opened again must not.
    title->SetText("changed");
    engine::Panel* controls = &first.Root();
    gReuseTrace.clear();  // the scenes the fixture made to compare with are gone

    // Called on the loop itself, the load is done when it returns, so the trace is checked without
    // running another frame.
    loop.LoadScene(2);
    EXPECT_EQ(gReuseTrace, (std::vector<std::string>{"routine ended",
                                                     "behaviour gone, title \"changed\", current scene -1"}));
    EXPECT_EQ(engine::World::Current().Recycler().Kept(1), controls)
        << "the very controls of scene 1, still standing, kept";

    // Since the controls are reused, the title pointer taken before scene 1 was left is good
    // again, and its text is back to the layout's.
    loop.LoadScene(1);
    EXPECT_EQ(&loop.CurrentScene()->Root(), controls) << "opened again on the controls it left";
    EXPECT_EQ(loop.CurrentScene()->Root().FindAs<engine::Label>("Title"), title);
    EXPECT_EQ(title->Text(), "标题");
    EXPECT_EQ(engine::World::Current().Recycler().Kept(1), nullptr) << "lent to the scene open";
}

TEST_F(SceneReuseTest, AWorldThatDoesNotReuseControlsKeepsNoneOfASceneLeft) {
    engine::WorldOptions options;
    options.reuseControls = false;
    // The world is not passed to the fixture, so it is constructed before Start, ahead of the
    // scenes this test opens.
    engine::World world(options);
    engine::GameLoop& loop = fixture.Start(1);
    fixture.Frames(1);
    gReuseTrace.clear();
    loop.LoadScene(2);
    // The order of ending is the same as with reuse. The title shows the layout's text here
    // because this test never changes it.
    EXPECT_EQ(gReuseTrace, (std::vector<std::string>{"routine ended",
                                                     "behaviour gone, title \"标题\", current scene -1"}));
    EXPECT_EQ(world.Recycler().Kept(1), nullptr);
}

TEST_F(SceneReuseTest, AButtonPressedInASceneLeftCountsAsGoneForTheRestOfThePress) {
    engine::GameLoop& loop = fixture.Start(1);
    auto* go = loop.CurrentScene()->Root().FindAs<engine::Button>("Go");
    // One entry for each handler run: the button while its scene stands, then null once the first
    // handler has loaded scene 2. The second handler still runs, though its button's scene has
    // been left.
    std::vector<const engine::Button*> pressing;
    go->AddPressHandler([&] {
        pressing.push_back(loop.Pressing());
        loop.LoadScene(2);  // at once, not at the end of the frame
    });
    go->AddPressHandler([&] { pressing.push_back(loop.Pressing()); });
    ASSERT_TRUE(loop.Press(*go));
    // After the press, go serves only as an address to compare with and is not read through.
    EXPECT_EQ(pressing, (std::vector<const engine::Button*>{go, nullptr}));
    EXPECT_EQ(loop.Selected(), nullptr);
}

std::vector<std::string> gNotes;
// Watches what scene 1 keeps alive without holding it, so that expired() tells whether it has been
// destroyed.
std::weak_ptr<const void> gPlan;

TEST(SceneReuse, WhatAPressCallsLivesUntilThePressEndsThoughAHandlerLoadsAnotherSceneAtOnce) {
    gNotes.clear();
    engine::BehaviourRegistry behaviours;
    engine::RecordRegistry records;
    // The unary plus turns each lambda into a plain function pointer. Such a lambda cannot
    // capture, which is why the notes and the watched pointer are globals.
    records.Add("Log")
        .Op(
            "Note",
            +[](int n) { gNotes.push_back(std::to_string(n) + (gPlan.expired() ? " after" : " during")); })
        .Op(
            "Jump", +[] { engine::GameLoop::Current()->LoadScene(2); });
    // The context holds only the addresses of the registries. They are declared before the loop
    // and so are destroyed after it.
    engine::LayoutContext context;
    context.behaviours = &behaviours;
    context.records = &records;
    // The calls run in this order: Note 1, Jump, Note 2. The second note therefore comes after
    // scene 1 was left, in the same press.
    const Json layout = Json::parse(R"({"scene": 1, "controls": [{"name": "Go", "kind": "button", "press": [
        {"target": "Log", "call": "Note", "args": [1]}, {"target": "Log", "call": "Jump"},
        {"target": "Log", "call": "Note", "args": [2]}]}]})");
    // Compiled for each scene and kept by nothing but the scene, as with registries of one's own.
    engine::GameLoop loop(
        [&](int, const engine::FrameClock& clock) {
            // The scene number is ignored, so the jump to scene 2 compiles the same layout again,
            // and gPlan goes on watching what belongs to scene 1 alone.
            return engine::MakeScene(*engine::CompileLayout(layout, "go.json", context), clock);
        },
        engine::LoopSettings{});
    loop.LoadScene(1);
    gPlan = loop.CurrentScene()->KeptAlive();
    ASSERT_TRUE(loop.Press(*loop.CurrentScene()->Root().FindAs<engine::Button>("Go")));
    EXPECT_EQ(gNotes, (std::vector<std::string>{"1 during", "2 during"}));
    EXPECT_TRUE(gPlan.expired()) << "and goes with the press";
}

// A list card: a button with its caption and a text that scrolls by the card's own scrollbar.
std::unique_ptr<engine::Control> Card() {
    // The children stand in the order Caption, Text, Bar, at indices 0, 1 and 2. A test below
    // relies on these places.
    auto card = std::make_unique<engine::Button>("Card");
    card->SetRect({0, 0, 200, 60});
    card->SetText("卡片");
    card->Adopt(std::make_unique<engine::Label>("Caption")).SetRect({4, 4, 100, 20});
    auto& view = static_cast<engine::ScrollView&>(card->Adopt(std::make_unique<engine::ScrollView>("Text")));
    view.SetScrollbar(
        &static_cast<engine::Scrollbar&>(card->Adopt(std::make_unique<engine::Scrollbar>("Bar"))));
    return card;
}

// Compares two lists by their full text: one that only ever knew the final template, and one that
// was filled, scrambled and cleared first.
TEST(SceneReuse, CopiesMadeAfterAClearAreWhatNewCopiesOfTheTemplateWouldBe) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<engine::Control>()> templ;  // the template when the list is shown again
    };
    const Case cases[] = {
        {"the same template", Card},
        {"a template of another kind", [] { return std::make_unique<engine::Label>("Row"); }},
        {"a template whose caption went",
         [] {
             // Removes the scroll view and its scrollbar along with the caption, so copies of the
             // bare button must not bring back children from earlier cards.
             auto card = Card();
             card->RemoveChildren();
             return card;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Container fresh("List");
        fresh.SetTemplate(c.templ());
        for (int i = 0; i < 3; ++i)
            fresh.AddCopy();

        engine::Container reused("List");
        reused.SetTemplate(Card());
        // Four old copies against three new ones, so that one cleared copy is left over and must
        // not turn up in the list.
        for (int i = 0; i < 4; ++i)
            reused.AddCopy();
        for (const auto& copy : reused.Children())
            enginetest::Scramble(*copy);
        reused.ClearCopies();
        EXPECT_TRUE(reused.Children().empty());
        reused.SetTemplate(c.templ());
        for (int i = 0; i < 3; ++i)
            reused.AddCopy();
        EXPECT_EQ(enginetest::ControlText(reused), enginetest::ControlText(fresh));
    }
}

TEST(SceneReuse, ClearedCopiesLetGoOfTheirPressHandlersAtOnce) {
    engine::Container list("List");
    list.SetTemplate(Card());
    auto held = std::make_shared<int>(7);
    // The handler's capture is the second owner of the integer, which makes the count 2. Clearing
    // must bring it back to 1 even if the control itself is kept for reuse.
    static_cast<engine::Button&>(list.AddCopy()).AddPressHandler([held] {});
    ASSERT_EQ(held.use_count(), 2);
    list.ClearCopies();
    EXPECT_EQ(held.use_count(), 1) << "what a handler holds goes with the copy, as if it were destroyed";
    EXPECT_TRUE(static_cast<engine::Button&>(list.AddCopy()).PressHandlers().empty());
}

TEST(SceneReuse, AControlTakesTheStateOnlyOfItsOwnKind) {
    engine::Label label("Label");
    // The call compiles for any two controls, so a mismatch of kinds shows only at run time, as an
    // exception.
    EXPECT_THROW(label.TakeOwnStateOf(engine::Button("Button")), std::logic_error);
}

// A copy made of old controls keeps each one that stands where the original has one of its kind, and
// makes anew only where the kinds differ: the point of reusing them.
TEST(SceneReuse, ACopyIsMadeOfTheOldControlsThatStandWhereTheOriginalHasOneOfTheirKind) {
    const std::unique_ptr<engine::Control> original = Card();
    std::unique_ptr<engine::Control> old = Card();
    // The replacement has the same name and place as the view but another kind, so a match by name
    // or place alone would wrongly keep it.
    old->ReplaceChild(1, std::make_unique<engine::Label>("Text"));  // where the original has a view
    // A fourth child with no counterpart in the original. The copy must end with three.
    old->Adopt(std::make_unique<engine::Label>("Extra"));
    enginetest::Scramble(*old);
    // Addresses are taken before old is moved away, to tell kept controls from new ones
    // afterwards.
    const engine::Control* top = old.get();
    const engine::Control* caption = old->Children()[0].get();
    const engine::Control* bar = old->Children()[2].get();
    const engine::Control* text = old->Children()[1].get();

    std::unique_ptr<engine::Control> copy = engine::CopyOf(*original, std::move(old));
    EXPECT_EQ(enginetest::ControlText(*copy), enginetest::ControlText(*original->Clone()));
    EXPECT_EQ(copy.get(), top);
    ASSERT_EQ(copy->Children().size(), 3u);
    EXPECT_EQ(copy->Children()[0].get(), caption);
    EXPECT_NE(copy->Children()[1].get(), text) << "a label cannot become a scroll view";
    EXPECT_EQ(copy->Children()[2].get(), bar);
    // The view is new while the scrollbar beside it is an old one, so the link has to join the
    // two.
    EXPECT_EQ(static_cast<engine::ScrollView&>(*copy->Children()[1]).GetScrollbar(), bar)
        << "linked to its own card's scrollbar";
    const std::unique_ptr<engine::Control> anew =
        engine::CopyOf(*original, std::make_unique<engine::Label>("Card"));  // of no use: another kind
    EXPECT_EQ(enginetest::ControlText(*anew), enginetest::ControlText(*original->Clone()));
}

}  // namespace
