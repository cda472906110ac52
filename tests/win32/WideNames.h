#pragma once

#include <string>

// The system's own view of names, for the suites that must not see <windows.h> beside the
// layer's headers.
namespace WideNames {

bool MakeFolder(const std::wstring& path);
bool Exists(const std::wstring& path);
// Deletes the file or the empty folder.
bool Remove(const std::wstring& path);
std::wstring FromAscii(const std::string& text);

} // namespace WideNames
