#pragma once
// One loaded screen: its control tree, its behaviours in layout order and its routines. Loading a
// scene replaces the previous one whole; unloading ends every routine before anything else goes.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/KeyBindings.h"
#include "Engine/Routine.h"

namespace engine {

class Behaviour;
class BehaviourType;
class Control;
class Panel;
struct Sprite;

class Scene {
public:
    // A scene whose controls stand under `root`; a new, empty root when none is given.
    Scene(int number, std::string name, std::string file, const FrameClock& clock,
          std::unique_ptr<Panel> root = nullptr);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    int Number() const { return number_; }
    const std::string& Name() const { return name_; }
    const std::string& File() const { return file_; }

    // The design canvas (portrait 720 x 1280 unless the layout says otherwise).
    float CanvasWidth() const { return canvasWidth_; }
    float CanvasHeight() const { return canvasHeight_; }
    void SetCanvas(float width, float height);

    Panel& Root() { return *root_; }
    Control* FindControl(std::string_view name);

    Behaviour& AddBehaviour(std::unique_ptr<Behaviour> behaviour, const BehaviourType& type);
    const std::vector<std::unique_ptr<Behaviour>>& Behaviours() const { return behaviours_; }
    Behaviour* FindBehaviour(std::string_view typeName) const;

    RoutineScheduler& Routines() { return routines_; }

    // Which buttons the keys press on this screen, as its layout binds them.
    KeyBindings& Keys() { return keys_; }
    const KeyBindings& Keys() const { return keys_; }

    // What the scene's controls refer to (the plan their presses call), kept for the scene's life.
    void KeepAlive(std::shared_ptr<const void> what) { kept_ = std::move(what); }
    const std::shared_ptr<const void>& KeptAlive() const { return kept_; }

    // The pictures the layout names under "images", for behaviours that swap a button's or an
    // image's picture (chosen / not chosen). Throws DataError naming the layout for an unknown name.
    void AddPicture(std::string name, std::shared_ptr<const Sprite> picture);
    const std::shared_ptr<const Sprite>& Picture(std::string_view name) const;
    bool HasPicture(std::string_view name) const { return pictures_.find(name) != pictures_.end(); }

    // Ends the scene as its destructor would (its routines, then its behaviours, with the controls still
    // standing) but hands back its controls instead of destroying them. The scene holds no control
    // after.
    std::unique_ptr<Panel> Retire();

    // Runs Start of every behaviour that has not started yet, in layout order.
    void StartPending() {
        if (unstarted_) StartUnstarted();
    }
    void FixedUpdate();
    void Update();
    // The behaviour callback running now, named as the loop reports its failure
    // ("FightReadiness.FixedUpdate"); empty between callbacks. Work that fails after its callback
    // returned (a save's write) is told under it.
    std::string RunningCallback() const;

    // Whether a behaviour has a Start still to run, or a FixedUpdate of its own (frames must then
    // come for the fixed steps).
    bool HasUnstarted() const { return unstarted_; }
    bool UsesFixedSteps() const { return fixedSteppers_ > 0; }

private:
    void StartUnstarted();
    // One callback of `b` under the engine's guard, known as the running one while it runs.
    void Run(Behaviour& b, const char* callback, void (Behaviour::*member)());

    int number_;
    std::string name_;
    std::string file_;
    float canvasWidth_ = 720;
    float canvasHeight_ = 1280;
    std::shared_ptr<const void> kept_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> pictures_;
    KeyBindings keys_;
    // Declared so that destruction ends routines first, then behaviours, then controls (and what
    // they refer to).
    std::unique_ptr<Panel> root_;
    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    // Whether a behaviour may not have started yet: every frame asks, few frames have one.
    bool unstarted_ = false;
    int fixedSteppers_ = 0;
    const Behaviour* running_ = nullptr;
    const char* runningCallback_ = nullptr;  // ".Start", ".FixedUpdate" or ".Update"
    RoutineScheduler routines_;
};

}  // namespace engine
