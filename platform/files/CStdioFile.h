#pragma once

#include "platform/core/CString.h"
#include "platform/core/Exceptions.h"
#include "platform/core/WinDef.h"
#include "platform/files/FileDescriptor.h"

#include <string>

// A text file read line by line, bytes unchanged. Only reading is offered; a whole file is
// written with ReplaceFileContent.
class CStdioFile {
public:
    // FALSE when the file cannot be opened; `error` then holds the system's error code
    // (ENOENT for an absent file).
    BOOL Open(const char* path, CFileException* error = nullptr);
    // The next line without its LF, of any length; a CR stays in it. FALSE at the end of the
    // file. A read fault throws CFileException; running out of memory, CMemoryException.
    BOOL ReadString(CString& line);
    void Close();

private:
    // Appends one chunk of the file to m_buffer; false at the end of the file.
    bool ReadChunk();

    FileDescriptor m_file;
    std::string m_buffer;
    std::size_t m_pos = 0;
};
