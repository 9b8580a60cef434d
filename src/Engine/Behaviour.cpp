/*
 * Starts and stops routines in the scene's shared set under this behaviour as owner, so scene_
 * must already be set.
 */
#include "Engine/Behaviour.h"

#include "Engine/Scene.h"

namespace engine {

Behaviour::~Behaviour() = default;

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return scene_->Routines().Start(std::move(routine), this);
}

void Behaviour::StopAllRoutines() {
    scene_->Routines().StopAll(this);
}

}  // namespace engine
