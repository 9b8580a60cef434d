#include "Engine/Routine.h"

#include <algorithm>
#include <new>

#include "Engine/Errors.h"

namespace engine {

namespace {

// Under the address sanitizer every block goes back to the heap, where a use after free is seen.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepBlocks = false;
#else
constexpr bool kKeepBlocks = true;
#endif
#else
constexpr bool kKeepBlocks = true;
#endif

// Blocks of the sizes routines need (coroutine frames, the scheduler's record of each), kept per
// thread once freed and handed out again: the fight starts a routine every frame, and malloc and
// free were a fair part of its frame. The store itself has no destructor, so a block freed after the
// thread's store was emptied (by a thread-local destroyed late) can still find it, closed.
class BlockStore {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 16;  // blocks of up to 1 KiB are kept

    void* Take(std::size_t size) {
        const std::size_t kind = KindOf(size);
        if (kind >= kClasses || !kKeepBlocks) return ::operator new(size);
        if (Free* block = heads_[kind]) {
            heads_[kind] = block->next;
            return block;
        }
        OpenOnce();
        return ::operator new((kind + 1) * kGrain);
    }

    void Give(void* block, std::size_t size) noexcept {
        const std::size_t kind = KindOf(size);
        if (kind >= kClasses || closed_ || !kKeepBlocks) {
            ::operator delete(block);
            return;
        }
        OpenOnce();  // a block from another thread's store may be this thread's first
        heads_[kind] = new (block) Free{heads_[kind]};
    }

    // At the thread's end: every kept block back to the heap, and later frees go straight there.
    void Close() noexcept {
        closed_ = true;
        for (Free*& head : heads_)
            while (Free* block = head) {
                head = block->next;
                ::operator delete(block);
            }
    }

private:
    struct Free {
        Free* next;
    };
    static std::size_t KindOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    void OpenOnce();

    Free* heads_[kClasses] = {};
    bool closed_ = false;
    bool open_ = false;
};

thread_local BlockStore tBlocks;

struct BlockStoreCloser {
    ~BlockStoreCloser() { tBlocks.Close(); }
};

// The closer is made with the first block a thread takes from the heap, so its destructor runs
// after those of the thread-locals made later (which may free routines into the store).
void BlockStore::OpenOnce() {
    if (open_) return;
    open_ = true;
    thread_local BlockStoreCloser closer;
    (void)closer;
}

template <class T>
struct StoreAllocator {
    using value_type = T;
    StoreAllocator() = default;
    template <class U>
    StoreAllocator(const StoreAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(tBlocks.Take(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { tBlocks.Give(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const StoreAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace

void* detail::RoutinePromise::operator new(std::size_t size) {
    return tBlocks.Take(size);
}

void detail::RoutinePromise::operator delete(void* block, std::size_t size) noexcept {
    tBlocks.Give(block, size);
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
    auto state = std::allocate_shared<detail::RoutineState>(StoreAllocator<detail::RoutineState>{});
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

void RoutineScheduler::ResumeTimed() {
    ++passDepth_;
    const std::size_t count = routines_.size();  // routines started during this pass wait for the next
    for (std::size_t i = 0; i < count; ++i) {
        detail::RoutineState& state = *routines_[i];
        if (state.stopped || !state.coro || clock_.frame <= state.suspendFrame) continue;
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
        if (ready) Resume(state);
    }
    --passDepth_;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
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
