// The geometry the renderer and the mouse share: the canvas fitted into the window, scroll shifts,
// content height, and which button a click at a canvas point presses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Engine/CanvasGeometry.h"
#include "Engine/Controls.h"

namespace {

using engine::Button;
using engine::Control;
using engine::Rect;

// Makes a control, places it and hands it to `parent`, which owns it from then on; the reference
// returned is good only while the parent keeps the control. Rects are relative to the parent. The
// order of calls matters in the hit tests, since a control added later lies on top of its earlier
// siblings.
template <class T>
T& Add(Control& parent, const std::string& name, Rect rect) {
    auto control = std::make_unique<T>(name);
    control->SetRect(rect);
    return static_cast<T&>(parent.Adopt(std::move(control)));
}

TEST(CanvasFitTest, ScalesUniformlyAndCentresWithBars) {
    struct Case {
        const char* name;
        float windowW, windowH;
        float scale, left, top;
    };
    // The scale is the smaller of the two window-to-canvas ratios. For the wide window these are
    // 1000/720 = 1.389 and 500/1280 = 0.390625, so the canvas becomes 720 * 0.390625 = 281.25 wide
    // and each bar is (1000 - 281.25) / 2 = 359.375. The tall window is held by its width instead:
    // 1280 * 400/720 = 711.1 high, with bars of about 144.4 above and below.
    for (const Case& c : {Case{"same shape", 540, 960, 0.75f, 0, 0},
                          Case{"wide window", 1000, 500, 500.f / 1280, 359.375f, 0},
                          Case{"tall window", 400, 1000, 400.f / 720, 0, (1000 - 1280 * 400.f / 720) / 2},
                          Case{"exact canvas", 720, 1280, 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        const engine::CanvasFit fit = engine::FitCanvas(720, 1280, c.windowW, c.windowH);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_NEAR(fit.left, c.left, 1e-3);
        EXPECT_NEAR(fit.top, c.top, 1e-3);
        // The canvas touches two opposite window edges and the bars on either side are equal.
        EXPECT_NEAR(fit.left * 2 + fit.width, c.windowW, 1e-3);
        EXPECT_NEAR(fit.top * 2 + fit.height, c.windowH, 1e-3);
        // The two conversions must undo each other, bars included, or a click would land beside
        // what is drawn. In the wide window 123 goes to 359.375 + 123 * 0.390625 = 407.4 and has
        // to come back as 123.
        EXPECT_NEAR(fit.ToCanvasX(fit.ToWindowX(123)), 123, 1e-3);
        EXPECT_NEAR(fit.ToCanvasY(fit.ToWindowY(456)), 456, 1e-3);
    }
}

TEST(CanvasFitTest, AMinimisedWindowGivesNoCanvas) {
    const engine::CanvasFit fit = engine::FitCanvas(720, 1280, 0, 0);
    EXPECT_EQ(fit.width, 0);
    // A window of no size leaves a scale of zero, and dividing by that would give infinity or NaN;
    // a mouse position must still turn into an ordinary number.
    EXPECT_TRUE(std::isfinite(fit.ToCanvasX(10)));
}

TEST(ScrollShiftTest, ValueOneShowsTheTopAndZeroTheBottom) {
    struct Case {
        const char* name;
        float value, content, view, shift;
    };
    // The expected shift is (1 - value) * (content - view): the middle gives 0.5 * (1000 - 300) =
    // 350. Content of 200 in a view of 300 would make the range negative, so it stays at 0. A
    // value above one counts as one, and NaN shows the top rather than spreading into the drawing
    // positions.
    for (const Case& c :
         {Case{"top", 1, 1000, 300, 0}, Case{"bottom", 0, 1000, 300, 700},
          Case{"middle", 0.5f, 1000, 300, 350}, Case{"content shorter than the view", 0, 200, 300, 0},
          Case{"not a number", NAN, 1000, 300, 0}, Case{"above one", 2, 1000, 300, 0}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(engine::ScrollShift(c.value, c.content, c.view), c.shift);
    }
}

TEST(ScrollShiftTest, TheWheelMovesByItsStepAndStopsAtTheEnds) {
    // The arguments after the value are wheel notches, pixels per notch, content height and view
    // height. The scrollable range is 1300 - 300 = 1000, so one notch of 100 moves the value by
    // 0.1, upwards when positive: 0.5 becomes 0.6, and two notches down give 0.3. Near the ends
    // 1.05 and -0.25 are held at 1 and 0.
    EXPECT_FLOAT_EQ(engine::WheelScrollValue(0.5f, 1, 100, 1300, 300), 0.6f);
    EXPECT_FLOAT_EQ(engine::WheelScrollValue(0.5f, -2, 100, 1300, 300), 0.3f);
    EXPECT_FLOAT_EQ(engine::WheelScrollValue(0.95f, 1, 100, 1300, 300), 1);
    EXPECT_FLOAT_EQ(engine::WheelScrollValue(0.05f, -3, 100, 1300, 300), 0);
    EXPECT_FLOAT_EQ(engine::WheelScrollValue(0.4f, 5, 100, 200, 300), 0.4f);  // nothing to scroll
}

TEST(ContentHeightTest, TallestShownChildWithLabelsByTheirText) {
    engine::ScrollView view("View");
    view.SetRect({0, 0, 300, 200});
    Add<engine::Panel>(view, "Short", {0, 10, 50, 40});
    auto& log = Add<engine::Label>(view, "Log", {0, 20, 300, 30});
    // By far the tallest child, so if hidden controls were counted every expectation below would
    // come out as 5000.
    auto& hidden = Add<engine::Panel>(view, "Hidden", {0, 0, 50, 5000});
    hidden.Hide();
    auto& list = Add<engine::Container>(view, "List", {0, 100, 300, 10});
    Add<engine::Panel>(list, "Copy", {0, 250, 300, 50});  // a copy below its container's box

    // The label's bottom is its top plus the measured text, 20 + 900 = 920; the 30 in its rect is
    // ignored.
    EXPECT_FLOAT_EQ(engine::ContentHeight(view, [&](const engine::Label&) { return 900.f; }), 920);
    // With short text the label ends at 30, and the copy inside the list decides: 100 + 250 + 50 =
    // 400, although the list's own box ends at 110.
    EXPECT_FLOAT_EQ(engine::ContentHeight(view, [&](const engine::Label&) { return 10.f; }), 400);
    log.Hide();
    EXPECT_FLOAT_EQ(engine::ContentHeight(view, [&](const engine::Label&) { return 900.f; }), 400);
}

// A small screen: two overlapping buttons, a child button on a panel, a hidden one, a disabled one
// over an enabled one, and a scroll view whose content is shifted by 100.
class HitTest : public ::testing::Test {
protected:
    HitTest() : root("Root") {
        lower = &Add<Button>(root, "Lower", {0, 0, 200, 100});
        upper = &Add<Button>(root, "Upper", {150, 0, 200, 100});
        auto& card = Add<engine::Panel>(root, "Card", {400, 0, 300, 300});
        inCard = &Add<Button>(card, "InCard", {50, 50, 100, 100});
        // Same box as "Card" and added after it, so it would win every click there if its hidden
        // state did not take its children out too.
        auto& hiddenPanel = Add<engine::Panel>(root, "HiddenPanel", {400, 0, 300, 300});
        hiddenPanel.Hide();
        Add<Button>(hiddenPanel, "UnderHiddenPanel", {50, 50, 100, 100});
        hidden = &Add<Button>(root, "Hidden", {0, 0, 200, 100});
        hidden->Hide();
        below = &Add<Button>(root, "Below", {0, 400, 200, 100});
        disabled = &Add<Button>(root, "Disabled", {0, 400, 100, 100});
        disabled->SetInteractable(false);
        view = &Add<engine::ScrollView>(root, "View", {0, 600, 300, 200});
        view->SetScrollbar(&Add<engine::Scrollbar>(root, "ViewBar", {300, 600, 10, 200}));
        inView = &Add<Button>(*view, "InView", {0, 150, 300, 100});
        // Stands in for the scroll position, so the tests need not set a scrollbar value. It reads
        // `view` when called, and answers 0 for any other view.
        shift = [this](const engine::ScrollView& v) { return &v == view ? 100.f : 0.f; };
    }

    Button* Press(float x, float y) { return engine::ButtonToPress(root, x, y, shift); }

    engine::Panel root;
    // Plain pointers into the tree that `root` owns; they stay good as long as the fixture does.
    Button *lower, *upper, *inCard, *hidden, *below, *disabled, *inView;
    engine::ScrollView* view;
    engine::ScrollShiftFn shift;
};

TEST_F(HitTest, TheTopMostShownButtonTakesTheClick) {
    struct Case {
        const char* name;
        float x, y;
        Button* expected;
    };
    // Boxes include their left and top edges but not the right one: "Upper" spans 150 to 350, so x
    // = 350 misses it. "InCard" is placed from its panel, 400 + 50 = 450 to 550, which is why 475
    // hits it. "Disabled" covers only the left half of "Below", leaving x = 150 free.
    for (const Case& c :
         {Case{"only the lower one", 50, 50, lower}, Case{"overlap: the later one is on top", 175, 50, upper},
          Case{"only the upper one", 300, 50, upper}, Case{"a child placed by its parent", 475, 75, inCard},
          Case{"outside the child, on its panel", 420, 20, nullptr}, Case{"empty canvas", 50, 300, nullptr},
          Case{"right edge is outside", 350, 50, nullptr},
          Case{"enabled part beside a disabled one", 150, 450, below}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Press(c.x, c.y), c.expected);
    }
}

TEST_F(HitTest, HiddenButtonsAndHiddenParentsAreSkipped) {
    // "Hidden" sits on top of "Upper" and "Lower" in drawing order, but is not shown.
    EXPECT_EQ(Press(10, 10), lower);
    // "UnderHiddenPanel" would cover "InCard"; its hidden parent takes it out.
    EXPECT_EQ(Press(475, 75), inCard);
}

TEST_F(HitTest, ADisabledButtonOnTopTakesTheClickAndPressesNothing) {
    // ControlAt still reports the disabled button. That is how ButtonToPress can come back empty
    // here instead of falling through to the enabled "Below" underneath.
    EXPECT_EQ(engine::ControlAt(root, 50, 450, shift), disabled);
    EXPECT_EQ(Press(50, 450), nullptr);
}

TEST_F(HitTest, ScrollViewsShiftTheirContentAndClipIt) {
    // The button's box 150..250 is drawn at 50..150 inside the view (600..800).
    EXPECT_EQ(Press(10, 600 + 60), inView);
    EXPECT_EQ(Press(10, 600 + 200), nullptr);  // where it would be unshifted: below the view
    inView->SetRect({0, 250, 300, 100});       // now drawn at 150..250: its lower half is clipped
    EXPECT_EQ(Press(10, 600 + 190), inView);
    EXPECT_EQ(Press(10, 600 + 210), nullptr);
    // The view's own box is 600 to 800 and is not moved by its content's shift, so 700 is inside
    // and 900 is not.
    EXPECT_EQ(engine::ScrollViewAt(root, 10, 700, shift), view);
    EXPECT_EQ(engine::ScrollViewAt(root, 10, 900, shift), nullptr);
}

// One screen per case: a button, and whatever lies over it or around it.
TEST(HitTestBlocking, PanelsAndImagesTakeTheClickUnlessClickThrough) {
    // What is laid over the button. Every cover is added to the root after the button or its view,
    // so it is on top of both.
    enum class Over {
        Nothing,
        OpaquePanel,
        ClickThroughPanel,
        OpaqueImage,
        ClickThroughImage,
        DisabledButton,
        Label
    };
    struct Case {
        const char* name;
        Over over;
        bool inScrolledView;
        bool pressed;       // the button is pressed, else nothing is
        bool wheelReaches;  // the wheel at the point scrolls the view (only with a view)
    };
    const Case cases[] = {
        {"button alone", Over::Nothing, false, true, false},
        {"under an opaque panel", Over::OpaquePanel, false, false, false},
        {"under a click-through panel", Over::ClickThroughPanel, false, true, false},
        {"under an opaque image", Over::OpaqueImage, false, false, false},
        {"under a click-through image", Over::ClickThroughImage, false, true, false},
        {"under a disabled button", Over::DisabledButton, false, false, false},
        {"under a label", Over::Label, false, true, false},
        {"inside a scrolled view", Over::Nothing, true, true, true},
        {"inside a scrolled view, under a panel laid over it", Over::OpaquePanel, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Panel root("root");
        root.SetRect({0, 0, 720, 1280});
        Control* parent = &root;
        engine::ScrollView* view = nullptr;
        if (c.inScrolledView) {
            view = &Add<engine::ScrollView>(root, "View", {0, 100, 400, 300});
            view->SetScrollbar(&Add<engine::Scrollbar>(root, "Bar", {400, 100, 10, 300}));
            parent = view;
        }
        // Drawn at canvas (50..250, 200..260) in either case: the view shifts its content up by 100.
        Button& button = Add<Button>(*parent, "Entry", Rect{50, 200, 200, 60});
        // Covers the whole button in every case, so a label that took clicks would break even
        // "button alone".
        Add<engine::Label>(button, "Caption", {0, 0, 200, 60});
        // Spans y 150 to 350 over the full width, and so hides both the button and the tested
        // point (100, 230).
        const Rect cover{0, 150, 720, 200};
        switch (c.over) {
            case Over::Nothing:
                break;
            case Over::OpaquePanel:
                Add<engine::Panel>(root, "Detail", cover);
                break;
            case Over::ClickThroughPanel:
                Add<engine::Panel>(root, "Tint", cover).clickThrough = true;
                break;
            case Over::OpaqueImage:
                Add<engine::Image>(root, "Frame", cover);
                break;
            case Over::ClickThroughImage:
                Add<engine::Image>(root, "Glow", cover).clickThrough = true;
                break;
            case Over::DisabledButton:
                Add<Button>(root, "Off", cover).SetInteractable(false);
                break;
            case Over::Label:
                Add<engine::Label>(root, "Note", cover);
                break;
        }
        const engine::ScrollShiftFn shift = [](const engine::ScrollView&) { return 100.f; };
        const float x = 100, y = 230;
        EXPECT_EQ(engine::ButtonToPress(root, x, y, shift), c.pressed ? &button : nullptr);
        if (view) {
            // The wheel is stopped by a cover just as a click is: the point lies inside the view's
            // box either way, yet under the panel no view is found.
            EXPECT_EQ(engine::ScrollViewAt(root, x, y, shift), c.wheelReaches ? view : nullptr);
        }
    }
}

}  // namespace
