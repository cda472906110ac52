#include "platform/gui/SingleInstance.h"

#include "platform/files/win32/WidePath.h"
#include "platform/gui/win32/session/SingleInstanceApi.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a first copy still starting or busy for a moment, short enough that a start
// that cannot be handed over says so soon.
constexpr auto kHandoverTime = std::chrono::seconds(5);
constexpr auto kRetryPause = std::chrono::milliseconds(50);

std::wstring ListenerName(const std::wstring& folderId) {
    return L"Pironea.SecondStart." + folderId;
}

// The holder makes its window a moment after it takes the lock file.
FolderHold AskHolder(const std::wstring& listenerName) {
    const Clock::time_point deadline = Clock::now() + kHandoverTime;
    std::uintptr_t listener;
    while (!(listener = SingleInstanceApi::FindListener(listenerName))) {
        if (Clock::now() >= deadline)
            return FolderHold::Elsewhere;
        std::this_thread::sleep_for(kRetryPause);
    }
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
    return SingleInstanceApi::SendSecondStart(listener, static_cast<unsigned>(left.count()))
               ? FolderHold::HandedOver
               : FolderHold::Silent;
}

} // namespace

FolderHold HoldFolder(const std::string& folder) {
    const std::wstring path = WidePath(folder);
    const std::wstring id = path.empty() ? std::wstring() : SingleInstanceApi::FolderId(path);
    if (id.empty())
        return FolderHold::Held;
    switch (SingleInstanceApi::OpenLockFile(path + WidePath(FOLDER_LOCK_FILE))) {
    case SingleInstanceApi::LockOpen::Taken:
        SingleInstanceApi::ListenForSecondStarts(ListenerName(id), &AnnounceSecondStart);
        return FolderHold::Held;
    case SingleInstanceApi::LockOpen::InUse:
        return AskHolder(ListenerName(id));
    case SingleInstanceApi::LockOpen::Unavailable:
        break;
    }
    return FolderHold::Held;
}
