#pragma once

#include "platform/core/CString.h"

// The application's name: its executable's file name without the extension.
CString AfxGetAppName();
