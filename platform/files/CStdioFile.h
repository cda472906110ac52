#pragma once

#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WinDef.h"
#include "platform/files/FileDescriptor.h"

#include <cstdint>
#include <string>

// A text file read line by line, bytes unchanged, in bounded memory whatever the file's size.
// Only reading is offered; a whole file is written with ReplaceFileContent.
class CStdioFile {
public:
    // FALSE when the file cannot be opened; `error` then holds the system's error code
    // (ENOENT for an absent file).
    BOOL Open(const char* path, CFileException* error = nullptr);
    // Reading stops after the file's first `bytes` bytes, as if the file ended there.
    void SetReadLimit(std::uint64_t bytes) { m_nReadLimit = bytes; }
    // The next line without its LF: its first `maxLength` bytes, the rest of it skipped; a CR
    // stays in it. FALSE at the end of the file or of the read limit. A read fault throws
    // CFileException; running out of memory, CMemoryException.
    BOOL ReadString(CString& line, std::size_t maxLength);
    // Whether the read limit ended the reading with more of the file behind it.
    bool StoppedAtLimit() const { return m_bStoppedAtLimit; }
    void Close();

private:
    // Fills m_buffer with the next chunk of the file; false at the end of the file or of the
    // read limit.
    bool ReadChunk();
    // Whether the file holds a byte past the read limit.
    bool MoreBeyondLimit();

    FileDescriptor m_file;
    std::string m_buffer;
    std::size_t m_pos = 0;
    std::uint64_t m_nRead = 0;
    std::uint64_t m_nReadLimit = UINT64_MAX;
    bool m_bStoppedAtLimit = false;
};
