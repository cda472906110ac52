#pragma once

// The framework's exception family. Thrown by value and caught as `const CException&`;
// there is nothing to delete afterwards.
class CException {
public:
    virtual ~CException() = default;
};

// Memory ran out while a text or an object was being made.
class CMemoryException : public CException {};

// A file could not be opened, read, written or closed.
class CFileException : public CException {
public:
    explicit CFileException(int osError = 0) : m_nOsError(osError) {}
    int m_nOsError;
};
