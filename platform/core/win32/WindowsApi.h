#pragma once

// The Windows API, for the win32 backend's system units only. Such a unit never includes the
// layer's WinDef.h (Windows declares the same names with types and macros of its own) and no
// header of the layer's interface includes this: the system units hand their calls to the
// layer in standard C++ types, so <windows.h> and its A/W macros never reach the program.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX // the C++ library defines it already
#define NOMINMAX
#endif
#include <windows.h>

#include <climits>
#include <cstdint>

// The widths the layer's WinDef.h gives the same names (LLP64: a DWORD is an unsigned long).
static_assert(sizeof(BOOL) == sizeof(int) && sizeof(UINT) == sizeof(unsigned int));
static_assert(sizeof(DWORD) == sizeof(std::uint32_t) && sizeof(LONG) == sizeof(std::int32_t));
static_assert(sizeof(WPARAM) == sizeof(std::uintptr_t) && sizeof(LPARAM) == sizeof(std::intptr_t));
static_assert(sizeof(DWORD_PTR) == sizeof(std::uintptr_t));

// A call that came with a later Windows than the oldest the program starts on (or with a later
// version of a library), looked up where the program runs: linked, it would keep the program
// from starting without it. Null where it is missing.
template <typename Call> Call LaterSystemCall(const wchar_t* module, const char* name) {
    const HMODULE loaded = LoadLibraryW(module);
    const FARPROC found = loaded ? GetProcAddress(loaded, name) : nullptr;
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(found));
}
