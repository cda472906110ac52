#pragma once

// Test seam: while armed, CWinThread::CreateThread fails as if the system refused to start a
// thread. The product never arms it.
namespace ThreadStartFault {
void Arm();
void Disarm();
// Throws std::system_error while armed.
void Check();
} // namespace ThreadStartFault
