#pragma once

#include <functional>

// What a dialog window reports to the object that runs it: commands (a button, Enter through
// the default button, Esc as IDCANCEL) and close requests (the close box, Alt+F4).
struct DialogEvents {
    std::function<void(int id)> command;
    std::function<void()> close;
};
