#include "platform/files/CStdioFile.h"

#include "platform/files/FileSystem.h"

#include <cerrno>
#include <new>

BOOL CStdioFile::Open(const char* path, CFileException* error) {
    Close();
    m_file = OpenForReading(path);
    if (m_file.IsOpen())
        return TRUE;
    if (error)
        error->m_nOsError = errno;
    return FALSE;
}

BOOL CStdioFile::ReadString(CString& line) {
    // Bytes of the line already searched for its LF, so a long line is scanned once.
    std::size_t scanned = 0;
    std::size_t end;
    while ((end = m_buffer.find('\n', m_pos + scanned)) == std::string::npos) {
        scanned = m_buffer.size() - m_pos;
        if (!ReadChunk()) {
            if (m_pos == m_buffer.size())
                return FALSE;
            end = m_buffer.size();
            break;
        }
    }
    line = CString(std::string_view(m_buffer).substr(m_pos, end - m_pos));
    m_pos = end < m_buffer.size() ? end + 1 : end;
    return TRUE;
}

void CStdioFile::Close() {
    m_file.Close();
    m_buffer.clear();
    m_pos = 0;
}

bool CStdioFile::ReadChunk() {
    constexpr std::size_t kChunk = 64 * 1024;
    m_buffer.erase(0, m_pos);
    m_pos = 0;
    std::size_t kept = m_buffer.size();
    try {
        m_buffer.resize(kept + kChunk);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    long got = m_file.ReadSome(m_buffer.data() + kept, kChunk);
    m_buffer.resize(kept + static_cast<std::size_t>(got > 0 ? got : 0));
    if (got < 0)
        throw CFileException(errno);
    return got > 0;
}
