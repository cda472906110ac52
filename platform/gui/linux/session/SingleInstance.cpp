#include "platform/gui/SingleInstance.h"

#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for a first copy still starting or busy for a moment, short enough that a start
// that cannot be handed over says so soon.
constexpr auto kHandoverTime = std::chrono::seconds(5);
constexpr auto kRetryPause = std::chrono::milliseconds(50);
constexpr std::size_t kNameLength = 32;
constexpr int kBacklog = 8;
constexpr char kAnswer = '!';

// An abstract socket (no file: it goes with the process) under a random name, which no one
// can bind before the holder, who names it in the lock file only once it is bound.
struct SocketAddress {
    sockaddr_un address{};
    socklen_t length = 0;
};

SocketAddress AddressOf(const std::string& name) {
    SocketAddress result;
    result.address.sun_family = AF_UNIX;
    const std::string path = "pironea/" + name;
    std::memcpy(result.address.sun_path + 1, path.data(), path.size());
    result.length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    return result;
}

const sockaddr* Raw(const SocketAddress& socket) {
    return reinterpret_cast<const sockaddr*>(&socket.address);
}

std::string RandomName() {
    unsigned char random[kNameLength / 2];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        return {};
    constexpr char kDigits[] = "0123456789abcdef";
    std::string name;
    for (const unsigned char byte : random) {
        name += kDigits[byte >> 4];
        name += kDigits[byte & 0xf];
    }
    return name;
}

bool WriteName(int lockFile, const std::string& name) {
    return ::pwrite(lockFile, name.data(), name.size(), 0) == static_cast<ssize_t>(name.size()) &&
           ::ftruncate(lockFile, static_cast<off_t>(name.size())) == 0;
}

// Empty while the holder has not named its socket yet (or the file holds anything else).
std::string ReadName(int lockFile) {
    char text[kNameLength + 1];
    const ssize_t size = ::pread(lockFile, text, sizeof text, 0);
    const std::string name(text, static_cast<std::size_t>(std::max<ssize_t>(size, 0)));
    const bool valid =
        name.size() == kNameLength && std::all_of(name.begin(), name.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
        });
    return valid ? name : std::string();
}

// The process at the other end runs as this process's user: for a listener, the one that
// listened; for a connection, the one that connected.
bool SameUser(int connection) {
    ucred peer{};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 &&
           peer.uid == ::geteuid();
}

// At most a backlog at a time, so that a flood of connections cannot hold the window's thread.
void AnswerSecondStarts(int listener) {
    bool asked = false;
    for (int i = 0; i < kBacklog; ++i) {
        const int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0)
            break;
        // Only a process of the same user may bring the window forward.
        if (SameUser(connection)) {
            asked = true;
            ::send(connection, &kAnswer, 1, MSG_NOSIGNAL);
        }
        ::close(connection);
    }
    if (asked)
        AnnounceSecondStart();
}

// A holder that cannot listen runs all the same; a second start then finds it silent.
void Listen(int lockFile) {
    const std::string name = RandomName();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return;
    const SocketAddress address = AddressOf(name);
    if (name.empty() || ::bind(listener, Raw(address), address.length) != 0 ||
        ::listen(listener, kBacklog) != 0 || !WriteName(lockFile, name)) {
        ::close(listener);
        return;
    }
    // Lives as long as the process, as the socket does.
    auto* notifier = new QSocketNotifier(listener, QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated,
                     [listener] { AnswerSecondStarts(listener); });
}

// -1 while the holder has not named its socket, does not listen under that name yet, or its
// backlog is full: each is tried again until the handover's time runs out.
int ConnectToHolder(int lockFile) {
    const std::string name = ReadName(lockFile);
    if (name.empty())
        return -1;
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const SocketAddress address = AddressOf(name);
    if (connection >= 0 && ::connect(connection, Raw(address), address.length) != 0) {
        ::close(connection);
        return -1;
    }
    return connection;
}

bool AnswerArrives(int connection, Clock::time_point deadline) {
    pollfd readable{connection, POLLIN, 0};
    for (;;) {
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0)
            return false;
        const int ready = ::poll(&readable, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR)
            continue;
        char answer = 0;
        return ready > 0 && ::recv(connection, &answer, 1, 0) == 1 && answer == kAnswer;
    }
}

FolderHold AskHolder(int lockFile) {
    const Clock::time_point deadline = Clock::now() + kHandoverTime;
    int connection;
    while ((connection = ConnectToHolder(lockFile)) < 0) {
        if (Clock::now() >= deadline)
            return FolderHold::Silent;
        std::this_thread::sleep_for(kRetryPause);
    }
    const FolderHold outcome = !SameUser(connection)                 ? FolderHold::Elsewhere
                               : AnswerArrives(connection, deadline) ? FolderHold::HandedOver
                                                                     : FolderHold::Silent;
    ::close(connection);
    return outcome;
}

// Read and write for each class of users that may write the folder, where the program's files
// are replaced: a read lock would keep the holder's write lock out as well.
mode_t LockFileMode(const struct stat& folder) {
    const mode_t writers = folder.st_mode & 0222;
    return writers | writers << 1;
}

// Opening for writing is what keeps out those who may not write the program's files.
int OpenLockFile(const std::string& folder) {
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat status;
    if (directory < 0 || ::fstat(directory, &status) != 0) {
        if (directory >= 0)
            ::close(directory);
        return -1;
    }
    const int file =
        ::openat(directory, FOLDER_LOCK_FILE,
                 O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, LockFileMode(status));
    ::close(directory);
    if (file >= 0 && (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(file);
        return -1;
    }
    return file;
}

// A lock of the open file description, not of the process, so that it is released only with
// the process; a second hold within the process is turned away too.
bool LockWholeFile(int file) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return ::fcntl(file, F_OFD_SETLK, &lock) == 0;
}

} // namespace

FolderHold HoldFolder(const std::string& folder) {
    // Open for as long as the process runs: the lock goes with it, also at a crash.
    const int lockFile = folder.empty() ? -1 : OpenLockFile(folder);
    if (lockFile < 0)
        return FolderHold::Held;
    if (LockWholeFile(lockFile)) {
        Listen(lockFile);
        return FolderHold::Held;
    }
    const bool taken = errno == EAGAIN || errno == EACCES;
    const FolderHold outcome = taken ? AskHolder(lockFile) : FolderHold::Held;
    ::close(lockFile);
    return outcome;
}
