// The replaced operator new and delete stand in a file of their own: inlined
// into their callers, GCC takes the free() of memory that new gave for a
// mismatched pair.
#include "bench/support/CountingAllocator.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

std::size_t gLive = 0, gPeak = 0;

}  // namespace

namespace bench {

std::size_t LiveBytes() { return gLive; }
std::size_t PeakBytes() { return gPeak; }
void ResetPeakBytes() { gPeak = gLive; }

}  // namespace bench

void* operator new(std::size_t n) {
    void* p = std::malloc(n == 0 ? 1 : n);
    if (!p) throw std::bad_alloc();
    gLive += malloc_usable_size(p);
    if (gLive > gPeak) gPeak = gLive;
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    gLive -= malloc_usable_size(p);
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
