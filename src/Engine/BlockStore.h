#pragma once
// Small blocks kept per thread once freed and handed out again: the routines' coroutine frames and
// records, of which the fight makes and drops one every frame. Blocks of up to 1 KiB are kept; a
// bigger one goes to and from the heap. A block may be given back on another thread than the one
// that took it. Under the address sanitizer every block goes back to the heap at once, where a use
// after free is still seen.
#include <cstddef>

namespace engine {

void* TakeBlock(std::size_t size);
void GiveBlock(void* block, std::size_t size) noexcept;

}  // namespace engine
