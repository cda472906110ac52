#include "platform/gui/SingleInstance.h"

#include <string>

// A start's hold of the folder named by the argument (without its last backslash, which the
// command line would take for an escape), as a second start makes it: what it found, as the
// exit status.
int main(int argc, char** argv) {
    return argc == 2 ? static_cast<int>(HoldFolder(std::string(argv[1]) + "\\")) : 99;
}
