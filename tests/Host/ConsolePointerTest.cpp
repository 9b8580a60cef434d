// Scripts reach what a player reaches: paths into template copies and repeated controls, a press on
// nothing, and clicks and drags through the window's own hit test and scrolling.
#include <gtest/gtest.h>

#include "Engine/LoopFixture.h"
#include "Host/Console.h"
#include "Host/ConsoleFailureOf.h"

namespace {

using engine::Json;

// Drives one small scene through console commands, and once through a PointerInput directly, then
// reads back which buttons were pressed, what is selected and where the scrollbar stands. SetUp
// gives each button a handler that adds its name to the shared list `pressed`, which tests clear
// between steps. Rectangles are x, y, width, height with y growing downwards, and the tests'
// coordinates are worked out from them, so moving a control here means recomputing the points that
// hit it.
constexpr const char* kScene = R"({
    "controls": [
        {"name": "Go", "kind": "button", "rect": [100, 100, 200, 100]},
        {"name": "Under", "kind": "button", "rect": [450, 150, 100, 100]},
        {"name": "Detail", "kind": "panel", "rect": [400, 100, 300, 300], "color": "#202020"},
        {"name": "Through", "kind": "button", "rect": [100, 250, 200, 100]},
        {"name": "Tint", "kind": "panel", "rect": [50, 230, 300, 140], "color": "#FFFFFF20", "clickThrough": true},
        {"name": "Items", "kind": "container", "rect": [0, 500, 300, 400], "spacing": 0,
         "template": {"name": "Row", "kind": "panel", "rect": [0, 0, 300, 60], "children": [
            {"name": "Tag{i}", "kind": "label", "repeat": {"count": 2, "step": [60, 0]}, "rect": [0, 0, 50, 60], "text": "标{i}"},
            {"name": "Sell", "kind": "button", "rect": [200, 10, 90, 40]}]}},
        {"name": "View", "kind": "scrollview", "rect": [400, 500, 300, 300], "scrollbar": "Bar", "children": [
            {"name": "Entry{i}", "kind": "button", "repeat": {"count": 10, "step": [0, 60]}, "rect": [0, 0, 300, 50]}]},
        {"name": "Bar", "kind": "scrollbar", "rect": [700, 500, 20, 300], "value": 1}
    ]
})";

class ConsolePointerTest : public ::testing::Test {
protected:
    // The order matters: the row copies must exist before the tree is visited, or their Sell
    // buttons would get no recording handler, and the console needs the loop that Start has made
    // ready.
    void SetUp() override {
        fixture.AddScene(1, Json::parse(kScene));
        fixture.Start(1);
        engine::Scene& scene = *fixture.loop->CurrentScene();
        auto* items = scene.Root().FindAs<engine::Container>("Items");
        // Three rows of 60 fill y 500..680. Copy 2 starts at 620, so its Sell button covers x
        // 200..290 and y 630..670.
        for (int i = 0; i < 3; ++i)
            items->AddCopy();
        scene.Root().Visit([this](engine::Control& c) {
            if (auto* button = dynamic_cast<engine::Button*>(&c)) {
                button->SetPressHandler([this, button] {
                    // All the copies' buttons are called Sell, so a button directly in a Row is
                    // recorded with its copy's index, as "Row2/Sell"; others go by their name
                    // alone. The index is found at the time of the press.
                    const engine::Control* parent = button->Parent();
                    pressed.push_back(parent && parent->Name() == "Row"
                                          ? "Row" + std::to_string(CopyIndex(*parent)) + "/" + button->Name()
                                          : button->Name());
                });
            }
        });
        console = std::make_unique<host::Console>(*fixture.loop, 60);
    }
    // Compares addresses, as the copies share one name. The copy must have a parent; the index
    // counts from 0, and -1 means the parent does not list it.
    static int CopyIndex(const engine::Control& copy) {
        const auto& copies = copy.Parent()->Children();
        for (std::size_t i = 0; i < copies.size(); ++i)
            if (copies[i].get() == &copy) return static_cast<int>(i);
        return -1;
    }
    std::string FailureOf(const std::string& line) { return apptest::FailureOf(*console, line); }
    // 1 is the top of the content and 0 the bottom.
    float BarValue() {
        return fixture.loop->CurrentScene()->Root().FindAs<engine::Scrollbar>("Bar")->Value();
    }

    enginetest::LoopFixture fixture;
    // Declared after the fixture, so it is destroyed before the loop it was built on.
    std::unique_ptr<host::Console> console;
    std::vector<std::string> pressed;
};

TEST_F(ConsolePointerTest, PathsReachTemplateCopiesAndRepeatedControls) {
    console->Execute("press @Items[2]/Sell");
    console->Execute("press @Items[0]/Sell");
    EXPECT_EQ(pressed, (std::vector<std::string>{"Row2/Sell", "Row0/Sell"}));
    EXPECT_EQ(console->Execute("text @Items[1]/Tag1"), "标1");
    EXPECT_EQ(console->Execute("text @Items/Tag0"), "标0")
        << "a search below without an index: the first copy's";
    // The scene gives Entry7 no text, so an empty answer means the path was found; a path that
    // leads nowhere throws instead.
    EXPECT_EQ(console->Execute("text @Entry7"), "") << "repeated controls have names of their own";
    EXPECT_EQ(console->Execute("text @Items[1]/Tag1/"), "标1") << "nothing follows a last slash";

    struct Case {
        const char* path;
        const char* message;
    };
    for (const Case& c :
         {Case{"@Items[3]", "\"Items\" has 3 child(ren), none at 3"},
          Case{"@Items[0]/Buy", "nothing named \"Buy\" below \"Row\""},
          Case{"@Items[x]", "\"x\" is not a int"}, Case{"@Items[-1]", "an index counts from 0"},
          Case{"@Nowhere/Sell", "no control named \"Nowhere\""},
          Case{"@Items[0]//Sell", "nothing named \"\" below \"Row\""},
          Case{"/@Items", "\"/@Items\" names no control"}}) {
        SCOPED_TRACE(c.path);
        // Looks for a part of the message only. A line that wrongly runs yields "(no failure)",
        // which contains none of the expected texts.
        EXPECT_NE(FailureOf(std::string("text ") + c.path).find(c.message), std::string::npos)
            << FailureOf(std::string("text ") + c.path);
    }
}

TEST_F(ConsolePointerTest, PressNothingClearsTheSelection) {
    console->Execute("press @Go");
    ASSERT_NE(engine::Selection::Current(), nullptr);
    console->Execute("press-nothing");
    EXPECT_EQ(engine::Selection::Current(), nullptr);
    // Still the one press from before: clearing the selection ran no handler.
    EXPECT_TRUE(pressed == std::vector<std::string>{"Go"});
}

TEST_F(ConsolePointerTest, ClicksGoThroughTheWindowsHitTest) {
    struct Case {
        const char* name;
        const char* click;
        const char* pressed;  // nullptr: nothing, and the selection is cleared
    };
    // Where controls overlap, the later one in the scene lies on top: (500, 200) is inside both
    // Under and Detail, and Detail stops the click, while Tint lets (150, 300) on to Through. In
    // the unscrolled view, y 630 is 130 down, inside Entry2 at 120..170.
    const Case cases[] = {
        {"a button alone", "click 150 150", "Go"},
        {"a button under an opaque panel", "click 500 200", nullptr},
        {"a button under a click-through panel", "click 150 300", "Through"},
        {"empty canvas", "click 50 450", nullptr},
        {"a copy's button", "click 250 650", "Row2/Sell"},
        {"an entry of the scroll view", "click 500 630", "Entry2"},
        {"outside the canvas", "click -5 3000", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a selection to lose, without which the null check below would prove
        // nothing. The press is then cleared from the list so that only the click counts.
        console->Execute("press @Go");
        pressed.clear();
        console->Execute(c.click);
        if (c.pressed) {
            EXPECT_EQ(pressed, std::vector<std::string>{c.pressed});
        } else {
            EXPECT_TRUE(pressed.empty());
            EXPECT_EQ(engine::Selection::Current(), nullptr);
        }
    }
}

TEST_F(ConsolePointerTest, ADragScrollsTheViewAndPressesNothing) {
    console->Execute("press @Go");
    pressed.clear();
    // Content 590 high in a view of 300: 290 hidden. Up by 145 shows the middle.
    console->Execute("drag 500 730 500 585");
    // The value falls as the content moves up: 1 - 145 / 290 = 0.5.
    EXPECT_NEAR(BarValue(), 0.5f, 1e-4);
    EXPECT_TRUE(pressed.empty()) << "the drag started on Entry3 and pressed nothing";
    ASSERT_NE(engine::Selection::Current(), nullptr) << "scrolling keeps the selection";
    EXPECT_EQ(engine::Selection::Current()->Name(), "Go");

    console->Execute("drag 500 730 500 736");  // within the threshold: a click
    // With 145 scrolled away, y 730 is 230 + 145 = 375 into the content and 736 is 381, both
    // inside Entry6 at 360..410, so press and release meet the same button.
    EXPECT_EQ(pressed.size(), 1u);
    EXPECT_NEAR(BarValue(), 0.5f, 1e-4);
    // After scrolling by 145, the point that showed Entry2 shows the entry 145 further down.
    pressed.clear();
    // Now 130 + 145 = 275 into the content, inside Entry4 at 240..290.
    console->Execute("click 500 630");
    EXPECT_EQ(pressed, std::vector<std::string>{"Entry4"});
}

TEST_F(ConsolePointerTest, TheScrollbarsThumbFollowsADragAndTheTrackTakesAClick) {
    // The thumb shows 300 of 590: 152.5 long, 147.5 to travel; at value 1 it spans 500..652.5.
    console->Execute("drag 710 550 710 623.75");
    // The drag of 73.75 is half the travel of 147.5. The unrounded travel is 147.46, which puts
    // the value about 0.00014 off, so the tolerance is wider than for the view's drag.
    EXPECT_NEAR(BarValue(), 0.5f, 1e-3);
    // Centring the thumb on 790 would push it past the end of the bar at 800, so it stops at the
    // bottom.
    console->Execute("click 710 790");  // the track below the thumb: the thumb goes to the bottom
    EXPECT_NEAR(BarValue(), 0.f, 1e-3);
    // Half the thumb is 76.25, and 576.25 - 76.25 = 500. The thumb now starts at 647.5, so this
    // point is on the track above it.
    console->Execute("click 710 576.25");  // its middle there: the top at 500
    EXPECT_NEAR(BarValue(), 1.f, 1e-3);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(ConsolePointerTest, AButtonRemovedWhileHeldIsNotPressedOnRelease) {
    // Used directly because the scene has to change between press and release, which a single
    // click command leaves no room for.
    engine::PointerInput pointer([](const engine::ScrollView&) { return 0.f; },
                                 [](const engine::ScrollView& v) { return v.GetRect().h; });
    auto* items = fixture.loop->CurrentScene()->Root().FindAs<engine::Container>("Items");
    // A full click first shows that this point does press the button, so the empty list at the end
    // can only come from the removal.
    pointer.Down(*fixture.loop, 250, 650);
    pointer.Up(*fixture.loop, 250, 650);
    ASSERT_EQ(pressed, std::vector<std::string>{"Row2/Sell"}) << "the point is on copy 2's Sell button";
    pressed.clear();

    pointer.Down(*fixture.loop, 250, 650);
    // Takes away the button that Down found. Were Up to press it all the same, its handler would
    // add a name to the list.
    items->ClearCopies();  // a frame in between empties the list
    pointer.Up(*fixture.loop, 250, 650);
    EXPECT_TRUE(pressed.empty());
}

}  // namespace
