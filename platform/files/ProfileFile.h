#pragma once

// What each system does with an INI file once PrivateProfile.cpp's guard has let a call
// through: the texts are not null and stay on their lines.
namespace ProfileFile {
unsigned int GetInt(const char* section, const char* key, int defaultValue, const char* fileName);
bool WriteString(const char* section, const char* key, const char* value, const char* fileName);
// True for a file of more than `bytes`; false for a smaller one or none.
bool LargerThan(const char* fileName, unsigned long long bytes);
} // namespace ProfileFile
