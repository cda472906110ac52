#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// An open regular file as an overwrite in place uses it, each system with its own calls. Each
// call that changes the disk is a step that the tests may stop or fail.
class JournalFile {
public:
    virtual ~JournalFile() = default;

    virtual bool Size(std::uint64_t& size) = 0;
    virtual bool ReadAt(char* buffer, std::size_t size, std::uint64_t offset) = 0;
    virtual bool WriteAt(std::string_view bytes, std::uint64_t offset) = 0;
    // The file's data and size on the disk.
    virtual bool Sync() = 0;
    virtual bool Truncate(std::uint64_t size) = 0;
    // Room for [offset, offset + size) without changing the size. A file system that cannot
    // reserve room counts as done: the writes find the room or fail on their own.
    virtual bool Reserve(std::uint64_t offset, std::uint64_t size) = 0;
    // Keeps every other save and start-up of this file, in any process, from its journal
    // until the file is closed. False at once while another holds it, or when the file
    // system has no locks.
    virtual bool TryLock() = 0;
};
