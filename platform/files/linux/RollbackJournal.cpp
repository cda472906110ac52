#include "platform/files/linux/RollbackJournal.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/linux/DiskSteps.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The footer: magic, old length, new length, hash of the kept bytes, hash of the 32 bytes
// before it; numbers little-endian. The magic starts with a byte that no text line holds.
constexpr std::array<char, 8> kMagic = {'\x89', 'p', 'i', 'r', 'o', 'n', 'e', 'a'};
constexpr std::size_t kFooterSize = 40;
using Footer = std::array<char, kFooterSize>;

constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ull;

// FNV-1a: enough to tell kept bytes that reached the disk whole from a write cut short.
std::uint64_t Hash(std::string_view bytes, std::uint64_t hash = kHashStart) {
    for (char byte : bytes)
        hash = (hash ^ static_cast<unsigned char>(byte)) * 0x100000001b3ull;
    return hash;
}

void PutNumber(char* at, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<char>(value >> (8 * i));
}

std::uint64_t GetNumber(const char* at) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(at[i]);
    return value;
}

// Where the kept bytes lie: past both contents, so that neither write reaches them.
struct Layout {
    off_t oldSize;
    off_t newSize;
    off_t KeptAt() const { return std::max(oldSize, newSize); }
    off_t KeptSize() const { return std::min(oldSize, newSize); }
    off_t FooterAt() const { return KeptAt() + KeptSize(); }
};

Footer MakeFooter(const Layout& layout, std::uint64_t keptHash) {
    Footer footer{};
    std::memcpy(footer.data(), kMagic.data(), kMagic.size());
    PutNumber(&footer[8], static_cast<std::uint64_t>(layout.oldSize));
    PutNumber(&footer[16], static_cast<std::uint64_t>(layout.newSize));
    PutNumber(&footer[24], keptHash);
    PutNumber(&footer[32], Hash(std::string_view(footer.data(), 32)));
    return footer;
}

bool ReadAt(int fd, char* buffer, std::size_t size, off_t offset) {
    while (size > 0) {
        ssize_t got = ::pread(fd, buffer, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO;
            return false;
        }
        buffer += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// Reads [from, from + size) in pieces, handing each to `use` with its offset from `from`;
// the file may be far larger than memory should hold at once.
template <typename Use> bool ForEachPiece(int fd, off_t from, off_t size, Use use) {
    char piece[64 * 1024];
    for (off_t done = 0; done < size;) {
        std::size_t count = static_cast<std::size_t>(std::min<off_t>(size - done, sizeof piece));
        if (!ReadAt(fd, piece, count, from + done) || !use(std::string_view(piece, count), done))
            return false;
        done += static_cast<off_t>(count);
    }
    return true;
}

bool HashKept(int fd, off_t from, off_t size, std::uint64_t& hash) {
    hash = kHashStart;
    return ForEachPiece(fd, from, size, [&hash](std::string_view piece, off_t) {
        hash = Hash(piece, hash);
        return true;
    });
}

bool CopyKept(int fd, off_t from, off_t size, off_t to) {
    return ForEachPiece(fd, from, size, [fd, to](std::string_view piece, off_t done) {
        return DiskSteps::WriteAt(fd, piece, to + done);
    });
}

// Writes the kept bytes back over the start and cuts the file to its old length. A failure
// leaves the journal for the next start.
bool RollBack(int fd, const Layout& layout) {
    return CopyKept(fd, layout.KeptAt(), layout.KeptSize(), 0) && DiskSteps::Sync(fd) &&
           DiskSteps::Truncate(fd, layout.oldSize) && DiskSteps::Sync(fd);
}

// The layout that the footer at the file's end names, when there is one.
bool FindJournal(int fd, Layout& layout, std::uint64_t& keptHash) {
    struct stat status;
    Footer footer;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_size < static_cast<off_t>(kFooterSize) ||
        !ReadAt(fd, footer.data(), footer.size(), status.st_size - kFooterSize) ||
        std::memcmp(footer.data(), kMagic.data(), kMagic.size()) != 0 ||
        GetNumber(&footer[32]) != Hash(std::string_view(footer.data(), 32)))
        return false;
    std::uint64_t oldSize = GetNumber(&footer[8]);
    std::uint64_t newSize = GetNumber(&footer[16]);
    constexpr std::uint64_t kLargest = static_cast<std::uint64_t>(1) << 62;
    if (oldSize > kLargest || newSize > kLargest)
        return false;
    layout = {static_cast<off_t>(oldSize), static_cast<off_t>(newSize)};
    keptHash = GetNumber(&footer[24]);
    return layout.FooterAt() + static_cast<off_t>(kFooterSize) == status.st_size;
}

// A lock of the open file itself, not of the process: a start in this process or another
// never takes a journal that a save is still writing for one a crash left. False when another
// holds it, or when the file system has no locks, which does not hold a save back.
bool LockAgainstRollBack(int fd, bool wait) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

} // namespace

bool OverwriteWithJournal(int fd, off_t oldSize, std::string_view bytes) {
    Layout layout{oldSize, static_cast<off_t>(bytes.size())};
    std::uint64_t keptHash = 0;
    // The room for the new bytes and the journal first, so that a full disk stops the save
    // before it changes a byte; the holes of a sparse file between them stay holes.
    LockAgainstRollBack(fd, true);
    bool kept = HashKept(fd, 0, layout.KeptSize(), keptHash) &&
                DiskSteps::Reserve(fd, 0, layout.newSize) &&
                DiskSteps::Reserve(fd, layout.KeptAt(),
                                   layout.KeptSize() + static_cast<off_t>(kFooterSize));
    if (kept) {
        // The footer reaches the disk first, with the length it gives the file: whatever a
        // power cut leaves past the old end from then on, the next start finds it and cuts it,
        // and kept bytes cut short fail their hash.
        Footer footer = MakeFooter(layout, keptHash);
        kept = DiskSteps::WriteAt(fd, std::string_view(footer.data(), footer.size()),
                                  layout.FooterAt()) &&
               DiskSteps::Sync(fd) && CopyKept(fd, 0, layout.KeptSize(), layout.KeptAt()) &&
               DiskSteps::Sync(fd);
    }
    if (!kept) {
        // Nothing of the old content was touched: only what lies past it goes.
        int error = errno;
        DiskSteps::Truncate(fd, oldSize);
        errno = error;
        return false;
    }
    bool committed = DiskSteps::WriteAt(fd, bytes, 0) && DiskSteps::Sync(fd) &&
                     DiskSteps::Truncate(fd, layout.newSize);
    if (!committed) {
        int error = errno;
        RollBack(fd, layout);
        errno = error;
        return false;
    }
    // The new bytes reached the disk before the cut: should the cut itself not, the next start
    // finds the journal and rolls back, which leaves the old content whole.
    DiskSteps::Sync(fd);
    return true;
}

void RollBackInterruptedOverwrite(const std::string& target) {
    FileDescriptor file(::open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    Layout layout{};
    std::uint64_t keptHash = 0;
    if (!file.IsOpen())
        return;
    if (!LockAgainstRollBack(file.Get(), false) && (errno == EAGAIN || errno == EACCES))
        return; // a save is running
    if (!FindJournal(file.Get(), layout, keptHash))
        return;
    std::uint64_t found = 0;
    if (!HashKept(file.Get(), layout.KeptAt(), layout.KeptSize(), found))
        return;
    // Kept bytes that did not reach the file whole were kept before the start was touched.
    if (found == keptHash)
        RollBack(file.Get(), layout);
    else if (DiskSteps::Truncate(file.Get(), layout.oldSize))
        DiskSteps::Sync(file.Get());
}
