#include "Engine/Routine.h"

#include <algorithm>
#include <limits>

#include "Engine/BlockStore.h"
#include "Engine/Errors.h"

namespace engine {

void* detail::RoutinePromise::operator new(std::size_t size) {
    return TakeBlock(size);
}

void detail::RoutinePromise::operator delete(void* block, std::size_t size) noexcept {
    GiveBlock(block, size);
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (coro_) coro_.destroy();
        coro_ = std::exchange(other.coro_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (coro_) coro_.destroy();
}

bool RoutineHandle::IsRunning() const {
    auto state = state_.lock();
    return state && !state->stopped && state->coro;
}

namespace {
void Destroy(detail::RoutineState& state) {
    if (state.coro) {
        state.coro.destroy();
        state.coro = {};
        if (state.scheduler) state.scheduler->NoteEnded();
    }
}

// A routine that is running cannot be destroyed under its own feet; the scheduler finishes it once
// it suspends.
void StopState(detail::RoutineState& state) {
    state.stopped = true;
    if (!state.running) Destroy(state);
}
}  // namespace

void RoutineHandle::Stop() {
    if (auto state = state_.lock()) StopState(*state);
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    auto state = std::allocate_shared<detail::RoutineState>(BlockAllocator<detail::RoutineState>{});
    state->coro = routine.Release();
    state->owner = owner;
    state->scheduler = this;
    RoutineHandle handle(state);
    detail::RoutineState& started = *state;
    // Moved, not copied: a copy of the pointer is an atomic update of its count, at every start.
    routines_.push_back(std::move(state));
    Resume(started);
    return handle;
}

void RoutineScheduler::StopAll(const void* owner) {
    for (auto& state : routines_)
        if (state->owner == owner) StopState(*state);
}

void RoutineScheduler::StopEverything() {
    for (auto& state : routines_)
        StopState(*state);
    Compact();
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                  [](const auto& s) { return !s->stopped && s->coro; }));
}

void RoutineScheduler::NoteWait(const detail::RoutineState& state) {
    switch (state.wait) {
        case detail::WaitKind::Seconds:
            timedReadyAt_ = std::min(timedReadyAt_, state.readyTime);
            break;
        case detail::WaitKind::NextFrame:
        case detail::WaitKind::Until:
            pollWaits_ = true;
            break;
        case detail::WaitKind::EndOfFrame:
        case detail::WaitKind::None:
            break;
    }
}

void RoutineScheduler::TimedPass() {
    // The same test as a waiting routine's below, against the earliest end of all their waits.
    if (!pollWaits_ && clock_.time + 1e-6 < timedReadyAt_) {
        Compact();
        return;
    }
    // The outermost pass sees every routine, so it notes their waits afresh; a pass inside it (a
    // routine's own) only adds to them.
    if (passDepth_ == 0) {
        timedReadyAt_ = std::numeric_limits<double>::infinity();
        pollWaits_ = false;
    }
    ++passDepth_;
    const std::size_t count = routines_.size();  // routines started during this pass wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineState& state = *routines_[i];
        if (state.stopped || !state.coro) continue;
        if (clock_.frame <= state.suspendFrame) {
            NoteWait(state);
            continue;
        }
        bool ready = false;
        switch (state.wait) {
            case detail::WaitKind::Seconds:
                // Minimum wait. Waits are float seconds (0.1f is a hair above 0.1) against a double
                // frame clock; a microsecond of slack lets a wait that ends on a frame's time resume
                // on that frame instead of slipping to the next.
                ready = clock_.time + 1e-6 >= state.readyTime;
                break;
            case detail::WaitKind::NextFrame:
                ready = true;
                break;
            case detail::WaitKind::Until:
                ready = !state.until || state.until->IsDone();
                break;
            case detail::WaitKind::EndOfFrame:
            case detail::WaitKind::None:
                ready = false;
                break;
        }
        if (ready) {
            Resume(state);  // notes the routine's next wait
        } else {
            NoteWait(state);
        }
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::EndOfFramePass() {
    // Most frames no routine waits for their end (a fight's skills start so, once): no walk then.
    if (!endOfFrameWaits_) {
        Compact();
        return;
    }
    endOfFrameWaits_ = false;  // set again below by every routine still waiting after this pass
    ++passDepth_;
    const std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineState& state = *routines_[i];
        if (state.stopped || !state.coro || state.wait != detail::WaitKind::EndOfFrame) continue;
        if (state.endOfFrame != clock_.frame) {
            endOfFrameWaits_ = true;
            continue;
        }
        Resume(state);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::Resume(detail::RoutineState& state) {
    detail::RoutinePromise& promise = state.coro.promise();
    promise.wait = detail::WaitKind::None;
    ++resumes_;
    state.running = true;
    state.coro.resume();
    state.running = false;
    if (promise.error) {
        ReportCallbackError("routine", promise.error);
        promise.error = nullptr;
        state.stopped = true;
    }
    if (state.stopped || state.coro.done()) {
        state.stopped = true;
        Destroy(state);
        return;
    }
    state.wait = promise.wait;
    if (state.wait == detail::WaitKind::EndOfFrame) endOfFrameWaits_ = true;
    state.suspendFrame = clock_.frame;
    state.readyTime = clock_.time + promise.seconds;
    state.until = promise.until;
    NoteWait(state);
    // A routine waiting for the end of the frame from before that pass resumes in this frame's;
    // one that waits from inside the pass (or between frames) resumes at the end of the next frame.
    const bool beforeEndPass = clock_.phase != FramePhase::EndOfFrame && clock_.phase != FramePhase::Idle;
    state.endOfFrame = beforeEndPass ? clock_.frame : clock_.frame + 1;
}

void RoutineScheduler::Compact() {
    if (passDepth_ > 0 || !ended_) return;  // a pass walks the list by position; it compacts when it ends
    ended_ = false;
    std::erase_if(routines_, [](const auto& s) { return !s->coro && !s->running; });
}

}  // namespace engine
