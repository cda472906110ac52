#include "platform/gui/SingleInstance.h"

#include <QSocketNotifier>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

// An abstract socket address (no file: it goes with the process) named after the folder's
// device and inode, so that every path to the folder finds the same copy.
struct FolderAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

FolderAddress AddressOf(const struct stat& folder) {
    FolderAddress result;
    result.address.sun_family = AF_UNIX;
    const std::string name =
        "pironea/" + std::to_string(folder.st_dev) + "/" + std::to_string(folder.st_ino);
    std::memcpy(result.address.sun_path + 1, name.data(), name.size());
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    return result;
}

const sockaddr* Raw(const FolderAddress& folder) {
    return reinterpret_cast<const sockaddr*>(&folder.address);
}

// Only a process of the same user may bring the window forward.
bool FromThisUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

void AnswerSecondStarts(int listener) {
    bool asked = false;
    for (int connection; (connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
        asked = asked || FromThisUser(connection);
        ::close(connection);
    }
    if (asked)
        AnnounceSecondStart();
}

// A copy that cannot listen runs all the same; a second start then only ends.
void Listen(const FolderAddress& folder) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    if (::bind(listener, Raw(folder), folder.length) != 0 || ::listen(listener, 8) != 0) {
        ::close(listener);
        return;
    }
    // Lives as long as the process, as the socket does.
    auto* notifier = new QSocketNotifier(listener, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated,
                     [listener] { AnswerSecondStarts(listener); });
}

// The first copy may have taken the folder a moment before it listens.
void AskFirstCopy(const FolderAddress& folder) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    do {
        const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connection < 0)
            return;
        const bool connected = ::connect(connection, Raw(folder), folder.length) == 0;
        ::close(connection);
        if (connected)
            return;
        std::this_thread::sleep_for(50ms);
    } while (std::chrono::steady_clock::now() < deadline);
}

} // namespace

bool HoldFolder(const std::string& folder) {
    // Open for as long as the process runs: the lock goes with it, also at a crash.
    const int held =
        folder.empty() ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (held < 0)
        return true;
    struct stat status;
    if (::fstat(held, &status) != 0) {
        ::close(held);
        return true;
    }
    const FolderAddress address = AddressOf(status);
    if (::flock(held, LOCK_EX | LOCK_NB) == 0) {
        Listen(address);
        return true;
    }
    const int error = errno;
    ::close(held);
    if (error != EWOULDBLOCK)
        return true;
    AskFirstCopy(address);
    return false;
}
