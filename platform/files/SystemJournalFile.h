#pragma once

#include "platform/files/JournalFile.h"

// A journal over a file descriptor open for reading and writing, with each system's calls; it
// does not own the descriptor. The journal's lock goes with the file's closing.
class SystemJournalFile : public JournalFile {
public:
    explicit SystemJournalFile(int fd) : m_fd(fd) {}

    bool Size(std::uint64_t& size) override;
    bool ReadAt(char* buffer, std::size_t size, std::uint64_t offset) override;
    bool WriteAt(std::string_view bytes, std::uint64_t offset) override;
    bool Sync() override;
    bool Truncate(std::uint64_t size) override;
    bool Reserve(std::uint64_t offset, std::uint64_t size) override;
    bool TryLock() override;

private:
    int m_fd;
};
