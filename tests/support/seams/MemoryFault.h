#pragma once

// Allocations fail on demand, as if memory ran out, on any thread but the tests' own helpers
// (test_support::MarkHelperThread): the test executable's own operator new throws
// std::bad_alloc, so a fault takes the road a real one takes, through whatever the product
// makes of it (CMemoryException, or the FALSE or NULL a call documents). The program's
// allocations fail; the toolkit's own are not ours to fail: on Linux an allocation that Qt's
// libraries make themselves is neither failed nor counted (Qt is not written to survive it).
// Windows has no toolkit of ours, so there every allocation counts. Short texts live inside
// the string and allocate nothing; queues allocate only as they grow.
namespace MemoryFault {

// Every allocation fails until Disarm.
void Arm();
// As Arm, on every thread but the caller's: a worker that the caller asks for something fails
// while the caller itself runs on.
void ArmElsewhere();
// Only the n-th allocation from now on fails (1: the next one); those before and after it
// succeed. Counted on every thread: arm it while only the code under test allocates.
void FailNthAllocation(int n);
// As FailNthAllocation, counting only other threads' allocations: those of a worker that the
// caller asks for something, while the caller itself runs on.
void FailNthAllocationElsewhere(int n);
void Disarm();
// True while the allocation chosen by FailNthAllocation has not yet come.
bool NthAllocationPending();

} // namespace MemoryFault
