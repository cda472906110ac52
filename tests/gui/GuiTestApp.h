#pragma once

// The test process's application object, made on first use on the platform CTest names
// (offscreen). Tests that need no display never make it.
void EnsureGuiApp();
