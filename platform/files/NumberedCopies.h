#pragma once

#include <functional>
#include <string>

// The numbered copy's rules, the same on both systems, over each backend's own calls
// (NumberedCopy.h).

// True when one of `<path>.1` to `<path>.999` holds the bytes of the file at `path`: a log
// kept at an earlier start is not kept again. A link to the file itself keeps nothing: it
// changes with the file.
bool AlreadyKept(const std::string& path);

enum class Naming { Named, Taken, Failed };

// Gives the written copy the first free `<path>.N` through `nameAs`, which takes over no
// existing name, be it a file, a folder or a link. False when every number is taken or naming
// fails.
bool NameFirstFree(const std::string& path,
                   const std::function<Naming(const std::string& name)>& nameAs);
