#pragma once
// The frame loop. One frame, in order: advance time; Start of behaviours not yet started; FixedUpdate
// for each fixed step that fits; Update; resume timed routines in start order; render; resume
// end-of-frame routines; apply a pending scene switch (the last one asked for wins, and the rest of
// the frame still runs). The newest loop of the thread's world is reachable through the static
// facades below, so game code can ask for the step length or a scene switch.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Routine.h"

namespace engine {

class Button;
class Control;
class Scene;
class World;

struct LoopSettings {
    float fixedStep = 0.02f;
    // A frame longer than this counts as this long for the fixed steps (0: no limit). The window host
    // sets it so that a stalled window does not run hundreds of steps at once.
    double maxFrameTime = 0;
};

class GameLoop {
public:
    using SceneFactory = std::function<std::unique_ptr<Scene>(int number, const FrameClock& clock)>;
    // Given each scene the loop leaves, whole, once it is no longer current and the selection and the
    // press inside it are forgotten: its owner may keep what it wants of it. Without one, the scene is
    // destroyed.
    using SceneLeft = std::function<void(std::unique_ptr<Scene> left)>;

    GameLoop(SceneFactory factory, LoopSettings settings, SceneLeft left = nullptr);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // The newest loop of this thread's world, or nullptr.
    static GameLoop* Current();

    // Loads scene `number` at once (the start scene). Throws when the scene cannot be made.
    void LoadScene(int number);
    // Asks for a switch at the end of the current frame; the last request of a frame wins.
    void RequestScene(int number);
    std::optional<int> PendingScene() const { return pending_; }
    // Applies a pending switch now; the loop does this at the end of each frame, and the headless
    // driver after each console command (which runs between frames).
    void ApplyPendingScene();

    void RunFrame(double seconds);

    Scene* CurrentScene() const { return scene_.get(); }
    const FrameClock& Clock() const { return clock_; }
    float FrameDelta() const { return frameDelta_; }
    float FixedStep() const { return settings_.fixedStep; }
    // The step length inside a fixed step, the frame's length elsewhere.
    float DeltaTime() const;
    std::uint64_t FixedStepCount() const { return fixedSteps_; }

    // When the next frame has work, on the frame clock: at once (the clock's time or earlier) for a
    // scene switch, a picture, a Start, a routine that looks every frame, or after a frame in which
    // routines ran; else the next fixed step
    // of a scene that uses them, the earliest timed routine or what the last frame asked for
    // (WantFrameWithin); infinity when nothing is due. A window sleeps until then, or until input.
    double NextDueTime() const;
    // What a screen shows by the clock changes within `seconds` of this frame's time (a countdown
    // to a restock): a frame is due then. Each frame asks afresh; headless runs have their frames
    // anyway.
    void WantFrameWithin(double seconds);

    // Input: a press on a button as a player would make it. Returns false (and does nothing) when
    // the button is hidden or not interactable. The button becomes the selected control.
    bool Press(Button& button);
    // A key as a player would strike it: presses the first button the scene binds to `key` that is
    // shown and interactable, through Press. Returns false (and does nothing, the selection kept) when
    // the scene binds none that can be pressed now, or while the scene has not settled: until its
    // set-up ran and, if it uses fixed steps, its first step did. Keys are struck twice in a row
    // faster than a screen is seen: the second must not act on a screen that has not yet looked at
    // where it stands (the screen between fights ends a finished run on its first step).
    bool PressKey(std::string_view key);
    // A press on empty background clears the selection.
    void PressNothing() {
        ++presses_;
        selected_ = nullptr;
    }
    // Every Press, PressKey and PressNothing so far, counted as it comes (a key that finds nothing to
    // press too): game code that presses a button itself notes the count after its own press, and a
    // count that moved since means someone else pressed.
    std::uint64_t PressCount() const { return presses_; }
    Control* Selected() const { return selected_; }
    // The button whose handlers are running, during a press; nullptr otherwise.
    Button* Pressing() const { return pressing_; }
    // The callback running now, named as the loop reports its failure: "press NAME", a behaviour's
    // "Type.FixedUpdate" (and .Start, .Update), "routine", "render"; empty between callbacks.
    std::string RunningCallback() const;
    // A control going away: the selection and the running press must not point at it.
    void Forget(const Control* control);

    void SetRenderHook(std::function<void()> hook) { render_ = std::move(hook); }
    // Runs at the start of every frame, before anything of the scene: work that belongs to the main
    // thread between frames (a periodic check of a static record, say).
    void AddFrameStartHook(std::function<void()> hook) { frameStart_.push_back(std::move(hook)); }

private:
    SceneFactory factory_;
    LoopSettings settings_;
    FrameClock clock_;
    double fixedAccumulator_ = 0;
    float frameDelta_ = 0;
    std::uint64_t fixedSteps_ = 0;
    std::uint64_t stepsAtLoad_ = 0;  // fixedSteps_ when the scene came
    double wantedBy_ = 0;            // the earliest WantFrameWithin of the last frame, on the frame clock
    bool routinesResumed_ = false;   // in the last frame
    std::unique_ptr<Scene> scene_;
    std::optional<int> pending_;
    Control* selected_ = nullptr;
    Button* pressing_ = nullptr;
    std::uint64_t presses_ = 0;
    const std::string* pressName_ = nullptr;  // "press NAME" of the press running, kept by Press
    SceneLeft left_;
    std::function<void()> render_;
    std::vector<std::function<void()>> frameStart_;
    World* world_;  // the world it was made in
};

// Facades for game code.
namespace Time {
float DeltaTime();
double Now();
// GameLoop::WantFrameWithin of this thread's loop; nothing without one.
void WantFrameWithin(double seconds);
}  // namespace Time

// The control the player last pressed (a selectable button), for game code.
namespace Selection {
// nullptr when nothing is selected or no loop runs on this thread.
Control* Current();
// Whether the selection is `control` or lies inside it (a row of a list, say).
bool IsWithin(const Control& control);
}  // namespace Selection

namespace Scenes {
// Switches to scene `number` at the end of the frame. Throws when no loop runs on this thread.
void Load(int number);
int Current();
// Whether the world's scene catalog holds scene `number`, for checking bindings; every number counts
// as existing in a world whose catalog is empty (scenes built by a test in code).
bool Exists(int number);
}  // namespace Scenes

}  // namespace engine
