/*
 * Reads a whole file into memory in 16 KiB chunks and returns 0 or an errno value, with `bytes`
 * left empty on every failure.
 */
#include "platform/files/FileSystem.h"

#include <cerrno>
#include <new>

int ReadFileBytes(const char* path, std::string& bytes, std::size_t maxBytes) {
    bytes.clear();
    FileDescriptor file = OpenForReading(path);
    if (!file.IsOpen())
        return errno;
    char chunk[16 * 1024];
    for (;;) {
        long got = file.ReadSome(chunk, sizeof chunk);
        if (got == 0)
            return 0;
        if (got < 0) {
            int error = errno;
            bytes.clear();
            return error;
        }
        // `bytes` never holds more than maxBytes, so the subtraction cannot wrap; a file of
        // exactly maxBytes still passes.
        if (static_cast<std::size_t>(got) > maxBytes - bytes.size()) {
            bytes.clear();
            return EFBIG;
        }
        try {
            bytes.append(chunk, static_cast<std::size_t>(got));
        } catch (const std::bad_alloc&) {
            bytes.clear();
            return ENOMEM;
        }
    }
}
