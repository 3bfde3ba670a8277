// Replacement global allocation operators for the test program: operator new
// throws std::bad_alloc at a chosen allocation, to drive the failure paths of
// containers that allocate through it.
#include "FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

long g_AllocationsBeforeFailure = -1;

void *allocate(std::size_t size)
{
    if (g_AllocationsBeforeFailure == 0) {
        g_AllocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (g_AllocationsBeforeFailure > 0)
        --g_AllocationsBeforeFailure;
    void *block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

} // namespace

namespace tqtest {

void failAllocationAfter(long count) { g_AllocationsBeforeFailure = count; }

} // namespace tqtest

// Every form is replaced, so that allocation and release always pair
// std::malloc with std::free, also under the sanitizers' own operators.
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
void operator delete(void *block) noexcept { std::free(block); }
void operator delete[](void *block) noexcept { std::free(block); }
void operator delete(void *block, std::size_t) noexcept { std::free(block); }
void operator delete[](void *block, std::size_t) noexcept { std::free(block); }
void operator delete(void *block, const std::nothrow_t &) noexcept { std::free(block); }
void operator delete[](void *block, const std::nothrow_t &) noexcept { std::free(block); }
