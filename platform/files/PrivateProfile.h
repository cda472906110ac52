#pragma once

#include "platform/core/WinDef.h"

#include <cstddef>

// INI files as the private-profile functions keep them: "[section]" lines, each followed by
// its "key=value" lines. Names match without regard to ASCII case, and spaces and tabs around
// names and values do not count. CR LF and LF line ends read alike; written lines end in CR LF.
// On both systems a file larger than MAX_PROFILE_BYTES is neither read nor written: it reads as
// missing and every write fails, leaving it as it is; and a text that is null or would not
// stay on its line is refused. Past that, Windows' own calls do the reading and writing, so
// there a value such as "0x10" reads as hexadecimal, a write rewrites the whole file with CR LF
// line ends, and a file that cannot be read is the system's to handle; what is said below of
// the rest is the Linux rule.
inline constexpr std::size_t MAX_PROFILE_BYTES = std::size_t{1} << 20;

// The value of a key read as an integer: an optional sign and the leading decimal digits
// (0 when there are none). `defaultValue` when the file, the section or the key is missing or
// the value is empty.
UINT GetPrivateProfileIntA(const char* section, const char* key, int defaultValue,
                           const char* fileName);

// Replaces the value of an existing key in place, or adds the key after the last line of its
// section, or adds the section with the key at the end of the file, creating the file as
// needed; every other byte of the file stays as it was. FALSE when the file cannot be read or
// replaced, or when a name or the value is null or would not stay on its line.
BOOL WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName);
