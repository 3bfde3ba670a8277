// Replacement global allocation operators that keep a running total of the
// bytes held, so a benchmark can report what one call allocated at its peak.
#include "AllocationMeter.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace {

// Both counters are constant-initialised, so they are ready for allocations made by static
// constructors before main.
std::size_t g_Held = 0;
std::size_t g_Peak = 0;

void *allocate(std::size_t size)
{
    // operator new must return a non-null pointer even for zero bytes, which malloc does not
    // promise.
    void *block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    // The usable size, often more than was requested, can be read again from the block on release.
    // Additions and subtractions then match without a header storing the size.
    g_Held += malloc_usable_size(block);
    if (g_Held > g_Peak)
        g_Peak = g_Held;
    return block;
}

void release(void *block) noexcept
{
    if (block == nullptr)
        return;
    // The size must be read before free, after which the block may no longer be touched.
    g_Held -= malloc_usable_size(block);
    std::free(block);
}

} // namespace

namespace tqbench {

std::size_t allocatedBytes() { return g_Held; }
std::size_t allocationPeak() { return g_Peak; }
void resetAllocationPeak() { g_Peak = g_Held; }

} // namespace tqbench

void *operator new(std::size_t size) { return allocate(size); }
void *operator new[](std::size_t size) { return allocate(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return allocate(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}
void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept { return operator new(size, tag); }
void operator delete(void *block) noexcept { release(block); }
void operator delete[](void *block) noexcept { release(block); }
// The size passed in is ignored, as release asks the allocator for the figure that was added.
void operator delete(void *block, std::size_t) noexcept { release(block); }
void operator delete[](void *block, std::size_t) noexcept { release(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { release(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { release(block); }
