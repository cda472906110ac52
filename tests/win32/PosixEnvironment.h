#pragma once

#include <cstdlib>

// The suites set the environment with the POSIX calls, which Windows' C library names
// otherwise; an empty value removes a variable there.
inline int setenv(const char* name, const char* value, int /*overwrite*/) {
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}
