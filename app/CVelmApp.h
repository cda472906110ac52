#pragma once

#include "records/CAppFiles.h"

// The application: its files now; its start-up with the windows comes with the desktop shell.
class CVelmApp : public CAppFiles {};

extern CVelmApp theApp;
