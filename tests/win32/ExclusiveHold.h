#pragma once

#include <string>

// A file opened by a handle that shares it with no one, as a scanner or a sync client may hold
// the log, until the object goes. A unit of its own: windows.h clashes with the program's own
// names for Windows' types.
class ExclusiveHold {
public:
    explicit ExclusiveHold(const std::string& path);
    ~ExclusiveHold();
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

    bool Held() const;

private:
    void* m_handle;
};
