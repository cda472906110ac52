/*
 * Decides whether a file needs a new numbered copy and which number that copy gets.
 * KeepNumberedCopy lets AlreadyKept look for a match first and calls WriteNumberedCopy only when
 * there is none. NameFirstFree learns that a name is taken from the naming attempt itself, not
 * from an earlier check.
 */
#include "platform/files/NumberedCopies.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NumberedCopy.h"
#include "platform/files/MemoryFailure.h"

#include <cstring>

namespace {

constexpr int kLastCopyNumber = 999;

std::string CopyName(const std::string& path, int number) {
    return path + "." + std::to_string(number);
}

// Fills `buffer` but at the end of the file; the bytes read, or -1 on a fault.
long ReadFull(FileDescriptor& file, char* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const long got = file.ReadSome(buffer + done, size - done);
        if (got <= 0)
            return got < 0 ? -1 : static_cast<long>(done);
        done += static_cast<std::size_t>(got);
    }
    return static_cast<long>(done);
}

bool SameBytes(FileDescriptor& a, FileDescriptor& b) {
    char pieceA[32 * 1024], pieceB[32 * 1024];
    for (;;) {
        const long gotA = ReadFull(a, pieceA, sizeof pieceA);
        const long gotB = ReadFull(b, pieceB, sizeof pieceB);
        // ReadFull stops short only at the end, so unequal counts mean unequal lengths. A fault is
        // ruled out before the count becomes memcmp's size.
        if (gotA < 0 || gotA != gotB || std::memcmp(pieceA, pieceB, static_cast<std::size_t>(gotA)))
            return false;
        if (gotA == 0)
            return true;
    }
}

} // namespace

bool AlreadyKept(const std::string& path) {
    for (int number = 1; number <= kLastCopyNumber; ++number) {
        FileDescriptor copy = OpenKeptCopy(CopyName(path, number));
        // A gap does not end the search: without .1, .2 may still match.
        if (!copy.IsOpen())
            continue;
        // Opened afresh for each copy, as SameBytes moves the read position.
        FileDescriptor file = OpenForReading(path.c_str());
        if (file.IsOpen() && !IsSameFile(file, copy) && SameBytes(file, copy))
            return true;
    }
    return false;
}

bool NameFirstFree(const std::string& path,
                   const std::function<Naming(const std::string& name)>& nameAs) {
    for (int number = 1; number <= kLastCopyNumber; ++number) {
        const Naming naming = nameAs(CopyName(path, number));
        // Only Taken tries the next number; Failed ends the search at once.
        if (naming != Naming::Taken)
            return naming == Naming::Named;
    }
    return false;
}

bool KeepNumberedCopy(const char* path) {
    // A null or empty path is refused before it becomes a std::string.
    return FailingWithoutMemory(
        false, [path] { return path && *path && (AlreadyKept(path) || WriteNumberedCopy(path)); });
}
