#pragma once

// The tests' own helper threads, their servers, marked so that MemoryFault leaves their
// allocations alone: a fault is meant for the code under test.
namespace test_support {

// Marks the calling thread for the rest of its life.
void MarkHelperThread();
bool OnHelperThread();

} // namespace test_support
