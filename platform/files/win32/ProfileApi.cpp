#include "platform/files/win32/ProfileApi.h"

#include "platform/core/win32/WindowsApi.h"

unsigned int ProfileApi::GetInt(const char* section, const char* key, int defaultValue,
                                const char* fileName) {
    return ::GetPrivateProfileIntA(section, key, defaultValue, fileName);
}

bool ProfileApi::WriteString(const char* section, const char* key, const char* value,
                             const char* fileName) {
    return ::WritePrivateProfileStringA(section, key, value, fileName) != FALSE;
}
