#pragma once

// The system's private-profile calls, in standard types for the layer's unit that offers them
// under their own names.
namespace ProfileApi {
unsigned int GetInt(const char* section, const char* key, int defaultValue, const char* fileName);
bool WriteString(const char* section, const char* key, const char* value, const char* fileName);
// The calls above take the whole file into memory: true for a file of more than `bytes`.
bool LargerThan(const char* fileName, unsigned long long bytes);
} // namespace ProfileApi
