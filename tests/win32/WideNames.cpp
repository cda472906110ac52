/*
 * Reduces the wide-character file calls to a yes or no, with the error code dropped, and widens
 * text char by char, which holds for ASCII only.
 */
#include "WideNames.h"

#include <windows.h>

bool WideNames::MakeFolder(const std::wstring& path) {
    return CreateDirectoryW(path.c_str(), nullptr) != FALSE;
}

bool WideNames::Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WideNames::Remove(const std::wstring& path) {
    return DeleteFileW(path.c_str()) || RemoveDirectoryW(path.c_str());
}

std::wstring WideNames::FromAscii(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}
