#pragma once

#include "platform/gui/IconResource.h"

#include <QIcon>

// All images of an icon resource; an empty icon for none.
QIcon ToQIcon(HICON icon);
