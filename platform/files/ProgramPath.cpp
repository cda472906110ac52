#include "platform/files/ExecutablePath.h"

// Apart from the rest of ExecutablePath.cpp: the tests link a unit of their own in its place
// that can name another path.
CString GetExecutablePath() {
    return CString(SystemExecutablePath());
}
