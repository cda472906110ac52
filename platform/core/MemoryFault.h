#pragma once

// Test seam: while armed, every allocation of a non-empty CString fails as if memory ran
// out, on any thread. The product never arms it.
namespace MemoryFault {
void Arm();
void Disarm();
// Throws CMemoryException while armed.
void Check();
} // namespace MemoryFault
