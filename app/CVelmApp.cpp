#include "app/CVelmApp.h"

// The one application object, constructed before main runs.
CVelmApp theApp;
