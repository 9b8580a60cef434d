#pragma once
// A screen behaviour: the set-up, fixed-step and frame callbacks the loop calls, and its routines.
// What a layout may bind on a behaviour class (its fields and operations) is registered with its type
// (BehaviourRegistry.h), which only the files that register or bind behaviours need.
#include "Engine/Routine.h"

namespace engine {

class Scene;
class BehaviourType;

class Behaviour {
public:
    virtual ~Behaviour();
    // The screen's set-up: runs once, before the behaviour's first fixed step or frame.
    virtual void Start() {}
    // Every fixed step (DeltaTime() is the step inside it).
    virtual void FixedUpdate() {}
    // Every frame, after the fixed steps and before the routines.
    virtual void Update() {}

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
    void StopAllRoutines();

    Scene& GetScene() const { return *scene_; }
    const BehaviourType& Type() const { return *type_; }
    bool HasStarted() const { return started_; }

private:
    friend class Scene;
    Scene* scene_ = nullptr;
    const BehaviourType* type_ = nullptr;
    bool started_ = false;
};

}  // namespace engine
