/*
 * Builds, changes and searches texts held as CP932 bytes in one std::string. Constructors and
 * assignments that copy bytes go through Assign, which turns a failed allocation into
 * CMemoryException. MakeUpper, Format and += build their result in a separate string and swap it
 * in last, so running out of memory leaves the old text intact. The searches advance by CharWidth,
 * so that from a character boundary they do not take a trail byte for a character of its own.
 */
#include "platform/core/CString.h"

#include "platform/core/Cp932.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

namespace {

// Without the cast a signed char such as 0x83 would be negative and spoil the two-byte code that
// MakeUpper puts together.
unsigned char ByteAt(const std::string& text, std::size_t pos) {
    return static_cast<unsigned char>(text[pos]);
}

// Width of the character at `pos`: two from a lead byte that has a byte after it.
std::size_t CharWidth(const std::string& text, std::size_t pos) {
    return Cp932::IsLeadByte(ByteAt(text, pos)) && pos + 1 < text.size() ? 2 : 1;
}

void UpperOneByte(char& byte) {
    if (byte >= 'a' && byte <= 'z')
        byte = static_cast<char>(byte - 'a' + 'A');
}

// Capital of a two-byte small letter, or the code itself.
unsigned UpperTwoByte(unsigned code) {
    if (code >= 0x8281 && code <= 0x829A) // full-width Latin
        return code - 0x21;
    if (code >= 0x83BF && code <= 0x83D6) // Greek
        return code - 0x20;
    // The small letters skip 0x7F, which is no trail byte, while the capitals run on: 0x847E gives
    // 0x844E and 0x8480 gives 0x844F, hence the larger step after the gap.
    if (code >= 0x8470 && code <= 0x847E) // Cyrillic, before the 0x7F gap
        return code - 0x30;
    if (code >= 0x8480 && code <= 0x8491) // Cyrillic, after it
        return code - 0x31;
    return code;
}

bool IsTrimmedSpace(char byte) {
    return (byte >= 0x09 && byte <= 0x0D) || byte == ' ';
}

} // namespace

CString::CString(const char* text) : CString(std::string_view(text ? text : "")) {}

// A negative length counts as zero, and zero bytes within the length are kept.
CString::CString(const char* bytes, int length)
    : CString(std::string_view(bytes, static_cast<std::size_t>(std::max(length, 0)))) {}

CString::CString(std::string_view bytes) {
    Assign(bytes);
}

CString::CString(const CString& other) {
    Assign(other.m_bytes);
}

CString& CString::operator=(const CString& other) {
    if (this != &other)
        Assign(other.m_bytes);
    return *this;
}

CString& CString::operator=(const char* text) {
    Assign(text ? text : "");
    return *this;
}

void CString::Assign(std::string_view bytes) {
    if (bytes.empty()) {
        m_bytes.clear();
        return;
    }
    try {
        m_bytes.assign(bytes);
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
}

bool CString::MakeUpper() {
    // A working copy, so that a text found ill-formed half-way is left as it was.
    std::string upper;
    try {
        upper = m_bytes;
    } catch (const std::bad_alloc&) {
        throw CMemoryException();
    }
    // Pairs are stepped over whole, because a trail byte may lie in 0x61-0x7A and would otherwise
    // be changed as if it were a to z.
    for (std::size_t pos = 0; pos < upper.size();) {
        if (!Cp932::IsLeadByte(ByteAt(upper, pos))) {
            UpperOneByte(upper[pos]);
            ++pos;
            continue;
        }
        if (pos + 1 >= upper.size() || !Cp932::IsTrailByte(ByteAt(upper, pos + 1)))
            return false;
        // The pair is handled as one number, lead byte high: 0x83 0xBF becomes 0x83BF, then
        // 0x839F, and is written back as 0x83 0x9F.
        unsigned code = UpperTwoByte(ByteAt(upper, pos) << 8 | ByteAt(upper, pos + 1));
        upper[pos] = static_cast<char>(code >> 8);
        upper[pos + 1] = static_cast<char>(code & 0xFF);
        pos += 2;
    }
    m_bytes.swap(upper);
    return true;
}

int CString::Find(std::string_view pattern, int start) const {
    if (start < 0 || start > GetLength())
        return -1;
    std::string_view text = m_bytes;
    for (std::size_t pos = static_cast<std::size_t>(start); pos < text.size();
         pos += CharWidth(m_bytes, pos)) {
        // Near the end substr yields fewer bytes than the pattern has, so the comparison fails
        // without reading past the text.
        if (text.substr(pos, pattern.size()) == pattern)
            return static_cast<int>(pos);
    }
    return -1;
}

int CString::ReverseFind(char ch) const {
    int found = -1;
    // Walks forward and remembers the last hit, because seen from the end a 0x5C could be a
    // backslash or the second byte of 0x95 0x5C.
    for (std::size_t pos = 0; pos < m_bytes.size(); pos += CharWidth(m_bytes, pos)) {
        if (m_bytes[pos] == ch)
            found = static_cast<int>(pos);
    }
    return found;
}

CString CString::Mid(int first, int count) const {
    // The clamp keeps substr from throwing on a start past the end, and substr itself shortens the
    // count: Mid(2, 10) on 5 bytes gives the last 3.
    std::size_t from = static_cast<std::size_t>(std::clamp(first, 0, GetLength()));
    std::size_t length = static_cast<std::size_t>(std::max(count, 0));
    return CString(std::string_view(m_bytes).substr(from, length));
}

CString& CString::TrimLeft() {
    std::size_t keep = 0;
    // The first byte outside the set ends the loop, so the full-width space 0x81 0x40 stays and no
    // pair is cut.
    while (keep < m_bytes.size() && IsTrimmedSpace(m_bytes[keep]))
        ++keep;
    m_bytes.erase(0, keep);
    return *this;
}

void CString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list sizing;
    // vsnprintf uses up the list it is given, so the measuring pass gets a copy and `args` stays
    // fresh for the writing pass.
    va_copy(sizing, args);
    int length = std::vsnprintf(nullptr, 0, format, sizing);
    va_end(sizing);
    std::string formatted;
    // A result of length zero, or a negative one for a formatting error, leaves the text empty.
    if (length > 0) {
        try {
            formatted.resize(static_cast<std::size_t>(length));
        } catch (const std::bad_alloc&) {
            va_end(args);
            throw CMemoryException();
        }
        // The extra byte is the closing zero, which lands on the string's own terminator.
        std::vsnprintf(formatted.data(), formatted.size() + 1, format, args);
    }
    va_end(args);
    // The old bytes live until here, so an argument may point into this very text.
    m_bytes.swap(formatted);
}

CString& CString::operator+=(const CString& tail) {
    if (!tail.IsEmpty()) {
        std::string joined;
        try {
            joined.reserve(m_bytes.size() + tail.m_bytes.size());
        } catch (const std::bad_alloc&) {
            throw CMemoryException();
        }
        // The reserved room covers both parts, so neither append allocates outside the try block.
        joined.append(m_bytes).append(tail.m_bytes);
        m_bytes.swap(joined);
    }
    return *this;
}

CString operator+(const CString& head, const CString& tail) {
    CString joined(head);
    joined += tail;
    return joined;
}
