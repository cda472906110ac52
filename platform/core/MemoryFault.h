#pragma once

// Test seam: the platform layer's allocations of texts, queues and text transfers fail on
// demand, as if memory ran out, on any thread. Each such place calls Allocating() right before
// it allocates, inside the code that turns a failed allocation into the layer's outcome
// (CMemoryException, or the FALSE or NULL a call documents), so that a fault takes the same
// road as a real std::bad_alloc. The product never arms it.
namespace MemoryFault {

// Every allocation fails until Disarm.
void Arm();
// Only the n-th allocation from now on fails (1: the next one); those before and after it
// succeed. Counted on every thread: arm it while only the code under test allocates.
void FailNthAllocation(int n);
void Disarm();
// True while the allocation chosen by FailNthAllocation has not yet come.
bool NthAllocationPending();

// For the layer: throws std::bad_alloc when this allocation is to fail.
void Allocating();

} // namespace MemoryFault
