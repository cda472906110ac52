#pragma once

#include <string>

// The system's side of one copy for each folder, in standard types for the layer's session
// units.
namespace SingleInstanceApi {

// The system's upper-case form of a path of the ANSI code page, as the file system compares
// names.
std::string UpperCase(const std::string& path);
// Creates the session's mutex of that name and keeps it for the process's life. False when it
// existed already; true also when it cannot be made at all.
bool CreateNamedMutex(const std::wstring& name);
// Posts the registered message of that name to every top-level window, and lets the process
// that receives it come to the foreground.
void Broadcast(const std::wstring& messageName);
// A hidden top-level window on the calling thread, for the process's life, that calls
// `received` at each broadcast of the registered message of that name.
void ListenForBroadcast(const std::wstring& messageName, void (*received)());

} // namespace SingleInstanceApi
