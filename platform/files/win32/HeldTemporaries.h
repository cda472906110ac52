#pragma once

#include "platform/core/win32/WindowsApi.h"
#include "platform/files/FileDescriptor.h"

#include <string>
#include <string_view>

// The temporary files of TemporaryNames.h with Windows' calls: the writer holds the file open
// from its creation until it is whole, sharing it with nobody who would delete it, so a file
// of that name that can be deleted is abandoned. A save by rename then gives its temporary the
// tail `.new`, once the content is whole on the disk, and ReplaceFileW sets the replaced
// target aside under `.old` until the save is done: only those may ever take the target's name.

inline constexpr std::string_view kWholeTail = ".new";
inline constexpr std::string_view kSetAsideTail = ".old";

// A new file at `name`, open for writing and not deletable while it is open; its access is
// `security`'s, or the folder's when null. Not open on failure, with GetLastError() telling why.
FileDescriptor CreateHeldFile(const std::wstring& name, SECURITY_ATTRIBUTES* security = nullptr);

// A new temporary file for `target`, its name in `name`.
FileDescriptor CreateHeldTemporary(const std::string& target, std::wstring& name,
                                   SECURITY_ATTRIBUTES* security = nullptr);

// The name of the same save as `temporary` with another tail.
std::wstring WithTail(const std::wstring& temporary, std::string_view tail);

// What stands at `name`, not following a link: nothing, a regular file with this one name, or
// anything else (a folder, a link, a file with a second hard link, which a rename would leave
// with the old content, or one that cannot be opened).
enum class FileForm { Absent, Lone, Other };
FileForm FormOf(const std::wstring& name);

// At start, what saves of `target` by rename left: when the target is absent, the newest whole
// new content, or else the newest target set aside, takes its name; then the abandoned
// temporaries go, and once the target is there, the other saves' files too. No file is read.
void SettleAbandonedSaves(const std::wstring& target);
