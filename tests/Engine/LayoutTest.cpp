// Scene layouts: a good layout builds its tree and bindings; every kind of mistake names the file
// and the entry.
#include <gtest/gtest.h>

#include "Engine/Layout.h"
#include "LoopFixture.h"

namespace {

using engine::Json;

// Builds scenes from JSON text and checks the controls, bound fields and press handlers that come
// out, then spoils that text one edit at a time and checks the error. The fixture registers a
// behaviour and a record, and its context points at both registries, so presses in the JSON end up
// changing members of the behaviour or a static flag that the tests read. The failure cases start
// from the good layout, so changing its text can break their edits.
class Screen : public engine::Behaviour {
public:
    engine::Label* title = nullptr;
    std::vector<engine::Slider*> bars;
    engine::Label* optional = nullptr;
    // Starts at a value the layout does not pass, so a press that never ran cannot look like
    // Pick(2).
    int lastIndex = -1;
    std::string lastText;
    void Pick(int index) { lastIndex = index; }
    void Say(std::string text) { lastText = std::move(text); }
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        behaviours.Add<Screen>("Screen")
            .Field("title", &Screen::title)
            .Field("bars", &Screen::bars)
            .Field("optional", &Screen::optional, /*required=*/false)
            .Op("Pick", &Screen::Pick)
            .Op("Say", &Screen::Say);
        // The plus turns the lambda into a plain function pointer. It captures nothing, so it can
        // only write switchedOn because that member is static.
        records.Add("Switches")
            .Op(
                "Set", +[](bool on) { switchedOn = on; });
        // The context holds pointers, not copies: a test may add records after SetUp and Build
        // still finds them, but the registries must outlive the context's use.
        context.behaviours = &behaviours;
        context.records = &records;
        context.assetFolder = std::string(GLOOMHOLD_SOURCE_DIR) + "/tests/fixtures";
    }

    // No screen.json is read: the name is only a label, and error messages must begin with it. The
    // text is parsed first, so an edited layout must still be valid JSON to reach the layout
    // checks.
    std::unique_ptr<engine::Scene> Build(const std::string& json) {
        return enginetest::BuildFreshAndReused(Json::parse(json), "screen.json", clock, context);
    }

    // The failure cases search this text literally, so its spacing and key order matter. For
    // instance, "kind": "slider", "value" picks out Bar1, because Bar0 has no value. View also
    // names ViewBar before that control is listed, so references must resolve forwards.
    static constexpr const char* kGood = R"({
        "scene": 4, "name": "Screen",
        "controls": [
            {"name": "Title", "kind": "label", "rect": [10, 20, 300, 40], "text": "<color=red>标题</color=red>"},
            {"name": "Bar0", "kind": "slider"}, {"name": "Bar1", "kind": "slider", "value": 0.5},
            {"name": "Pick2", "kind": "button", "text": "选择",
             "press": [{"target": "Screen", "call": "Pick", "args": [2]},
                       {"target": "Switches", "call": "Set", "args": [true]}]},
            {"name": "List", "kind": "container", "arrangement": "grid", "columns": 2, "spacing": 0,
             "template": {"name": "Entry", "kind": "button", "rect": [0, 0, 100, 50],
                          "press": [{"target": "Screen", "call": "Say", "args": ["copy"]}]}},
            {"name": "Tile", "kind": "image", "picture": "tile.png"},
            {"name": "View", "kind": "scrollview", "scrollbar": "ViewBar",
             "children": [{"name": "Log", "kind": "label"}]},
            {"name": "ViewBar", "kind": "scrollbar", "value": 0}
        ],
        "behaviours": [{"type": "Screen", "fields": {"title": "Title", "bars": ["Bar0", "Bar1"]}}]
    })";

    static inline bool switchedOn = false;
    engine::BehaviourRegistry behaviours;
    engine::RecordRegistry records;
    engine::LayoutContext context;
    engine::FrameClock clock;
};

TEST_F(LayoutTest, AGoodLayoutBuildsItsTreeFieldsAndPresses) {
    auto scene = Build(kGood);
    EXPECT_EQ(scene->Number(), 4);
    // The cast is unchecked; it relies on "Screen" being registered as this class in SetUp.
    auto& screen = *static_cast<Screen*>(scene->FindBehaviour("Screen"));
    ASSERT_NE(screen.title, nullptr);
    EXPECT_EQ(screen.title->Text(), "<color=red>标题</color=red>");
    EXPECT_EQ(screen.title->GetRect(), (engine::Rect{10, 20, 300, 40}));
    // The list keeps the order of the names in the layout, so index 1 is Bar1, the slider given
    // 0.5.
    ASSERT_EQ(screen.bars.size(), 2u);
    EXPECT_FLOAT_EQ(screen.bars[1]->Value(), 0.5f);
    // The layout leaves this field out, which is accepted only because it was registered as not
    // required.
    EXPECT_EQ(screen.optional, nullptr);

    auto* pick = scene->Root().FindAs<engine::Button>("Pick2");
    // Handlers are called directly, without simulating a click: the first runs Pick(2), the second
    // Set(true).
    for (const auto& handler : pick->PressHandlers())
        handler();
    EXPECT_EQ(screen.lastIndex, 2);
    EXPECT_TRUE(switchedOn) << "a press may call a static record's operation, after the screen's";

    auto* list = scene->Root().FindAs<engine::Container>("List");
    list->AddCopy();
    list->AddCopy();
    engine::Control& third = list->AddCopy();
    // The third copy has index 2: column 2 % 2 = 0 and row 2 / 2 = 1. With entries of 100 by 50
    // and no spacing, that puts it at x 0, y 50.
    EXPECT_EQ(third.GetRect(), (engine::Rect{0, 50, 100, 50})) << "a grid of two columns";
    for (const auto& handler : static_cast<engine::Button&>(third).PressHandlers())
        handler();
    EXPECT_EQ(screen.lastText, "copy") << "copies carry the template's presses";

    EXPECT_EQ(scene->Root().FindAs<engine::Image>("Tile")->Picture()->texture->width, 4);
    EXPECT_EQ(scene->Root().FindAs<engine::ScrollView>("View")->GetScrollbar()->Name(), "ViewBar");
}

// Each case makes one edit to the good layout and expects a LayoutError that starts with the file
// name and contains the given fragment.
TEST_F(LayoutTest, BadLayoutsFailWithTheFileAndTheEntry) {
    struct Case {
        const char* name;
        // Must occur in kGood; only its first occurrence is replaced.
        std::string edit_from;
        std::string edit_to;
        // A fragment, not the whole message. The missing picture case stops after the control's
        // name, leaving the reason unpinned.
        std::string message;
    };
    // Some edits cause a second mistake, so these cases also fix which one is reported first.
    // Renaming Bar1 to Bar0 leaves "bars" asking for a missing Bar1, yet the duplicate name must
    // be reported; misspelling the behaviour's type also orphans the presses aimed at Screen, yet
    // the behaviour must be reported. Press and argument numbers in messages count from 1.
    const std::vector<Case> cases = {
        {"unknown behaviour", R"("type": "Screen")", R"("type": "Scren")",
         "screen.json: behaviour \"Scren\": unknown behaviour"},
        {"unknown field", R"("bars": ["Bar0", "Bar1"])", R"("bars": ["Bar0", "Bar1"], "bar": "Bar0")",
         "behaviour \"Screen\" field \"bar\": unknown field"},
        {"unknown control in a field", R"("title": "Title")", R"("title": "Titel")",
         "field \"title\": no control named \"Titel\""},
        {"wrong kind of control", R"("title": "Title")", R"("title": "Bar0")",
         "field \"title\": wants a label, \"Bar0\" is a slider"},
        {"one name for a list", R"("bars": ["Bar0", "Bar1"])", R"("bars": "Bar0")",
         "field \"bars\": needs a list of control names"},
        {"required field left out", R"("title": "Title", )", "", "field \"title\": is not bound"},
        {"unknown operation", R"("call": "Pick")", R"("call": "Pik")",
         "control \"Pick2\" press 1: \"Screen\" has no operation \"Pik\""},
        {"unknown target", R"("target": "Switches")", R"("target": "Switchez")",
         "control \"Pick2\" press 2: unknown target \"Switchez\""},
        {"argument of the wrong type", R"("args": [2])", R"("args": ["2"])",
         "Screen.Pick argument 1 must be int, got \"2\""},
        {"too many arguments", R"("args": [true])", R"("args": [true, 1])",
         "Switches.Set takes 1 argument(s), got 2"},
        {"unknown kind", R"("kind": "slider", "value")", R"("kind": "slidr", "value")",
         "control \"Bar1\": unknown kind \"slidr\""},
        {"unknown key", R"("text": "选择")", R"("txt": "选择")", "control \"Pick2\": unknown key \"txt\""},
        {"name used twice", R"({"name": "Bar1")", R"({"name": "Bar0")",
         "control \"Bar0\": the name is used twice"},
        {"bad colour", R"("kind": "label", "rect")", R"("kind": "label", "color": "mauve", "rect")",
         "unknown colour \"mauve\""},
        {"missing picture", R"("picture": "tile.png")", R"("picture": "none.png")", "control \"Tile\": "},
        {"scrollbar that is not one", R"("scrollbar": "ViewBar")", R"("scrollbar": "Log")",
         "\"Log\" is not a scrollbar"},
        {"no scene number", R"("scene": 4,)", "", "layout: \"scene\" must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = kGood;
        const auto at = text.find(c.edit_from);
        // Stops the whole test if kGood no longer holds the text to edit; otherwise replace would
        // throw std::out_of_range for npos.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, c.edit_from.size(), c.edit_to);
        try {
            Build(text);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const engine::LayoutError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(what.rfind("screen.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST_F(LayoutTest, ASceneSwitchToASceneWithoutLayoutIsRefusedWhenACatalogIsKnown) {
    engine::Operation op = engine::MakeOperation(+[](int) {});
    // An empty result accepts the arguments, a text refuses them and becomes part of the layout
    // error. Here 9 is refused and other numbers pass; the operation takes an int, so args[0]
    // holds one.
    op.checkBinding = [](const std::vector<engine::Arg>& args) -> std::string {
        return std::get<int>(args[0]) == 9 ? "there is no scene 9" : "";
    };
    records.Add("SceneChange").Op("SenceChange", op);
    std::string text = kGood;
    // Swaps the second press for a scene switch to 9, leaving the first press valid so that it
    // cannot cause the error.
    text.replace(text.find(R"({"target": "Switches", "call": "Set", "args": [true]})"),
                 std::string(R"({"target": "Switches", "call": "Set", "args": [true]})").size(),
                 R"({"target": "SceneChange", "call": "SenceChange", "args": [9]})");
    // EXPECT_THROW checks only the type, so the inner catch examines the message first.
    EXPECT_THROW(
        {
            try {
                Build(text);
            } catch (const engine::LayoutError& e) {
                EXPECT_NE(std::string(e.what()).find("there is no scene 9"), std::string::npos);
                // Passes the error on; if it were swallowed here, EXPECT_THROW would report that
                // nothing was thrown.
                throw;
            }
        },
        engine::LayoutError);
}

}  // namespace
