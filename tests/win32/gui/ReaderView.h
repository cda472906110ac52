#pragma once

#include <string>

// A control as a screen reader meets it: its object from the system (AccessibleObjectFromWindow,
// as readers ask), in standard types for the tests. Windows are the system's handles.
namespace ReaderView {

struct Control {
    bool found = false;
    std::wstring name;
    long role = 0;
    std::wstring value;
    std::wstring shortcut;
    // The window the object says it stands for, as readers find it back.
    void* window = nullptr;
};

Control Read(void* dialog, int id);
inline constexpr long kRoleText = 42; // ROLE_SYSTEM_TEXT

} // namespace ReaderView
