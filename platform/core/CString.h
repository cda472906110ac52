#pragma once

#include <string>
#include <string_view>

// A text of CP932 bytes with byte lengths. Searching and upper-casing go character by
// character and never split a two-byte character; nothing depends on the C locale.
// Any allocation may throw CMemoryException.
class CString {
public:
    CString() = default;
    CString(const char* text);              // up to the first zero byte; null is empty
    CString(const char* bytes, int length); // exactly `length` bytes
    CString(std::string_view bytes);
    CString(const CString& other);
    CString(CString&& other) noexcept = default;
    CString& operator=(const CString& other);
    CString& operator=(CString&& other) noexcept = default;
    CString& operator=(const char* text);

    int GetLength() const { return static_cast<int>(m_bytes.size()); }
    bool IsEmpty() const { return m_bytes.empty(); }
    void Empty() { m_bytes.clear(); }
    const char* GetString() const { return m_bytes.c_str(); }
    std::string_view View() const { return m_bytes; }
    char GetAt(int index) const { return m_bytes.at(static_cast<std::size_t>(index)); }

    // Small letters become capitals: a-z, full-width Latin, Greek and Cyrillic. Returns false,
    // leaving the text as it was, when a lead byte is not followed by a trail byte; throws
    // CMemoryException, leaving it as it was, when memory runs out.
    bool MakeUpper();

    // Byte position of the first match at a character boundary at or after `start`; -1 when
    // there is none or `start` lies outside 0..length.
    int Find(std::string_view pattern, int start = 0) const;
    // Byte position of the last one-byte character `ch`, or -1.
    int ReverseFind(char ch) const;

    // Ranges are clamped to the text, as the framework does.
    CString Mid(int first, int count) const;
    CString Mid(int first) const { return Mid(first, GetLength()); }
    CString Left(int count) const { return Mid(0, count); }

    // Removes leading HT, LF, VT, FF, CR and space; no other byte counts as space.
    CString& TrimLeft();

    // printf rules on bytes: "%s" copies its argument up to its zero byte, unchanged.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    CString& operator+=(const CString& tail);
    friend CString operator+(const CString& head, const CString& tail);
    friend bool operator==(const CString& a, const CString& b) { return a.m_bytes == b.m_bytes; }

private:
    void Assign(std::string_view bytes);

    std::string m_bytes;
};
