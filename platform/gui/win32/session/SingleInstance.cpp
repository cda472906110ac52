#include "platform/gui/SingleInstance.h"

#include "platform/gui/win32/session/SingleInstanceApi.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// The folder as a name for the system's objects, which take no backslash and no path's
// length: a hash of its upper-case path.
std::wstring FolderName(const std::string& folder) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (unsigned char byte : SingleInstanceApi::UpperCase(folder))
        hash = (hash ^ byte) * 0x100000001b3u;
    wchar_t name[17];
    std::swprintf(name, 17, L"%016llx", static_cast<unsigned long long>(hash));
    return name;
}

} // namespace

bool HoldFolder(const std::string& folder) {
    if (folder.empty())
        return true;
    const std::wstring name = FolderName(folder);
    const std::wstring message = L"Pironea.SecondStart." + name;
    if (SingleInstanceApi::CreateNamedMutex(L"Local\\Pironea.Folder." + name)) {
        SingleInstanceApi::ListenForBroadcast(message, &AnnounceSecondStart);
        return true;
    }
    SingleInstanceApi::Broadcast(message);
    return false;
}
