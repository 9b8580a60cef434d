#pragma once
// Timed routines: C++20 coroutines that a behaviour starts and the game loop resumes once per frame.
//
//   engine::Routine FightInfo::LeftHand() { for (;;) { co_await engine::Wait(0.04f); ... } }
//
// Starting a routine runs it to its first await. Waits are minimum waits: a routine resumes at the
// first frame (after the one it waited in) whose time has reached the wait's end, so at 60 frames/s
// a 0.04 s wait resumes on the third frame. Routines resume in the order they were started.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Routine;
class Completion;

namespace detail {

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame, Until };

struct RoutinePromise {
    // Coroutine frames come from a per-thread store of reused blocks (Routine.cpp): a fight starts
    // a short routine every frame.
    static void* operator new(std::size_t size);
    static void operator delete(void* block, std::size_t size) noexcept;

    WaitKind wait = WaitKind::None;
    double seconds = 0;
    const Completion* until = nullptr;
    std::exception_ptr error;

    Routine get_return_object();
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
};

using RoutineCoro = std::coroutine_handle<RoutinePromise>;

}  // namespace detail

// The coroutine's return object: owns the coroutine until a scheduler takes it over.
class Routine {
public:
    using promise_type = detail::RoutinePromise;

    explicit Routine(detail::RoutineCoro coro) : coro_(coro) {}
    Routine(Routine&& other) noexcept : coro_(std::exchange(other.coro_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    detail::RoutineCoro Release() { return std::exchange(coro_, {}); }

private:
    detail::RoutineCoro coro_;
};

inline Routine detail::RoutinePromise::get_return_object() {
    return Routine(detail::RoutineCoro::from_promise(*this));
}

// ---- what a routine can await ----------------------------------------------------------------

struct Wait {
    explicit Wait(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const noexcept {
        h.promise().wait = detail::WaitKind::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const noexcept {
        h.promise().wait = detail::WaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const noexcept {
        h.promise().wait = detail::WaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

// Something a routine can wait for, asked once a frame in the routine pass.
class Completion {
public:
    virtual ~Completion() = default;
    virtual bool IsDone() const = 0;
};

// Resumes at the first later frame on which `completion` is done; the routine keeps the completion
// alive while it waits (a local shared_ptr does). The awaiter holds only a pointer on purpose: GCC 12
// destroys some temporaries of a co_await expression twice, which a capturing lambda or a shared_ptr
// held by the awaiter does not survive.
struct Until {
    explicit Until(const Completion& c) : completion(&c) {}
    const Completion* completion;
    bool await_ready() const noexcept { return false; }
    void await_suspend(detail::RoutineCoro h) const noexcept {
        h.promise().wait = detail::WaitKind::Until;
        h.promise().until = completion;
    }
    void await_resume() const noexcept {}
};

// ---- scheduling ----------------------------------------------------------------------------

// Where the game loop stands; routines read it when they suspend.
enum class FramePhase { Idle, Start, Fixed, Update, Routines, Render, EndOfFrame };

struct FrameClock {
    std::uint64_t frame = 0;  // frames run so far; 0 before the first
    double time = 0;          // time at the start of the current (or last) frame
    FramePhase phase = FramePhase::Idle;
};

class RoutineScheduler;

namespace detail {
struct RoutineState {
    RoutineCoro coro;
    RoutineScheduler* scheduler = nullptr;  // told when the routine ends, so it drops it
    const void* owner = nullptr;
    bool running = false;
    bool stopped = false;
    WaitKind wait = WaitKind::None;
    std::uint64_t suspendFrame = 0;
    std::uint64_t endOfFrame = 0;  // frame whose end-of-frame pass may resume it
    double readyTime = 0;
    const Completion* until = nullptr;
};
}  // namespace detail

// Names one started routine; stopping through a handle of a finished routine does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<detail::RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine to its first await and keeps it; `owner` lets a behaviour stop all of its own.
    RoutineHandle Start(Routine routine, const void* owner);
    void StopAll(const void* owner);
    void StopEverything();

    // Each returns at once, without a call, on a frame that has nothing for it to do.
    void ResumeTimed() {
        if (!ended_ && !pollWaits_ && clock_.time + 1e-6 < timedReadyAt_) return;
        TimedPass();
    }
    void ResumeEndOfFrame() {
        if (!ended_ && !endOfFrameWaits_) return;
        EndOfFramePass();
    }

    std::size_t Count() const;
    // How many times a routine of this scheduler was resumed (its start included), ever.
    std::uint64_t Resumes() const { return resumes_; }

    // The earliest frame time at which a pass may have a routine to resume: never later than the
    // truth, and minus infinity when the next frame may (a wait for a frame, its end, or a
    // completion, which only a frame can look at). Infinity when no routine waits at all.
    double NextReadyTime() const {
        if (ended_ || pollWaits_ || endOfFrameWaits_) return -std::numeric_limits<double>::infinity();
        return timedReadyAt_;
    }

    // A routine of this scheduler has ended (its coroutine is gone): the next compaction drops it.
    void NoteEnded() { ended_ = true; }

private:
    void TimedPass();
    void EndOfFramePass();
    void Resume(detail::RoutineState& state);
    void Compact();

    const FrameClock& clock_;
    std::vector<std::shared_ptr<detail::RoutineState>> routines_;
    int passDepth_ = 0;
    std::uint64_t resumes_ = 0;
    // Whether a routine may have ended since the last compaction; most passes end none.
    bool ended_ = false;
    // Whether a routine may be waiting for the end of a frame.
    bool endOfFrameWaits_ = false;
    // What the timed pass may find ready, never later than the truth: no routine waits for seconds
    // that end before `timedReadyAt_`, and none waits for the next frame or a completion unless
    // `pollWaits_`. Most frames of a fight then resume nothing, and no walk finds that out.
    double timedReadyAt_ = 0;
    bool pollWaits_ = true;
    // Notes a routine's wait in the two above.
    void NoteWait(const detail::RoutineState& state);
};

}  // namespace engine
