// Every operator new and delete of this program goes through malloc and free here, adding and
// taking away the usable size of each block.
#include "CountingAllocator.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace savedamage {

namespace {

// Constant-initialised, so allocations made by static constructors before main are already
// counted.
std::atomic<std::size_t> live{0};
std::atomic<std::size_t> peak{0};

// Null passes through uncounted, which leaves the failure check to the caller.
void* Counted(void* block) {
    if (!block) return nullptr;
    // fetch_add returns the total before the addition, so the block's size is added again: with
    // 100 bytes alive and a block of 24, now is 124.
    const std::size_t now = live.fetch_add(malloc_usable_size(block)) + malloc_usable_size(block);
    std::size_t highest = peak.load();
    // A failed exchange reloads highest, so the loop ends once this total is stored or another
    // thread has recorded one at least as high.
    while (now > highest && !peak.compare_exchange_weak(highest, now)) {
    }
    return block;
}

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would look like exhaustion, while operator new must give a
    // real pointer for size 0.
    void* block = Counted(std::malloc(size ? size : 1));
    if (!block) throw std::bad_alloc();
    return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // Rounds up to a whole multiple of the alignment for aligned_alloc: 100 bytes at 64 become
    // 128. Size 0 stays 0, so one full alignment is requested instead.
    const std::size_t rounded = (size + align - 1) / align * align;
    void* block = Counted(std::aligned_alloc(align, rounded ? rounded : align));
    if (!block) throw std::bad_alloc();
    return block;
}

void Release(void* block) noexcept {
    if (!block) return;
    // The size has to be read before free, after which the block may not be touched.
    live.fetch_sub(malloc_usable_size(block));
    std::free(block);
}

}  // namespace

std::size_t LiveBytes() {
    return live.load();
}
void ResetPeak() {
    // Starting from the live total rather than 0 lets a caller subtract LiveBytes() taken at the
    // reset to get the growth alone.
    peak.store(live.load());
}
std::size_t PeakBytes() {
    return peak.load();
}

}  // namespace savedamage

using savedamage::Allocate;
using savedamage::AllocateAligned;
using savedamage::Release;

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // An exception leaving a noexcept function would end the program, so bad_alloc becomes
        // null here.
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void operator delete(void* block) noexcept {
    Release(block);
}
void operator delete[](void* block) noexcept {
    Release(block);
}
// The size passed in is ignored: it can be smaller than the usable size that was added, and the
// count would drift upwards.
void operator delete(void* block, std::size_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
    Release(block);
}
// free accepts blocks from aligned_alloc as well as malloc, so the alignment is not needed.
void operator delete(void* block, std::align_val_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
    Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
    Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
    Release(block);
}
// Called when a constructor throws inside a nothrow new expression.
void operator delete(void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept {
    Release(block);
}
