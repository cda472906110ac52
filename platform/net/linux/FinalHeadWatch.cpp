/*
 * Reads header lines one at a time, keeping the latest status and whether a location came with it,
 * and judges the response at the blank line that ends its head. Once set, completion stays set.
 */
#include "platform/net/linux/FinalHeadWatch.h"

#include <cctype>

namespace {

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// The code of a status line such as "HTTP/1.1 404 Not Found"; 0 when it has none.
int StatusCode(std::string_view line) {
    const std::size_t space = line.find(' ');
    int code = 0;
    // Without a space the sum wraps to 0, and the npos test keeps the loop from running.
    for (std::size_t i = space + 1; space != std::string_view::npos && i < line.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(line[i])))
            break;
        code = code * 10 + (line[i] - '0');
    }
    return code;
}

bool HasValue(std::string_view headerLine) {
    const std::string_view value = headerLine.substr(headerLine.find(':') + 1);
    return value.find_first_not_of(" \t\r\n") != std::string_view::npos;
}

} // namespace

void FinalHeadWatch::AddLine(std::string_view line) {
    if (StartsWithNoCase(line, "http/")) {
        m_status = StatusCode(line);
        // A redirect's location must not count for the response after it.
        m_hasLocation = false;
    } else if (StartsWithNoCase(line, "location:")) {
        m_hasLocation = m_hasLocation || HasValue(line);
    } else if (line == "\r\n" || line == "\n") {
        // A 301 with a location and then a 200 complete at the second blank line; a 304 without a
        // location completes at its own.
        const bool interim = m_status >= 100 && m_status < 200;
        // The client follows every 3xx answer that names a location.
        const bool followed = m_status >= 300 && m_status < 400 && m_hasLocation;
        if (!interim && !followed)
            m_complete = true;
    }
}
