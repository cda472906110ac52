#pragma once

#include <string>
#include <string_view>

// The program's CP932 text for the system's wide-character calls, whatever the system's ANSI
// code page; bytes that are not CP932 become the code page's default character.
namespace Cp932 {

std::wstring ToWide(std::string_view cp932);

} // namespace Cp932
