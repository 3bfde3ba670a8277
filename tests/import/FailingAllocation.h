#pragma once

namespace tqtest {

/// Makes the allocation after the next `count` ones throw std::bad_alloc (once);
/// a negative count lets every allocation succeed again. Applies to the whole
/// test program, which replaces the global operator new for it.
void failAllocationAfter(long count);

} // namespace tqtest
