/*
 * Keeps one screen's controls, behaviours and routines, and runs the behaviours' callbacks for the
 * game loop. AddBehaviour only registers a behaviour and marks the scene; StartUnstarted runs its
 * Start later, once, while FixedUpdate and Update call the behaviours in the order they were
 * added. All three go through Run, which notes the callback in progress so that a failure can be
 * named.
 */
#include "Engine/Scene.h"

#include "Engine/BehaviourRegistry.h"
#include "Engine/Controls.h"
#include "Engine/Errors.h"

namespace engine {

Scene::Scene(int number, std::string name, std::string file, const FrameClock& clock,
             std::unique_ptr<Panel> root)
    : number_(number),
      name_(std::move(name)),
      file_(std::move(file)),
      root_(root ? std::move(root) : std::make_unique<Panel>("root")),
      routines_(clock) {
    root_->SetRect({0, 0, canvasWidth_, canvasHeight_});
}

std::unique_ptr<Panel> Scene::Retire() {
    routines_.StopEverything();
    behaviours_.clear();
    fixedSteppers_ = 0;
    // Leaves root_ null: after this, FindControl, Root and SetCanvas have no tree to work on and
    // must not be called.
    return std::move(root_);
}

Scene::~Scene() {
    routines_.StopEverything();
}

Control* Scene::FindControl(std::string_view name) {
    return root_->Find(name);
}

void Scene::SetCanvas(float width, float height) {
    canvasWidth_ = width;
    canvasHeight_ = height;
    root_->SetRect({0, 0, width, height});
}

void Scene::AddPicture(std::string name, std::shared_ptr<const Sprite> picture) {
    pictures_[std::move(name)] = std::move(picture);
}

const std::shared_ptr<const Sprite>& Scene::Picture(std::string_view name) const {
    auto it = pictures_.find(name);
    if (it == pictures_.end())
        throw DataError(file_ + ": images: no picture named \"" + std::string(name) + "\"");
    return it->second;
}

// Only the address of `type` is kept, so it must outlive the behaviour.
Behaviour& Scene::AddBehaviour(std::unique_ptr<Behaviour> behaviour, const BehaviourType& type) {
    behaviour->scene_ = this;
    behaviour->type_ = &type;
    behaviours_.push_back(std::move(behaviour));
    unstarted_ = true;
    if (type.fixedUpdate) ++fixedSteppers_;
    return *behaviours_.back();
}

Behaviour* Scene::FindBehaviour(std::string_view typeName) const {
    for (const auto& b : behaviours_)
        if (b->Type().name == typeName) return b.get();
    return nullptr;
}

void Scene::StartUnstarted() {
    // A behaviour added by a Start below is started in this pass too, and marks the next one.
    unstarted_ = false;
    // Goes by index and asks for the size each turn, because a Start may add a behaviour and make
    // the vector move its elements.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour& b = *behaviours_[i];
        if (b.started_) continue;
        // Set before the call, so a Start that fails is not run again.
        b.started_ = true;
        Run(b, ".Start", &Behaviour::Start);
    }
}

void Scene::FixedUpdate() {
    for (auto& b : behaviours_)
        Run(*b, ".FixedUpdate", &Behaviour::FixedUpdate);
}

void Scene::Update() {
    for (auto& b : behaviours_)
        Run(*b, ".Update", &Behaviour::Update);
}

void Scene::Run(Behaviour& b, const char* callback, void (Behaviour::*member)()) {
    // Saved and put back, so that a callback run inside another gives the outer one its name back.
    const Behaviour* const outer = running_;
    const char* const outerCallback = runningCallback_;
    running_ = &b;
    runningCallback_ = callback;
    Guarded([this] { return RunningCallback(); }, [&] { (b.*member)(); });
    running_ = outer;
    runningCallback_ = outerCallback;
}

std::string Scene::RunningCallback() const {
    return running_ ? running_->Type().name + runningCallback_ : std::string();
}

}  // namespace engine
