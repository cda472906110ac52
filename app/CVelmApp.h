#pragma once

#include "records/CAppFiles.h"

// The application: prepares its files, then runs the hidden host window with the log path,
// inside which the main window runs; when that ends, so does the program.
class CVelmApp : public CAppFiles {
public:
    BOOL InitInstance() override;
    // Failure when another copy holds the folder but could not be asked to show its window.
    int ExitInstance() override;

private:
    BOOL m_bNotStarted = FALSE;
};

extern CVelmApp theApp;
