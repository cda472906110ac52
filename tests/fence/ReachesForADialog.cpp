// Compiled with a GUI-free module's include paths: the dialog's header must not be found.
#include "platform/gui/CDialog.h"
