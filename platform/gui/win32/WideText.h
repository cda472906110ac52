#pragma once

#include <string>
#include <string_view>

// CP932 bytes and the wide text of the system's W calls, converted with code page 932 whatever
// the system's ANSI code page is.
namespace WideText {

// Bytes that are not CP932 become the system's default character.
std::wstring FromCp932(std::string_view cp932);
// A character without a CP932 form becomes '?'.
std::string ToCp932(std::wstring_view wide);

} // namespace WideText
