// Compiled with a GUI-free module's include paths: the texts and the layer's core are there.
#include "platform/core/CString.h"
#include "res/Texts.h"
