#include "Engine/BlockStore.h"

#include <new>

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

// The store itself has no destructor, so a block freed after the thread's store was emptied (by a
// thread-local destroyed late) can still find it, closed.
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

}  // namespace

void* TakeBlock(std::size_t size) {
    return tBlocks.Take(size);
}

void GiveBlock(void* block, std::size_t size) noexcept {
    tBlocks.Give(block, size);
}

}  // namespace engine
