// Repeated controls and shared templates: the copies' names, places and list order, {i} in texts and
// press arguments, and every mistake failing with the file and the entry.
#include <gtest/gtest.h>

#include "Engine/Layout.h"
#include "LoopFixture.h"

namespace {

using engine::Json;

// Feeds layouts with repeated controls and shared templates through a running game loop and checks
// the scene that results. Each test adds its layout as scene 1, starts the loop there, then looks
// controls up by name and presses buttons. The presses call operations on the behaviour bound in
// that scene, which only records what it was given, so the recorded lists show which arguments
// arrived and in which order. The lookups read the current scene, so they work only after the loop
// has started.
class Board : public engine::Behaviour {
public:
    std::vector<engine::Control*> cells;
    std::vector<engine::Label*> captions;
    std::vector<int> picked;
    std::vector<std::string> said;
    void Pick(int index) { picked.push_back(index); }
    void Say(std::string text) { said.push_back(std::move(text)); }
};

class LayoutRepeatTest : public ::testing::Test {
protected:
    // Both fields are optional so that a layout can name Board without binding anything, as the
    // template and bad-entry tests do. The registered names are the ones the layouts use in
    // "fields" and "call".
    void SetUp() override {
        fixture.behaviours.Add<Board>("Board")
            .Field("cells", &Board::cells, /*required=*/false)
            .Field("captions", &Board::captions, /*required=*/false)
            .Op("Pick", &Board::Pick)
            .Op("Say", &Board::Say);
    }
    // Throws with the wanted name rather than returning null, so a misnamed copy ends the test
    // with a readable message and not a null dereference.
    engine::Control& Find(const std::string& name) {
        engine::Control* c = fixture.loop->CurrentScene()->FindControl(name);
        if (!c) throw std::runtime_error("no control " + name);
        return *c;
    }
    // The cast is unchecked. It holds because Board is the type registered under this name, and
    // the scene's layout must list that behaviour or there is nothing to dereference.
    Board& Screen() { return *static_cast<Board*>(fixture.loop->CurrentScene()->FindBehaviour("Board")); }

    // The test framework makes a new fixture object for each test, so registries, layouts and kept
    // controls start empty every time.
    enginetest::LoopFixture fixture;
};

TEST_F(LayoutRepeatTest, CopiesTakeTheirIndexInNamesPlacesTextsAndPresses) {
    fixture.AddScene(1, Json::parse(R"({
        "controls": [
            {"name": "Cell{i}", "kind": "panel", "repeat": {"count": 5, "columns": 2, "step": [110, 60]},
             "rect": [10, 20, 100, 50],
             "children": [
                {"name": "Caption{i}", "kind": "label", "text": "第{i}格"},
                {"name": "Pick{i}", "kind": "button",
                 "press": [{"target": "Board", "call": "Pick", "args": ["{i}"]},
                           {"target": "Board", "call": "Say", "args": ["cell {i}"]},
                           {"target": "Board", "call": "Pick", "args": ["$index"]}]}]},
            {"name": "Row{i}", "kind": "label", "repeat": {"count": 3, "step": [0, 30]}, "rect": [0, 400, 50, 20]}
        ],
        "behaviours": [{"type": "Board", "fields": {"cells": "Cell{i}", "captions": ["Row1", "Caption{i}", "Row0"]}}]
    })"));
    engine::GameLoop& loop = fixture.Start(1);
    struct Case {
        const char* name;
        engine::Rect rect;
    };
    // Five cells in two columns fill row by row. Cell4 is in column 4 % 2 = 0 and row 4 / 2 = 2,
    // so it sits at x = 10 + 0 * 110 and y = 20 + 2 * 60 = 140. The rows give no column count and
    // step on with each copy: Row2 is at y = 400 + 2 * 30 = 460.
    for (const Case& c : {Case{"Cell0", {10, 20, 100, 50}}, Case{"Cell1", {120, 20, 100, 50}},
                          Case{"Cell2", {10, 80, 100, 50}}, Case{"Cell4", {10, 140, 100, 50}},
                          Case{"Row0", {0, 400, 50, 20}}, Case{"Row2", {0, 460, 50, 20}}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find(c.name).GetRect(), c.rect);
    }
    // A child has no repeat of its own; it takes the index of the copy it sits in, both in its
    // name and in its text.
    EXPECT_EQ(Find("Caption3").StateText(), "第3格");
    // Stops the test on a wrong size, because the loop below indexes five entries.
    ASSERT_EQ(Screen().cells.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Screen().cells[i]->Name(), "Cell" + std::to_string(i)) << "copies bind in copy order";
    std::vector<std::string> captions;
    for (engine::Label* l : Screen().captions)
        captions.push_back(l->Name());
    EXPECT_EQ(captions, (std::vector<std::string>{"Row1", "Caption0", "Caption1", "Caption2", "Caption3",
                                                  "Caption4", "Row0"}))
        << "a pattern takes its place among plain names";

    // The button is looked up inside its own cell. One press runs its three entries in layout
    // order: Pick with 3 from "{i}", Say with the filled-in text, then Pick with 3 from "$index".
    loop.Press(*Find("Cell3").FindAs<engine::Button>("Pick3"));
    EXPECT_EQ(Screen().picked, (std::vector<int>{3, 3})) << "{i} as a number, and $index of an unbound copy";
    EXPECT_EQ(Screen().said, std::vector<std::string>{"cell 3"});
}

TEST_F(LayoutRepeatTest, ContainersShareANamedTemplate) {
    // Left and Right name the same template, which is itself a plain control entry kept outside
    // the control list.
    fixture.AddScene(1, Json::parse(R"({
        "templates": {"Row": {"name": "Row", "kind": "button", "rect": [0, 0, 200, 40], "text": "行",
                              "press": [{"target": "Board", "call": "Pick", "args": ["$index"]}]}},
        "controls": [
            {"name": "Left", "kind": "container", "template": "Row"},
            {"name": "Right", "kind": "container", "template": "Row", "spacing": 0}
        ],
        "behaviours": [{"type": "Board"}]
    })"));
    engine::GameLoop& loop = fixture.Start(1);
    // These casts are unchecked and rely on both entries having the kind "container".
    auto& left = static_cast<engine::Container&>(Find("Left"));
    auto& right = static_cast<engine::Container&>(Find("Right"));
    // Left gets a copy as well, so that a position counted over both containers would show up as 2
    // instead of the expected 1.
    left.AddCopy();
    right.AddCopy();
    auto& second = static_cast<engine::Button&>(right.AddCopy());
    EXPECT_EQ(second.StateText(), "行");
    // The second copy starts one template height below the first: 40 plus a spacing of 0.
    EXPECT_EQ(second.GetRect(), (engine::Rect{0, 40, 200, 40}));
    loop.Press(second);
    EXPECT_EQ(Screen().picked, std::vector<int>{1});
}

TEST_F(LayoutRepeatTest, BadRepeatsAndTemplatesFailWithTheFileAndTheEntry) {
    // The message is only a part of the whole error text, so a case may leave out the control's
    // name where the rule itself is the point.
    struct Case {
        const char* name;
        const char* control;
        const char* message;
    };
    // Each entry is one control that breaks a single rule. The counts 0 and 1001 lie just outside
    // the accepted range of 1 to 1000, and the text "3" shows that digits in quotes do not pass as
    // a number.
    const Case cases[] = {
        {"no {i} in the name",
         R"({"name": "Cell", "kind": "panel", "repeat": {"count": 2, "step": [0, 10]}})",
         "control \"Cell\" repeat: a repeated control needs \"{i}\" in its name"},
        {"no count", R"({"name": "C{i}", "kind": "panel", "repeat": {"step": [0, 10]}})",
         "control \"C{i}\" repeat: \"count\" must be a whole number from 1 to 1000"},
        {"count zero", R"({"name": "C{i}", "kind": "panel", "repeat": {"count": 0, "step": [0, 10]}})",
         "\"count\" must be a whole number"},
        {"count as text", R"({"name": "C{i}", "kind": "panel", "repeat": {"count": "3", "step": [0, 10]}})",
         "\"count\" must be a whole number"},
        {"count too large", R"({"name": "C{i}", "kind": "panel", "repeat": {"count": 1001, "step": [0, 1]}})",
         "\"count\" must be a whole number"},
        {"bad step", R"({"name": "C{i}", "kind": "panel", "repeat": {"count": 2, "step": [10]}})",
         "\"step\" must be [x, y]"},
        {"bad columns",
         R"({"name": "C{i}", "kind": "panel", "repeat": {"count": 2, "step": [1, 1], "columns": 0}})",
         "\"columns\" must be a whole number of 1 or more"},
        {"unknown key",
         R"({"name": "C{i}", "kind": "panel", "repeat": {"count": 2, "step": [1, 1], "gap": 3}})",
         "control \"C{i}\" repeat: unknown key \"gap\""},
        {"a child without {i}",
         R"({"name": "C{i}", "kind": "panel", "repeat": {"count": 2, "step": [1, 1]},
             "children": [{"name": "Same", "kind": "label"}]})",
         "control \"Same\": the name is used twice"},
        {"a repeating template",
         R"({"name": "List", "kind": "container",
             "template": {"name": "R{i}", "kind": "label", "repeat": {"count": 2, "step": [1, 1]}}})",
         "control \"R{i}\": a container's template cannot repeat"},
        {"unknown template", R"({"name": "List", "kind": "container", "template": "Rows"})",
         "control \"List\": no template named \"Rows\""},
        {"{i} outside a repeat",
         R"({"name": "Go", "kind": "button", "press": [{"target": "Board", "call": "Pick", "args": ["{i}"]}]})",
         "control \"Go\" press 1: \"{i}\" is known only inside a \"repeat\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Adding scene 1 again replaces its layout and drops the compiled form kept for it, so no
        // case is loaded from the one before.
        fixture.AddScene(1, Json::parse(std::string(R"({"controls": [)") + c.control +
                                        R"(], "behaviours": [{"type": "Board"}]})"));
        try {
            fixture.Start(1);
            ADD_FAILURE() << "loaded";
        } catch (const engine::LayoutError& e) {
            const std::string what = e.what();
            // A reverse search limited to position 0 is a "starts with" test: the file name must
            // open the message, not merely occur in it.
            EXPECT_EQ(what.rfind("scene1.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    // C0 would fit the pattern "C{i}" by its name, yet it comes from no repeat. A pattern binds
    // only the copies of a repeated control, so this field is refused.
    fixture.AddScene(1, Json::parse(R"({"controls": [{"name": "C0", "kind": "label"}],
        "behaviours": [{"type": "Board", "fields": {"captions": "C{i}"}}]})"));
    EXPECT_THROW(
        {
            try {
                fixture.Start(1);
            } catch (const engine::LayoutError& e) {
                EXPECT_NE(
                    std::string(e.what()).find("field \"captions\": no repeated control named \"C{i}\""),
                    std::string::npos)
                    << e.what();
                // Thrown again so that the outer check sees the exception; the catch is there only
                // to read the message first.
                throw;
            }
        },
        engine::LayoutError);
}

}  // namespace
