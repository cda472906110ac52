// Build tool: compiles the program's text table, written in UTF-8, into a header whose
// literals hold the CP932 bytes that the program uses at run time.
//
// Input lines:  NAME = "text"   (C escapes such as \r\n pass through unchanged)
// Blank lines and lines starting with '#' are skipped.

#include "platform/core/Cp932.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Bytes of the second half of a two-byte character may look like ASCII, and a hex escape
// would swallow the digits after it, so every byte of such a character is written in octal.
std::string EscapeCp932(const std::string& bytes) {
    std::string out;
    for (std::size_t pos = 0; pos < bytes.size(); ++pos) {
        auto byte = static_cast<unsigned char>(bytes[pos]);
        bool twoByte = Cp932::IsLeadByte(byte) && pos + 1 < bytes.size();
        if (byte < 0x80 && !twoByte) {
            out += static_cast<char>(byte);
            continue;
        }
        for (std::size_t i = 0; i < (twoByte ? 2u : 1u); ++i) {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o",
                          static_cast<unsigned char>(bytes[pos + i]));
            out += octal;
        }
        pos += twoByte ? 1 : 0;
    }
    return out;
}

bool CompileLine(const std::string& line, int number, std::ostream& out) {
    if (line.empty() || line[0] == '#')
        return true;
    std::size_t equals = line.find(" = \"");
    if (equals == std::string::npos || line.back() != '"') {
        std::cerr << "line " << number << ": expected NAME = \"text\"\n";
        return false;
    }
    std::string name = line.substr(0, equals);
    std::string text = line.substr(equals + 4, line.size() - equals - 5);
    std::optional<std::string> cp932 = Cp932::FromUtf8(text);
    if (!cp932) {
        std::cerr << "line " << number << ": text has no CP932 form\n";
        return false;
    }
    out << "// \"" << text << "\"\n"
        << "inline constexpr char " << name << "[] = \"" << EscapeCp932(*cp932) << "\";\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " TEXTS.txt OUTPUT.h\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    std::ofstream out(argv[2]);
    if (!in || !out) {
        std::cerr << "cannot open " << (in ? argv[2] : argv[1]) << "\n";
        return 1;
    }
    out << "#pragma once\n// Generated from " << argv[1] << "; the literals are CP932 bytes.\n\n";
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (!CompileLine(line, number, out))
            return 1;
    }
    return out ? 0 : 1;
}
