#pragma once

#include <cstddef>

// Test seam: a read or a write of the file layer fails with EIO once the given number of
// bytes has moved since arming, as a failing disk would. The product never arms it.
namespace FileFault {
void FailReadsAfter(std::size_t bytes);
void FailWritesAfter(std::size_t bytes);
void Disarm();

// For the layer's own reads and writes: shortens `count` to what may still move; false when
// nothing may, that is when the call is to fail.
bool AllowRead(std::size_t& count);
bool AllowWrite(std::size_t& count);
} // namespace FileFault
