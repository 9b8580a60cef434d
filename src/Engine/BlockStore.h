#pragma once
// Small blocks kept per thread once freed and handed out again: the routines' coroutine frames and
// records, of which the fight makes and drops one of each every frame. Blocks of up to 1 KiB are kept; a
// bigger one goes to and from the heap. A block may be given back on another thread than the one
// that took it. Under the address sanitizer every block goes back to the heap at once, where a use
// after free is still seen.
#include <cstddef>

namespace engine {

void* TakeBlock(std::size_t size);
void GiveBlock(void* block, std::size_t size) noexcept;

// An allocator over the store, for the records of allocate_shared.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace engine
