#pragma once

// While armed, CWinThread::CreateThread fails as if the system refused to start a thread.
namespace ThreadStartFault {
void Arm();
void Disarm();
} // namespace ThreadStartFault
