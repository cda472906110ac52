/*
 * Reads a file in chunks of up to 64 KiB and cuts lines out of the buffer. ReadString takes bytes
 * from m_pos on and calls ReadChunk when they are used up, so a line may span several chunks.
 * m_nRead counts the bytes read and is kept within m_nReadLimit.
 */
#include "platform/files/CStdioFile.h"

#include "platform/files/FileSystem.h"

#include <algorithm>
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

BOOL CStdioFile::ReadString(CString& line, std::size_t maxLength) {
    std::string kept;
    bool started = false;
    try {
        for (;;) {
            if (m_pos == m_buffer.size() && !ReadChunk())
                break;
            // An empty line counts as read, but the end of the file right after an LF does not:
            // "a\n" gives one line.
            started = true;
            std::string_view rest = std::string_view(m_buffer).substr(m_pos);
            std::size_t lf = rest.find('\n');
            std::string_view part = rest.substr(0, lf);
            // With maxLength 5 and 3 bytes kept, at most 2 more are added; once 5 are kept, the
            // rest of the line adds nothing.
            kept.append(part.substr(0, maxLength - std::min(maxLength, kept.size())));
            if (lf != std::string_view::npos) {
                m_pos += lf + 1;
                break;
            }
            m_pos = m_buffer.size();
        }
        if (started)
            line = CString(kept);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    return started ? TRUE : FALSE;
}

void CStdioFile::Close() {
    m_file.Close();
    m_buffer.clear();
    m_pos = 0;
    // The read limit is not reset here, so it also holds for the next file opened.
    m_nRead = 0;
    m_bStoppedAtLimit = false;
}

bool CStdioFile::ReadChunk() {
    constexpr std::size_t kChunk = 64 * 1024;
    m_pos = 0;
    m_buffer.clear();
    if (m_nRead >= m_nReadLimit) {
        // The test reads a byte from the file, so a true answer is kept and not asked for again.
        m_bStoppedAtLimit = m_bStoppedAtLimit || MoreBeyondLimit();
        return false;
    }
    const std::size_t size =
        static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, m_nReadLimit - m_nRead));
    m_buffer.resize(size);
    long got = m_file.ReadSome(m_buffer.data(), size);
    m_buffer.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    if (got < 0)
        throw CFileException(errno);
    m_nRead += static_cast<std::uint64_t>(got);
    return got > 0;
}

bool CStdioFile::MoreBeyondLimit() {
    char byte;
    long got = m_file.ReadSome(&byte, 1);
    if (got < 0)
        throw CFileException(errno);
    return got > 0;
}
