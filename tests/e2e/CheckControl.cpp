#include "tests/e2e/CheckControl.h"

#include <fstream>

namespace e2e {

namespace {

// One line without its line end, CR LF or LF.
bool ReadLine(std::istream& in, std::string& line) {
    if (!std::getline(in, line))
        return false;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

} // namespace

CheckControl ReadCheckControl(const std::string& path) {
    CheckControl control;
    std::ifstream in(path, std::ios::binary);
    std::string mode;
    if (ReadLine(in, control.address) && ReadLine(in, mode) && !mode.empty())
        control.mode = mode;
    return control;
}

} // namespace e2e
