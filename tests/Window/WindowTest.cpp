// The window host as a player meets it, offscreen: clicks press buttons (or clear the selection),
// the wheel scrolls a scroll view, Esc and Enter press the buttons the scene binds to them, F1 and `
// open the debug console whose lines run between frames (and which then takes the keys),
// screenshot mode writes a PNG, and the errors for no display, no font and an unwritable path.
#include <SDL.h>
#include <gtest/gtest.h>
#include <imgui.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

#include "Engine/Errors.h"
#include "Engine/LoopFixture.h"
#include "Engine/Texture.h"
#include "Window/PlayWindow.h"
#include "Window/Screenshot.h"
#include "Window/Window.h"

namespace {

using engine::Json;

// "Go" covers x 100 to 300 and "Over" 250 to 450 in the same rows, so they overlap from 250 to
// 300. The click tests depend on that strip, and on the empty areas around the controls.
constexpr const char* kWindowScene = R"({
    "name": "Input",
    "controls": [
        {"name": "Go", "kind": "button", "rect": [100, 100, 200, 100], "text": "开始"},
        {"name": "Over", "kind": "button", "rect": [250, 100, 200, 100], "text": "上面"},
        {"name": "Off", "kind": "button", "rect": [100, 300, 200, 100], "text": "不行", "interactable": false},
        {"name": "View", "kind": "scrollview", "rect": [0, 600, 720, 300], "scrollbar": "ViewBar",
         "children": [{"name": "Log", "kind": "label", "rect": [0, 0, 720, 40]}]},
        {"name": "ViewBar", "kind": "scrollbar", "rect": [700, 600, 20, 300], "value": 0},
        {"name": "Bar", "kind": "slider", "rect": [100, 450, 400, 40], "value": 0.5},
        {"name": "Note", "kind": "label", "rect": [100, 1000, 500, 60], "text": "安静"}
    ]
})";

// SDL copies the event into its queue, where it waits for the host's next PollInput. A failed
// assertion here leaves only this helper, not the test that called it.
void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Press and release are queued together, so one frame receives the whole click. The coordinates
// are window points, half the canvas units.
void Click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = SDL_PRESSED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    e.button.state = SDL_RELEASED;
    Push(e);
}

void MoveTo(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    Push(e);
}

// A positive count turns the wheel away from the user. The wheel acts where the mouse last was, so
// tests call MoveTo first.
void Wheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(e);
}

// Sends one half of a keystroke, so a test can put frames between press and release. Modifiers and
// the repeat count stay zero.
void Key(SDL_Keycode key, SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    Push(e);
}

// SDL reports typed characters separately from key presses, so Key alone enters no text. The
// event's buffer has a fixed size and snprintf cuts anything longer.
void Type(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
    Push(e);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture.AddScene(0, Json::parse(kWindowScene));
        fixture.Start(0);
        scene = fixture.loop->CurrentScene();
        // "Off" gets a handler too, so a press that wrongly reached the disabled button would show
        // up in `pressed`. The names are string literals and outlive the loop, which makes
        // capturing the pointer sound.
        for (const char* name : {"Go", "Over", "Off"})
            Find<engine::Button>(name).AddPressHandler([this, name] { pressed.push_back(name); });
        std::string log;
        // Forty lines need more height than the view's 300 units, otherwise the scroll tests would
        // have nothing to scroll.
        for (int i = 0; i < 40; ++i)
            log += "第" + std::to_string(i) + "行\n";
        Find<engine::Label>("Log").SetText(log);
    }

    template <class T>
    T& Find(const char* name) {
        // Callers must name a control of the current scene and its right type, because the cast's
        // result is dereferenced directly.
        return *dynamic_cast<T*>(scene->FindControl(name));
    }

    // Half the canvas size, so window points are canvas points halved.
    window::WindowOptions Options() {
        // The window has the canvas's proportions, so there are no letterbox bars to add in:
        // window point (75, 75) is simply canvas point (150, 150).
        window::WindowOptions options;
        options.width = 360;
        options.height = 640;
        options.offscreen = true;
        // The callback writes to this fixture, so a host made from these options must not outlive
        // the test. The "ran " prefix lets a test tell a line's result from its echo.
        options.console = [this](const std::string& line) {
            ran.push_back(line);
            return "ran " + line;
        };
        return options;
    }

    // One frame as the play loop makes it: input first, then the frame with its drawing.
    void Frame(window::WindowHost& host) {
        // If PollInput returns false the frame ends here, without drawing.
        ASSERT_TRUE(host.PollInput(*fixture.loop));
        host.Draw(*fixture.loop);
    }

    enginetest::LoopFixture fixture;
    // Not owned, and valid only while this scene is the current one; a test that changes the scene
    // has to fetch it again.
    engine::Scene* scene = nullptr;
    std::vector<std::string> pressed;
    std::vector<std::string> ran;
};

TEST_F(WindowTest, AClickPressesTheButtonUnderTheMouse) {
    window::WindowHost host(Options());
    host.Draw(*fixture.loop);
    Click(75, 75);  // canvas (150, 150): "Go" only
    Frame(host);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Go"}));
    // A press also selects the button, which the tests on clearing the selection build on.
    EXPECT_EQ(fixture.loop->Selected(), &Find<engine::Button>("Go"));

    // In the shared strip the control listed later in the scene wins, and it alone gets the press.
    Click(140, 75);  // canvas (280, 150): both, "Over" is on top
    Frame(host);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Go", "Over"}));
}

TEST_F(WindowTest, AClickOnNothingOrOnADisabledButtonClearsTheSelection) {
    window::WindowHost host(Options());
    host.Draw(*fixture.loop);
    for (auto [x, y] : {std::pair{10, 10}, std::pair{75, 175}}) {  // empty canvas; "Off"
        SCOPED_TRACE(x);
        // Each round first selects "Go" so that there is a selection to clear. That is why "Go"
        // appears twice in the final list.
        Click(75, 75);
        Frame(host);
        ASSERT_NE(fixture.loop->Selected(), nullptr);
        Click(x, y);
        Frame(host);
        EXPECT_EQ(fixture.loop->Selected(), nullptr);
    }
    EXPECT_EQ(pressed, (std::vector<std::string>{"Go", "Go"}));
}

TEST_F(WindowTest, TheWheelOverAScrollViewMovesItsScrollbar) {
    window::WindowHost host(Options());
    host.Draw(*fixture.loop);
    auto& bar = Find<engine::Scrollbar>("ViewBar");
    // Canvas (200, 40), well above the view, which begins at y 600.
    MoveTo(100, 20);  // away from the view
    Wheel(1);
    Frame(host);
    EXPECT_FLOAT_EQ(bar.Value(), 0);

    MoveTo(100, 350);  // canvas y 700, inside the view
    Wheel(1);
    Frame(host);
    // One notch has to move the bar by a step, not jump to the end. The value grows towards the
    // start of the log, with 0 at its end and 1 at its top.
    const float once = bar.Value();
    EXPECT_GT(once, 0);
    EXPECT_LT(once, 1);
    Wheel(-1);
    Frame(host);
    // Stepping up and down again in floating point need not cancel exactly, hence the small
    // tolerance.
    EXPECT_NEAR(bar.Value(), 0, 1e-6);
    // Far more notches than the log is long: the value must stop at 1.
    Wheel(1000);
    Frame(host);
    EXPECT_FLOAT_EQ(bar.Value(), 1);
}

TEST_F(WindowTest, DraggingAScrollViewsContentScrollsItAndPressesNothing) {
    window::WindowHost host(Options());
    host.Draw(*fixture.loop);
    // Makes a selection for the drag to leave alone; a plain click at that place in the view would
    // be a press on nothing.
    Click(75, 75);  // selects "Go"
    Frame(host);
    auto& bar = Find<engine::Scrollbar>("ViewBar");
    ASSERT_FLOAT_EQ(bar.Value(), 0);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 400;  // canvas (200, 800), inside the view
    Push(e);
    // The pull comes in two moves, 400 to 430 to 460, between press and release. The 60 window
    // points make 120 canvas units.
    MoveTo(100, 430);
    MoveTo(100, 460);  // pulled down 120 canvas units: the content above comes into sight
    e.type = SDL_MOUSEBUTTONUP;
    e.button.y = 460;
    Push(e);
    Frame(host);
    EXPECT_GT(bar.Value(), 0);
    // The single entry is from the click at the start.
    EXPECT_EQ(pressed, (std::vector<std::string>{"Go"}));
    EXPECT_EQ(fixture.loop->Selected(), &Find<engine::Button>("Go")) << "a drag is no press on nothing";
}

TEST_F(WindowTest, TheConsoleRunsEnteredLinesBetweenFrames) {
    window::WindowHost host(Options());
    host.Draw(*fixture.loop);
    // Press and release of each key fall in different frames here; the next test sends them within
    // one frame.
    Key(SDLK_F1, SDL_SCANCODE_F1, true);
    Frame(host);
    EXPECT_TRUE(host.ConsoleOpen());
    Key(SDLK_F1, SDL_SCANCODE_F1, false);
    Frame(host);  // the input line takes the keyboard focus
    Frame(host);
    Type("print 玩家");
    Frame(host);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    Frame(host);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    Frame(host);
    EXPECT_EQ(ran, (std::vector<std::string>{"print 玩家"}));
    // This is the callback's return value, so the output shows the result and not merely the line
    // as typed.
    EXPECT_NE(host.ConsoleOutput().find("ran print 玩家"), std::string::npos);
    // No text of the scene contains this character, so its glyph can only have come from the
    // console's text.
    EXPECT_NE(host.Font()->FindGlyphNoFallback(static_cast<ImWchar>(U'玩')), nullptr)
        << "output glyphs are built";
}

TEST_F(WindowTest, AQuickTapOnEnterBetweenTwoFramesStillRunsTheLine) {
    window::WindowHost host(Options());
    host.Draw(*fixture.loop);
    Key(SDLK_F1, SDL_SCANCODE_F1, true);
    Key(SDLK_F1, SDL_SCANCODE_F1, false);
    Frame(host);
    // Several frames pass before typing, because the input line gets the keyboard focus only after
    // the console has opened.
    Frame(host);
    Frame(host);
    Type("scene");
    Frame(host);
    // Pressed and let go before the next frame, as a quick hand (or xdotool) does.
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    // By the time the frame is drawn the key is already up again, so looking only at whether Enter
    // is down at that moment would miss it.
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    Frame(host);
    Frame(host);
    EXPECT_EQ(ran, (std::vector<std::string>{"scene"}));
    // Typed without reopening or clicking anything: the input line has to be empty again and still
    // hold the focus after running the first line. Leftover text would give "sceneprint 玩家".
    Type("print 玩家");
    Frame(host);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    Frame(host);
    Frame(host);
    EXPECT_EQ(ran, (std::vector<std::string>{"scene", "print 玩家"})) << "and the next line too";
}

TEST_F(WindowTest, TheBackquoteTogglesTheConsoleWithoutTypingItself) {
    window::WindowHost host(Options());
    host.Draw(*fixture.loop);
    for (bool open : {true, false, true}) {
        Key(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, true);
        // The backquote arrives both as a key and as text. The key toggles the console and the
        // text must be swallowed.
        Type("`");
        Frame(host);
        Key(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, false);
        Frame(host);
        EXPECT_EQ(host.ConsoleOpen(), open);
    }
    // The loop ends with the console open; this frame gives the input line time to take the focus.
    Frame(host);
    Type("scene");
    Frame(host);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    Frame(host);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, false);
    Frame(host);
    // A backquote that slipped through would have made the line "`scene".
    EXPECT_EQ(ran, (std::vector<std::string>{"scene"}));
}

TEST_F(WindowTest, ClicksOnTheOpenConsoleDoNotReachTheScene) {
    window::WindowHost host(Options());
    Key(SDLK_F1, SDL_SCANCODE_F1, true);
    Frame(host);
    Frame(host);
    // The console window opens near the top-left corner; "Go" is under it.
    MoveTo(75, 75);
    // A frame with the mouse already in place lets the console register it before the button goes
    // down.
    Frame(host);
    Click(75, 75);
    Frame(host);
    // The same point presses "Go" when the console is closed, so an empty list means that the
    // console took the click.
    EXPECT_TRUE(pressed.empty());
}

// ---- keys ----------------------------------------------------------------------------------------

constexpr const char* kKeyScene = R"({
    "name": "Keys",
    "keys": {"Escape": ["Back"], "Return": ["Go"]},
    "controls": [
        {"name": "Go", "kind": "button", "rect": [100, 100, 200, 100], "text": "开始"},
        {"name": "Back", "kind": "button", "rect": [100, 300, 200, 100], "text": "返回"}
    ]
})";

// A key struck and let go, as SDL reports it.
void Strike(SDL_Keycode key, SDL_Scancode code, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    // Like Key, but press and release go in together, with modifiers and a repeat mark. A nonzero
    // `repeat` is how SDL marks the further key-down events of a key being held.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    Push(e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    Push(e);
}

class WindowKeysTest : public WindowTest {
protected:
    void SetUp() override {
        // The base class starts its own scene first, then the keys scene replaces it.
        // ApplyPendingScene is called by hand because no frame runs here to carry out the request.
        WindowTest::SetUp();
        fixture.AddScene(1, Json::parse(kKeyScene));
        fixture.loop->RequestScene(1);
        fixture.loop->ApplyPendingScene();
        // Fetched again so that Find searches the new scene. Its "Go" is a different button from
        // the first scene's and needs its own handler.
        scene = fixture.loop->CurrentScene();
        for (const char* name : {"Go", "Back"})
            Find<engine::Button>(name).AddPressHandler([this, name] { pressed.push_back(name); });
    }
};

TEST_F(WindowKeysTest, EscapeReturnAndKeypadEnterPressTheButtonsTheSceneBinds) {
    struct Case {
        const char* name;
        SDL_Keycode key;
        SDL_Scancode code;
        Uint16 mod;
        Uint8 repeat;
        const char* pressed;  // nullptr: nothing
    };
    // The scene binds only "Escape" and "Return", so keypad Enter must count as Return. Shift is
    // ignored, while Alt and Ctrl keep the key from the scene. When Space comes up, earlier cases
    // have already pressed "Go", and it must not press it again.
    const Case cases[] = {
        {"Escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 0, "Back"},
        {"Return", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 0, "Go"},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 0, "Go"},
        {"Shift does not change the key", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LSHIFT, 0, "Go"},
        {"a held key strikes once", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 1, nullptr},
        {"Alt+Enter is the desktop's", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, 0, nullptr},
        {"Ctrl+Escape is the desktop's", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_LCTRL, 0, nullptr},
        {"a key no layout binds", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 0, nullptr},
    };
    window::WindowHost host(Options());
    host.Draw(*fixture.loop);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pressed.clear();
        Strike(c.key, c.code, c.mod, c.repeat);
        Frame(host);
        const std::vector<std::string> expected =
            c.pressed ? std::vector<std::string>{c.pressed} : std::vector<std::string>{};
        EXPECT_EQ(pressed, expected);
        // Checked only after a press: a key that does nothing leaves the selection of an earlier
        // case in place.
        if (c.pressed) {
            EXPECT_EQ(fixture.loop->Selected(), &Find<engine::Button>(c.pressed));
        }
    }
}

TEST_F(WindowKeysTest, TheOpenConsoleTakesTheKeysAndTheSceneGetsNone) {
    window::WindowHost host(Options());
    host.Draw(*fixture.loop);
    Key(SDLK_F1, SDL_SCANCODE_F1, true);
    Key(SDLK_F1, SDL_SCANCODE_F1, false);
    Frame(host);
    Frame(host);
    ASSERT_TRUE(host.ConsoleOpen());
    Type("scene");
    Frame(host);
    // Enter first: in the console's input line Esc would take back what was typed.
    for (auto [key, code] :
         {std::pair{SDLK_RETURN, SDL_SCANCODE_RETURN}, std::pair{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER},
          std::pair{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE}}) {
        Strike(key, code);
        // Two frames for each key leave room for the press and the release to be handled in
        // different frames.
        Frame(host);
        Frame(host);
    }
    // Return and Escape are both bound in this scene, so an empty list shows that the console kept
    // them.
    EXPECT_TRUE(pressed.empty());
    EXPECT_EQ(fixture.loop->CurrentScene(), scene);
    // Exactly one entry: Return ran the typed line and emptied it, so keypad Enter had nothing
    // left to run.
    EXPECT_EQ(ran, (std::vector<std::string>{"scene"})) << "Enter ran the console's line instead";

    // Closed again, the keys are the scene's.
    Key(SDLK_F1, SDL_SCANCODE_F1, true);
    Key(SDLK_F1, SDL_SCANCODE_F1, false);
    Frame(host);
    ASSERT_FALSE(host.ConsoleOpen());
    // The same key that did nothing to the scene a moment ago now presses its button.
    Strike(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    Frame(host);
    EXPECT_EQ(pressed, (std::vector<std::string>{"Back"}));
}

// ---- drawing only what changed ---------------------------------------------------------------

TEST(WindowFrames, SomethingDueWakesTheFrameOfTheSixtiethGridThatWouldRunIt) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds, frames;
    };
    // Seconds are turned into sixtieths and rounded up, with at least one frame: 0.02 s is 1.2
    // frames and gives 2, 0.051 s is 3.06 and gives 4. A hair above a whole frame does not count:
    // 0.05 + 1e-9 still gives 3. Past times give 1, and infinity, for nothing due, stays infinite.
    for (const Case& c : {Case{-kInf, 1}, Case{0, 1}, Case{1.0 / 60, 1}, Case{0.02, 2}, Case{0.04, 3},
                          Case{0.05, 3}, Case{0.05 + 1e-9, 3}, Case{0.051, 4}, Case{kInf, kInf}}) {
        EXPECT_EQ(window::FramesUntil(c.seconds), c.frames) << c.seconds;
    }
}

TEST_F(WindowTest, AFrameThatLooksAsTheLastOneIsNotPresented) {
    window::WindowHost host(Options());
    Frame(host);
    Frame(host);
    Frame(host);
    // All three frames ran, but only the first was put on the window, since nothing changed after
    // it.
    EXPECT_EQ(host.Counts().run, 3u);
    EXPECT_EQ(host.Counts().presented, 1u);
}

TEST_F(WindowTest, EveryChangeThatShowsIsPresentedOnceAndThenTheWindowRests) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // The mouse first: the buttons are changed below.
    const Case cases[] = {
        {"the mouse over a button", [] { MoveTo(60, 60); }},
        {"the mouse off it", [] { MoveTo(10, 10); }},
        {"a text", [&] { Find<engine::Label>("Note").SetText("不安静"); }},
        {"a colour",
         [&] {
             Find<engine::Label>("Note").SetColor(engine::Color{1, 0, 0, 1});
         }},
        {"a slider's value", [&] { Find<engine::Slider>("Bar").SetValue(0.75f); }},
        {"a control hidden", [&] { Find<engine::Button>("Over").Hide(); }},
        {"a button disabled", [&] { Find<engine::Button>("Go").SetInteractable(false); }},
        {"a scroll", [&] { Find<engine::Scrollbar>("ViewBar").SetValue(1); }},
        {"the window exposed again",
         [] {
             // Nothing in the scene changes here. The window system may have lost what the window
             // showed, so the same picture has to be presented again.
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             Push(e);
         }},
    };
    window::WindowHost host(Options());
    // Gives the mouse a known place before counting starts, so that the first case is a real move
    // onto "Go": window (60, 60) is canvas (120, 120).
    MoveTo(10, 10);  // in the window, over no button
    // Two frames let the window come to rest before the first count is taken.
    Frame(host);
    Frame(host);
    // The changes pile up on one host, so each case must differ from the state the cases before it
    // left behind. Reordering them can turn a change into none.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t before = host.Counts().presented;
        c.change();
        Frame(host);
        // Counted against the value taken just before, so each case stands on its own whatever was
        // presented earlier.
        EXPECT_EQ(host.Counts().presented, before + 1);
        Frame(host);
        EXPECT_EQ(host.Counts().presented, before + 1) << "an unchanged frame after it was presented";
    }
}

TEST_F(WindowTest, AChangeUndoneBeforeTheNextFrameDrawsNothing) {
    window::WindowHost host(Options());
    Frame(host);
    engine::Label& note = Find<engine::Label>("Note");
    note.SetText("不安静");
    note.SetText("安静");
    // What decides is how the frame would look, not whether a setter was called: after these three
    // calls the scene looks as it did when first presented.
    Find<engine::Slider>("Bar").SetValue(0.5f);  // the value it had
    Frame(host);
    EXPECT_EQ(host.Counts().presented, 1u);
}

TEST_F(WindowTest, TheFrameReadAfterRestingFramesIsTheSceneAsItStands) {
    window::WindowHost host(Options());
    Frame(host);
    Find<engine::Slider>("Bar").SetValue(1.f);
    Frame(host);
    Frame(host);  // unchanged: not presented
    const window::FramePixels frame = host.ReadFrame();
    // The slider (canvas 100..500 at y 470, window points halved) is filled to its right end.
    const auto at = [&](int x, int y) {
        // Four bytes a pixel, row after row: (245, 235) in a window 360 wide starts at (235 * 360
        // + 245) * 4 = 339380. The cast makes the multiplication run in size_t.
        const std::size_t i = (static_cast<std::size_t>(y) * frame.width + x) * 4;
        return std::array<int, 3>{frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2]};
    };
    // Window x 245 is canvas 490. At the old value 0.5 the fill would end at canvas 300 and this
    // pixel would show the slider's background, so equal colours prove the new value was read.
    EXPECT_EQ(at(245, 235), at(60, 235)) << "the slider's right end has the fill of its left";
}

TEST_F(WindowTest, AHiddenWindowDrawsNothingAndDrawsAgainWhenShown) {
    window::WindowHost host(Options());
    Frame(host);
    SDL_Window* window = nullptr;
    // The host does not hand out its SDL window, so it is looked up by id. With one host open, the
    // first id that exists is its window.
    for (Uint32 id = 1; id < 16 && !window; ++id)
        window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    SDL_HideWindow(window);
    // A change that would be presented if the window could be seen.
    Find<engine::Label>("Note").SetText("没人看");
    Frame(host);
    Frame(host);
    EXPECT_FALSE(host.Shown());
    EXPECT_EQ(host.Counts().presented, 1u);
    SDL_ShowWindow(window);
    Frame(host);
    EXPECT_TRUE(host.Shown());
    // The change made while hidden is not lost: the first frame after showing presents it.
    EXPECT_EQ(host.Counts().presented, 2u);
}

TEST_F(WindowTest, ScreenshotModeWritesTheLastFrame) {
    const std::string path = ::testing::TempDir() + "gloomhold_screenshot_test.png";
    // Removes the picture of an earlier run, which could otherwise be loaded below and hide a
    // failure to write.
    std::remove(path.c_str());
    const window::RenderTimings timings = window::RenderScreenshot(*fixture.loop, Options(), 5, 60, path);
    EXPECT_GT(timings.firstFrameMs, 0);
    EXPECT_GT(timings.medianFrameMs, 0);
    // The clock stands at exactly the number of frames asked for; taking the picture adds none.
    EXPECT_EQ(fixture.loop->Clock().frame, 5u);
    const auto picture = engine::LoadTextureFile(path);
    EXPECT_EQ(picture->width, 360);
    EXPECT_EQ(picture->height, 640);
    // The hook that drew into the host is gone with it: frames run on without it.
    fixture.loop->RunFrame(1.0 / 60);
}

TEST_F(WindowTest, AScreenshotWhoseFramesMetAnErrorFailsLikeAHeadlessRun) {
    const std::string path = ::testing::TempDir() + "gloomhold_screenshot_error.png";
    // The hook throws at the start of each frame. The error must not escape the call below, but
    // come out as an exit code and a message.
    fixture.loop->AddFrameStartHook([] { throw engine::DataError("scene.json: entry 2: broken"); });
    ::testing::internal::CaptureStderr();
    const int code = window::RenderScreenshotTo(*fixture.loop, path, 2, 60);
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The result is 1 even though the caller asked only for a picture, so a script can notice
    // broken data.
    EXPECT_EQ(code, 1);
    EXPECT_NE(said.find("scene.json: entry 2: broken"), std::string::npos) << said;
}

TEST_F(WindowTest, ScreenshotModeRefusesBadArguments) {
    // The third argument is the frame rate and the second the frame count: a rate of 0 and a count
    // of -1 are each refused, with the other arguments valid.
    EXPECT_THROW(window::RenderScreenshot(*fixture.loop, Options(), 1, 0, "x.png"), std::invalid_argument);
    EXPECT_THROW(window::RenderScreenshot(*fixture.loop, Options(), -1, 60, "x.png"), std::invalid_argument);
}

TEST_F(WindowTest, SavingToAPathThatCannotBeWrittenThrows) {
    window::WindowHost host(Options());
    // Nothing has been drawn yet, so there is no picture to save. After the Draw below, only the
    // path can be the reason for failing.
    EXPECT_THROW(host.SavePng(::testing::TempDir() + "never-drawn.png"), std::runtime_error);
    host.Draw(*fixture.loop);
    const std::string blocker = ::testing::TempDir() + "gloomhold_not_a_folder";
    // The unnamed stream closes at the end of the statement, leaving a plain file. A path that
    // uses it as a folder cannot be opened, whatever rights the user running the test has.
    std::ofstream(blocker) << "a file";
    EXPECT_THROW(host.SavePng(blocker + "/shot.png"), std::runtime_error);
}

TEST_F(WindowTest, AFontThatIsMissingOrNoFontIsAClearError) {
    struct Case {
        const char* name;
        std::string file;
        const char* says;
    };
    const std::string notAFont = ::testing::TempDir() + "gloomhold_not_a_font.ttf";
    // Long enough to be read as a file with content, so it is refused for what it contains and not
    // for being too short.
    std::ofstream(notAFont) << "this is not a font, only some text that is long enough";
    for (const Case& c : {Case{"missing", "/nonexistent/font.ttf", "does not exist"},
                          Case{"not a font", notAFont, "is not a TrueType"}}) {
        SCOPED_TRACE(c.name);
        window::WindowOptions options = Options();
        options.fontFile = c.file;
        // A try block and not EXPECT_THROW, because the message is checked too: it must name the
        // file as well as say what is wrong with it.
        try {
            window::WindowHost host(options);
            // Reached only when the constructor accepted the font.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.file), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
    // The failed attempts leave nothing behind: a host opens afterwards.
    window::WindowHost host(Options());
}

TEST_F(WindowTest, OnlyOneHostAtATime) {
    window::WindowHost host(Options());
    // The first host is still open at this point. Once a host is destroyed a new one can be made,
    // as the tests of this suite do one after another.
    EXPECT_THROW(window::WindowHost second(Options()), std::runtime_error);
}

// Restores an environment variable when the test ends.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied at once, because the pointer from getenv may no longer be valid
        // after setenv or unsetenv.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value means that the variable is to be absent, which is not the same as being set
        // to an empty string.
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that did not exist before is removed again instead of being left empty.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the callers pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(WindowTest, WithoutADisplayPlayPointsToHeadlessAndExitsWithTwo) {
    // The X11 driver with no X server to talk to, and SDL left to choose (it then falls back to its
    // offscreen driver, a window nobody would see): what a terminal without a display gives.
    for (const char* videoDriver : {"x11", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(videoDriver ? videoDriver : "SDL's choice");
        // The variables are changed before RunWindow, which is when SDL picks its video driver.
        // They are restored at the end of each round, so the second driver choice starts from the
        // real environment.
        ScopedEnv driver("SDL_VIDEODRIVER", videoDriver);
        ScopedEnv display("DISPLAY", nullptr);
        ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
        window::WindowOptions options = Options();
        // An offscreen window needs no display, so the failure looked for here would never occur
        // with the usual test options.
        options.offscreen = false;
        ::testing::internal::CaptureStderr();
        const int code = window::RunWindow(*fixture.loop, options);
        const std::string said = ::testing::internal::GetCapturedStderr();
        // A missing display has its own exit code, apart from the 1 returned when frames meet an
        // error.
        EXPECT_EQ(code, 2);
        EXPECT_NE(said.find("gloomhold play --headless"), std::string::npos) << said;
    }
}

}  // namespace
