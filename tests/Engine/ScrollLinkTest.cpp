// A scroll view keeps its scrollbar through copies: a copy of both scrolls by its own scrollbar,
// a copy of the view alone shares the one outside; the loader refuses a link it cannot make.
#include <gtest/gtest.h>

#include "Engine/ControlCopy.h"
#include "Engine/Layout.h"
#include "LoopFixture.h"

namespace {

using engine::Json;

// The card holds both kinds of link: View scrolls by a scrollbar inside the card, Lone by one that
// is not among the card's children and so is not copied with it.
TEST(ScrollLinkTest, ACopiedViewUsesTheCopiedScrollbarOrKeepsTheOneOutside) {
    engine::Panel card("Card");
    auto& view = static_cast<engine::ScrollView&>(card.Adopt(std::make_unique<engine::ScrollView>("View")));
    auto& bar = static_cast<engine::Scrollbar&>(card.Adopt(std::make_unique<engine::Scrollbar>("Bar")));
    view.SetScrollbar(&bar);
    engine::Scrollbar outside("Outside");
    auto& lone = static_cast<engine::ScrollView&>(card.Adopt(std::make_unique<engine::ScrollView>("Lone")));
    lone.SetScrollbar(&outside);

    // A copy made afresh, and one made again in place over a copy whose links were changed (as a
    // screen opened again reuses the controls of its last opening).
    for (const bool reused : {false, true}) {
        SCOPED_TRACE(reused ? "made again in place" : "a fresh copy");
        std::unique_ptr<engine::Control> copy = card.Clone();
        auto* copiedView = copy->FindAs<engine::ScrollView>("View");
        auto* copiedBar = copy->FindAs<engine::Scrollbar>("Bar");
        if (reused) {
            // Both links are spoiled in different ways, one cleared and one pointed at the wrong
            // scrollbar, so the copy made in place has to set each of them again and cannot pass
            // by leaving them alone.
            copiedView->SetScrollbar(nullptr);
            copy->FindAs<engine::ScrollView>("Lone")->SetScrollbar(copiedBar);
            copy = engine::CopyOf(card, std::move(copy));
            // The same address also means that copiedView, taken before the copy was made again,
            // may still be used in the checks below.
            EXPECT_EQ(copy->FindAs<engine::ScrollView>("View"), copiedView) << "reused, not made again";
        }
        EXPECT_EQ(copiedView->GetScrollbar(), copiedBar) << "the copy scrolls by its own scrollbar";
        EXPECT_EQ(copy->FindAs<engine::ScrollView>("Lone")->GetScrollbar(), &outside);
        // Making a copy must not redirect the view it was copied from.
        EXPECT_EQ(view.GetScrollbar(), &bar) << "the original keeps its own";
    }
}

TEST(ScrollLinkTest, AScrollbarInsideATemplateIsFoundAndEveryCopyHasItsOwn) {
    enginetest::LoopFixture fixture;
    // Two scrollbars are named "Bar", one in the scene and one in the template, to show which the
    // name finds. "Log" is listed after the container that refers to it, so a link may name a
    // control that comes later.
    fixture.AddScene(1, Json::parse(R"({"controls": [
        {"name": "Bar", "kind": "scrollbar"},
        {"name": "Cards", "kind": "container", "template": {"name": "Card", "kind": "panel", "children": [
            {"name": "Text", "kind": "scrollview", "scrollbar": "Bar", "rect": [0, 0, 100, 50]},
            {"name": "Bar", "kind": "scrollbar", "rect": [100, 0, 10, 50]},
            {"name": "Shared", "kind": "scrollview", "scrollbar": "Log"}]}},
        {"name": "Log", "kind": "scrollbar"}]})"));
    engine::GameLoop& loop = fixture.Start(1);
    engine::Scene& scene = *loop.CurrentScene();
    auto* cards = scene.Root().FindAs<engine::Container>("Cards");
    engine::Control& first = cards->AddCopy();
    engine::Control& second = cards->AddCopy();
    EXPECT_EQ(first.FindAs<engine::ScrollView>("Text")->GetScrollbar(),
              first.FindAs<engine::Scrollbar>("Bar"))
        << "the template's own scrollbar wins over the scene's of the same name";
    // Checked on a second copy as well, since a link left pointing at the template's or the first
    // copy's scrollbar would fail here.
    EXPECT_EQ(second.FindAs<engine::ScrollView>("Text")->GetScrollbar(),
              second.FindAs<engine::Scrollbar>("Bar"));
    // "Log" lies outside the template, so it is not copied with the card and the copy's view
    // scrolls by the scene's one.
    EXPECT_EQ(second.FindAs<engine::ScrollView>("Shared")->GetScrollbar(),
              scene.Root().FindAs<engine::Scrollbar>("Log"));
}

// Each case is a layout whose "scrollbar" entry cannot be resolved, with the message expected when
// the scene is started.
TEST(ScrollLinkTest, ALinkTheLoaderCannotMakeFailsWithTheFileAndTheEntry) {
    struct Case {
        const char* name;
        const char* controls;
        const char* message;
    };
    // The first message begins with the file name, while the others begin at the control. In the
    // third case the name does exist, but only inside a template, where a view outside cannot link
    // to it.
    const Case cases[] = {
        {"no such control", R"({"name": "View", "kind": "scrollview", "scrollbar": "Bar"})",
         "scene1.json: control \"View\": no control named \"Bar\""},
        {"not a scrollbar",
         R"({"name": "View", "kind": "scrollview", "scrollbar": "Bar"}, {"name": "Bar", "kind": "label"})",
         "control \"View\": \"Bar\" is not a scrollbar"},
        {"in another control's template",
         R"({"name": "View", "kind": "scrollview", "scrollbar": "RowBar"},
            {"name": "Rows", "kind": "container", "template": {"name": "Row", "kind": "panel", "children": [
                {"name": "RowBar", "kind": "scrollbar"}]}})",
         "control \"View\": \"RowBar\" lies in a container's template"},
        {"not a name", R"({"name": "View", "kind": "scrollview", "scrollbar": 3})",
         "control \"View\": \"scrollbar\" must name a scrollbar control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case lets every layout be added as scene 1.
        enginetest::LoopFixture fixture;
        // The controls text holds one or more entries without the brackets around them, which are
        // added here.
        fixture.AddScene(1, Json::parse(std::string(R"({"controls": [)") + c.controls + "]}"));
        EXPECT_TRUE(enginetest::RefusesToStart(fixture, 1, c.message));
    }
}

}  // namespace
