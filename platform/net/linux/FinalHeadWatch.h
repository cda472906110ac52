#pragma once

#include <string_view>

// Follows the header lines of every response to one request (interim answers and followed
// redirects included) and tells when the final response's head is complete.
class FinalHeadWatch {
public:
    void AddLine(std::string_view line);
    bool Complete() const { return m_complete; }

private:
    int m_status = 0;
    bool m_hasLocation = false;
    bool m_complete = false;
};
