#pragma once

#include <string>

// Paths inside the Windows backend are UTF-8, so that a folder named in characters the ANSI
// code page lacks comes through whole; the system is called with their wide form only. A path
// too long for the plain form takes the extended one ("\\?\C:\...", "\\?\UNC\...").
std::wstring WidePath(const std::string& path);
std::string Utf8Path(const std::wstring& path);
