// Presses a screen sets again and again, and "$index": the pressed button's place in its list.
#include <gtest/gtest.h>

#include "Engine/Layout.h"
#include "LoopFixture.h"

namespace {

using engine::Json;

// Checks how often a press runs its handlers and which number "$index" becomes. Buttons are bound
// to the behaviour's lists directly, through a row that contains them, or not at all, and the
// behaviour records the argument each press delivers. A scene has to be started before the helpers
// can find its controls. The failing layouts are refused while the scene loads, before there is a
// button to press.
class Picker : public engine::Behaviour {
public:
    std::vector<engine::Button*> maps;
    std::vector<engine::Control*> rows;
    std::vector<engine::Control*> others;
    std::vector<int> picked;
    std::vector<std::string> named;
    void Pick(int index) { picked.push_back(index); }
    void Name(std::string text) { named.push_back(std::move(text)); }
    void Flag(bool) {}
};

class PressIndexTest : public ::testing::Test {
protected:
    // All three lists are optional, so each layout binds just those its case needs. The operations
    // take an int, a text and a bool, to try the index against each argument type.
    void SetUp() override {
        fixture.behaviours.Add<Picker>("Picker")
            .Field("maps", &Picker::maps, /*required=*/false)
            .Field("rows", &Picker::rows, /*required=*/false)
            .Field("others", &Picker::others, /*required=*/false)
            .Op("Pick", &Picker::Pick)
            .Op("Name", &Picker::Name)
            .Op("Flag", &Picker::Flag);
    }
    Picker& Screen() { return *static_cast<Picker*>(fixture.loop->CurrentScene()->FindBehaviour("Picker")); }
    // Searches the whole tree, so it also reaches buttons nested inside rows; the name must exist,
    // as the result is dereferenced at once.
    engine::Button& Button(const std::string& name) {
        return *fixture.loop->CurrentScene()->Root().FindAs<engine::Button>(name);
    }

    enginetest::LoopFixture fixture;
};

TEST_F(PressIndexTest, AHandlerSetManyTimesRunsOncePerPress) {
    fixture.AddScene(1, Json::parse(R"({"controls": [{"name": "Go", "kind": "button"}]})"));
    engine::GameLoop& loop = fixture.Start(1);
    int calls = 0;
    // The same button is kept through all rounds, so handlers set in an earlier round would also
    // be counted if setting did not replace them.
    for (int redraw : {1, 2, 3, 10}) {
        SCOPED_TRACE(redraw);
        // The handler captures the counter by reference, so it must not be pressed after this
        // test's locals are gone.
        for (int i = 0; i < redraw; ++i)
            Button("Go").SetPressHandler([&] { ++calls; });
        calls = 0;
        loop.Press(Button("Go"));
        EXPECT_EQ(calls, 1);
    }
    // One handler is still set from the last round, so adding another makes two calls for one
    // press.
    Button("Go").AddPressHandler([&] { ++calls; });
    calls = 0;
    loop.Press(Button("Go"));
    EXPECT_EQ(calls, 2) << "add still adds beside the one set";
}

TEST_F(PressIndexTest, IndexIsThePositionInTheBoundListOrInTheContainer) {
    // MapC comes first in the layout but last in "maps", so the two orders give different numbers.
    // The row buttons are in no list themselves; they take the position of the panel around them,
    // and the entry buttons that of their copy.
    fixture.AddScene(1, Json::parse(R"({
        "controls": [
            {"name": "MapC", "kind": "button", "press": [{"target": "Picker", "call": "Pick", "args": ["$index"]}]},
            {"name": "MapA", "kind": "button", "press": [{"target": "Picker", "call": "Pick", "args": ["$index"]}]},
            {"name": "MapB", "kind": "button", "press": [{"target": "Picker", "call": "Name", "args": ["$index"]}]},
            {"name": "Row0", "kind": "panel", "children": [
                {"name": "RowButton0", "kind": "button", "press": [{"target": "Picker", "call": "Pick", "args": ["$index"]}]}]},
            {"name": "Row1", "kind": "panel", "children": [
                {"name": "RowButton1", "kind": "button", "press": [{"target": "Picker", "call": "Pick", "args": ["$index"]}]}]},
            {"name": "List", "kind": "container", "template": {"name": "Entry", "kind": "panel", "children": [
                {"name": "EntryButton", "kind": "button", "press": [{"target": "Picker", "call": "Pick", "args": ["$index"]}]}]}}
        ],
        "behaviours": [{"type": "Picker", "fields": {"maps": ["MapA", "MapB", "MapC"], "rows": ["Row0", "Row1"]}}]
    })"));
    engine::GameLoop& loop = fixture.Start(1);
    struct Case {
        const char* button;
        int expected;
    };
    for (const Case& c : {Case{"MapA", 0}, Case{"MapC", 2}, Case{"RowButton1", 1}, Case{"RowButton0", 0}}) {
        SCOPED_TRACE(c.button);
        // Cleared for each case so that the comparison covers this press alone.
        Screen().picked.clear();
        loop.Press(Button(c.button));
        EXPECT_EQ(Screen().picked, std::vector<int>{c.expected}) << "the list order, not the layout order";
    }
    // MapB is second in the list, and because Name takes a text, the position 1 arrives as "1".
    loop.Press(Button("MapB"));
    EXPECT_EQ(Screen().named, std::vector<std::string>{"1"}) << "a text argument gets the position as text";

    auto* list = loop.CurrentScene()->Root().FindAs<engine::Container>("List");
    for (int i = 0; i < 3; ++i)
        list->AddCopy();
    Screen().picked.clear();
    // Pressed out of order, so a simple count of presses would give 0, 1, 2 and not the expected
    // 2, 0, 1.
    for (int copy : {2, 0, 1})
        loop.Press(*list->Children()[copy]->FindAs<engine::Button>("EntryButton"));
    EXPECT_EQ(Screen().picked, (std::vector<int>{2, 0, 1})) << "each copy presses with its own position";
}

TEST_F(PressIndexTest, AnIndexThatMeansNothingFailsWithTheFileAndTheButton) {
    struct Case {
        const char* name;
        const char* layout;
        const char* message;
    };
    // Lone is in no list and no container. B is at position 1 in "maps" but 0 in "others", so no
    // single number is right. A has a clear position, 0, but the operation wants a bool.
    const Case cases[] = {
        {"in no list",
         R"({"controls": [{"name": "Lone", "kind": "button", "press": [{"target": "Picker", "call": "Pick", "args": ["$index"]}]}],
             "behaviours": [{"type": "Picker"}]})",
         "scene1.json: control \"Lone\" press 1: \"$index\" needs the button"},
        {"two positions",
         R"({"controls": [{"name": "A", "kind": "button"},
                          {"name": "B", "kind": "button", "press": [{"target": "Picker", "call": "Pick", "args": ["$index"]}]}],
             "behaviours": [{"type": "Picker", "fields": {"maps": ["A", "B"], "others": ["B"]}}]})",
         "control \"B\" press 1: \"$index\" is ambiguous"},
        {"a bool argument",
         R"({"controls": [{"name": "A", "kind": "button", "press": [{"target": "Picker", "call": "Flag", "args": ["$index"]}]}],
             "behaviours": [{"type": "Picker", "fields": {"maps": ["A"]}}]})",
         "control \"A\" press 1: \"$index\" cannot stand for a bool argument"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The scene number is reused, and adding it again also discards the form compiled for the
        // previous case.
        fixture.AddScene(1, Json::parse(c.layout));
        try {
            fixture.Start(1);
            // Reports a layout that loaded without an error and lets the remaining cases run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::LayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
