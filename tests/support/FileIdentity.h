#pragma once

#include <cstdint>
#include <string>

// The file's number on its volume, 0 when it cannot be read: a file replaced by a rename gets
// another.
std::uint64_t FileIdentity(const std::string& path);
