/*
 * Opens only an existing file; a failed open leaves INVALID_HANDLE_VALUE, which Held() reports and
 * the destructor must not close.
 */
#include "tests/win32/ExclusiveHold.h"

#include <windows.h>

ExclusiveHold::ExclusiveHold(const std::string& path)
    : m_handle(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0,
                           nullptr)) {}

ExclusiveHold::~ExclusiveHold() {
    if (Held())
        CloseHandle(m_handle);
}

bool ExclusiveHold::Held() const {
    return m_handle != INVALID_HANDLE_VALUE;
}
