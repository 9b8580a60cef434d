// Keys a layout binds: a key presses the first listed button a player could press now, through the
// loop's press, and a layout that binds anything but buttons by their names fails to load.
#include <gtest/gtest.h>

#include "Engine/Controls.h"
#include "Engine/Layout.h"
#include "LoopFixture.h"

namespace {

using engine::Json;

// Scene 1 is the screen under test. Scene 2 binds no keys, so a test can leave the first screen
// for one where no key does anything. Each button of scene 1 writes its name to pressed, which
// shows both which button a key reached and in what order.
class KeyBindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The plus turns the lambda into a plain function pointer, which can capture nothing, so
        // the list it writes to has to be static.
        fixture.records.Add("Pressed").Op(
            "Name", +[](std::string name) { pressed.push_back(std::move(name)); });
        // A static list outlives the fixture object of a single test, so names left by an earlier
        // test are dropped here.
        pressed.clear();
        fixture.AddScene(1, Json::parse(kScreen));
        fixture.AddScene(2, Json::parse(R"({"controls": [{"name": "Other", "kind": "button"}]})"));
    }
    // Looks in the scene shown at the moment of the call, so after a change of scene it searches
    // the new screen's controls. The name must exist there, as the result is dereferenced at once.
    engine::Control& Find(const std::string& name) {
        return *fixture.loop->CurrentScene()->Root().Find(name);
    }
    // The cast is unchecked, so the name must be that of a button and not, say, Panel.
    engine::Button& Button(const std::string& name) { return static_cast<engine::Button&>(Find(name)); }

    // A panel with its close button over a screen with its way back, and a main action.
    static constexpr const char* kScreen = R"({
        "keys": {"Escape": ["Close", "Back"], "Return": ["Go"]},
        "controls": [
            {"name": "Back", "kind": "button",
             "press": [{"target": "Pressed", "call": "Name", "args": ["Back"]}]},
            {"name": "Go", "kind": "button",
             "press": [{"target": "Pressed", "call": "Name", "args": ["Go"]}]},
            {"name": "Panel", "kind": "panel", "shown": false, "children": [
                {"name": "Close", "kind": "button",
                 "press": [{"target": "Pressed", "call": "Name", "args": ["Close"]}]}]}
        ]
    })";

    static inline std::vector<std::string> pressed;
    enginetest::LoopFixture fixture;
};

TEST_F(KeyBindingsTest, AKeyPressesTheFirstListedButtonThatIsShownAndInteractable) {
    struct Case {
        const char* name;
        bool panelShown;
        // The button's own flag, apart from its panel's: with panelShown false and closeShown true
        // the button is still out of a player's reach.
        bool closeShown;
        bool closeInteractable;
        bool backInteractable;
        const char* expected;  // nullptr: nothing is pressed
    };
    const Case cases[] = {
        {"no panel open: the way back", false, true, true, true, "Back"},
        {"the open panel closes first", true, true, true, true, "Close"},
        {"a disabled close button is passed over", true, true, false, true, "Back"},
        {"a hidden close button in a shown panel is passed over", true, false, true, true, "Back"},
        {"a hidden panel hides its button however it stands", false, true, true, false, nullptr},
        {"nothing to press", true, true, false, false, nullptr},
    };
    fixture.Start(1);
    // The rows share one started scene, so each sets all four flags and empties the list before
    // its key. In the disabled row Escape comes to Close first, finds it not interactable and goes
    // on to Back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressed.clear();
        Find("Panel").SetShown(c.panelShown);
        Find("Close").SetShown(c.closeShown);
        Button("Close").SetInteractable(c.closeInteractable);
        Button("Back").SetInteractable(c.backInteractable);
        // Rows three and four both expect Back, so a selection left by one could satisfy the
        // Selected check of the next. This call comes between them.
        fixture.loop->PressNothing();
        const bool didPress = fixture.loop->PressKey("Escape");
        EXPECT_EQ(didPress, c.expected != nullptr);
        if (c.expected) {
            EXPECT_EQ(pressed, std::vector<std::string>{c.expected});
            EXPECT_EQ(fixture.loop->Selected(), &Find(c.expected)) << "a key's press selects, as a click's";
        } else {
            EXPECT_TRUE(pressed.empty());
        }
    }
}

TEST_F(KeyBindingsTest, AKeyWithNothingToPressLeavesTheSelectionAlone) {
    engine::GameLoop& loop = fixture.Start(1);
    Button("Back").SetInteractable(false);
    // Go's press gives the test a selection that could be lost. Escape then finds nothing, as Back
    // is disabled and Close lies in a panel that starts hidden. The press also wrote Go to the
    // list, hence the clearing before the key.
    ASSERT_TRUE(loop.Press(Button("Go")));
    pressed.clear();
    EXPECT_FALSE(loop.PressKey("Escape"));
    EXPECT_EQ(loop.Selected(), &Find("Go"));
    EXPECT_TRUE(pressed.empty());
}

TEST_F(KeyBindingsTest, EachKeyPressesItsOwnButtonsAndAnUnboundKeyNothing) {
    engine::GameLoop& loop = fixture.Start(1);
    EXPECT_TRUE(loop.PressKey("Return"));
    EXPECT_EQ(pressed, std::vector<std::string>{"Go"});
    pressed.clear();
    EXPECT_FALSE(loop.PressKey("Space")) << "no layout can bind it";
    EXPECT_FALSE(loop.PressKey("return")) << "names are exact";
    EXPECT_TRUE(pressed.empty());
}

TEST_F(KeyBindingsTest, TheBindingsAreTheShownScenesAndComeBackWithItsControls) {
    engine::GameLoop& loop = fixture.Start(1);
    loop.RequestScene(2);
    loop.ApplyPendingScene();
    EXPECT_FALSE(loop.PressKey("Escape")) << "the screen left keeps its keys to itself";
    EXPECT_FALSE(loop.PressKey("Return"));
    // Made again on the controls of its last opening.
    loop.RequestScene(1);
    loop.ApplyPendingScene();
    EXPECT_TRUE(loop.PressKey("Escape"));
    EXPECT_TRUE(loop.PressKey("Return"));
    // The list was not emptied on the way, so it also shows that the two keys tried on scene 2
    // pressed nothing. Escape gives Back because the panel is hidden.
    EXPECT_EQ(pressed, (std::vector<std::string>{"Back", "Go"}));
}

TEST_F(KeyBindingsTest, AKeyPressThatFailsIsReportedLikeAClickThatFails) {
    fixture.AddScene(3, Json::parse(R"({"keys": {"Return": ["Boom"]},
        "controls": [{"name": "Boom", "kind": "button"}]})"));
    engine::GameLoop& loop = fixture.Start(3);
    Button("Boom").SetPressHandler([] { throw std::runtime_error("the handler broke"); });
    // The count belongs to the engine and not to this test, so only its growth by one is compared.
    const std::uint64_t before = engine::CallbackErrorCount();
    // The handler throws, yet the key still counts as having pressed a button, and the exception
    // does not reach the caller.
    EXPECT_TRUE(loop.PressKey("Return"));
    EXPECT_EQ(engine::CallbackErrorCount(), before + 1);
    EXPECT_NE(engine::LastCallbackError().find("press Boom"), std::string::npos)
        << engine::LastCallbackError();
}

TEST_F(KeyBindingsTest, BadKeyBindingsFailWithTheFileAndTheEntry) {
    struct Case {
        const char* name;
        const char* keys;
        const char* message;
    };
    const Case cases[] = {
        {"not a map", R"(["Back"])", "scene1.json: keys: must map key names to lists of button names"},
        {"an unknown key", R"({"Space": ["Back"]})", "keys \"Space\": unknown key (known: Escape, Return)"},
        {"one name, not a list", R"({"Escape": "Back"})", "keys \"Escape\": needs a list of button names"},
        {"an empty list", R"({"Escape": []})", "keys \"Escape\": needs a list of button names"},
        {"a number in the list", R"({"Escape": ["Back", 2]})",
         "keys \"Escape\": needs a list of button names"},
        {"an unknown control", R"({"Escape": ["RunResultClose", "Back"]})",
         "keys \"Escape\": no control named \"RunResultClose\""},
        {"a control that is no button", R"({"Escape": ["Panel"]})",
         "keys \"Escape\": \"Panel\" is a panel, not a button"},
        {"a button of a container's template", R"({"Return": ["Entry"]})",
         "keys \"Return\": \"Entry\" lies in a container's template"},
        {"a button listed twice", R"({"Return": ["Go", "Go"]})", "keys \"Return\": \"Go\" is listed twice"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed anew for each row, since the row replaces the keys and adds a control. Everything
        // but the keys stays valid, so the expected message can only come from them.
        Json layout = Json::parse(kScreen);
        layout["keys"] = Json::parse(c.keys);
        // Only the template row needs this container: Entry exists in the layout, but as a pattern
        // for entries and not as a control a key could press.
        layout["controls"].push_back(Json::parse(R"({"name": "List", "kind": "container",
            "template": {"name": "Entry", "kind": "button"}})"));
        // Takes the place of the scene SetUp added under the same number, so the start meets the
        // bad keys.
        fixture.AddScene(1, layout);
        EXPECT_TRUE(enginetest::RefusesToStart(fixture, 1, c.message));
    }
}

}  // namespace
