#pragma once

#include "records/CAppFiles.h"

// The application: prepares its files, then runs the hidden host window with the log path,
// inside which the main window runs; when that ends, so does the program.
class CVelmApp : public CAppFiles {
public:
    BOOL InitInstance() override;
};

extern CVelmApp theApp;
