#pragma once

#include "platform/files/ExecutablePath.h"

// GetExecutablePath returns `path` until cleared with null.
void OverrideExecutablePath(const char* path);
