/*
 * Turns a scripted response into the bytes of an HTTP/1.1 answer and splits a received request
 * head into its parts. The factories fill in a Response, which EncodeHead and EncodeBody then
 * encode separately; both read the same chunked flag, so the head announces the framing that the
 * body uses. Nothing here touches a socket: stalls, resets and pauses are only fields for the
 * sender to act on.
 */
#include "tests/support/HttpScript.h"

#include <cctype>
#include <cstdio>

namespace test_support {

namespace {

const char* Reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter: tolower is undefined for a negative char.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Blank text has to leave here, since substr would throw on npos.
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Chunk sizes are hexadecimal: 100 bytes give "64".
std::string ChunkSizeLine(std::size_t size) {
    char line[32];
    std::snprintf(line, sizeof line, "%zx\r\n", size);
    return line;
}

} // namespace

Response Response::Page(std::string body, int status) {
    Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// The page is not chunked, so the stall counts plain body bytes.
Response Response::Stalling(std::string body, std::size_t after) {
    Response response = Page(std::move(body));
    response.stallAfter = after;
    return response;
}

Response Response::Redirect(std::string location, int status) {
    Response response;
    response.status = status;
    response.headers.push_back("Location: " + location);
    return response;
}

Response Response::Silent() {
    Response response;
    response.answer = false;
    return response;
}

std::string Request::Header(std::string_view name) const {
    for (const auto& [headerName, value] : headers) {
        if (SameNoCase(headerName, name))
            return value;
    }
    return {};
}

std::string EncodeHead(const Response& response) {
    std::string head =
        "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + "\r\n";
    // Exactly one of the two headers is sent, so the reader has a single way to find the body's
    // end.
    head += response.chunked ? "Transfer-Encoding: chunked\r\n"
                             : "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
    head += "Connection: close\r\n";
    for (const std::string& line : response.headers)
        head += line + "\r\n";
    return head + "\r\n";
}

std::string EncodeBody(const Response& response) {
    if (!response.chunked)
        return response.body;
    std::string wire;
    // A chunk size of 0 would never advance the loop, so it counts as 1.
    const std::size_t step = response.chunkSize > 0 ? response.chunkSize : 1;
    // A body of 250 bytes with chunks of 100 goes out as 100, 100 and 50.
    for (std::size_t at = 0; at < response.body.size(); at += step) {
        const std::string_view chunk = std::string_view(response.body).substr(at, step);
        wire += ChunkSizeLine(chunk.size());
        wire += chunk;
        wire += "\r\n";
    }
    // The chunk of size zero ends the body, and is all that an empty one sends.
    return wire + "0\r\n\r\n";
}

bool ParseRequest(std::string_view head, Request& request) {
    std::size_t lineEnd = head.find("\r\n");
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    // Without a first space, npos + 1 wraps to 0; the search is harmless and the check below
    // rejects the line before the request is changed.
    const std::size_t secondSpace = requestLine.find(' ', firstSpace + 1);
    if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos)
        return false;
    request.method = requestLine.substr(0, firstSpace);
    request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    request.version = requestLine.substr(secondSpace + 1);
    // Each pass takes the line after the last CR LF found. The blank line at the end has no colon
    // and adds nothing.
    while (lineEnd != std::string_view::npos) {
        const std::size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string_view line = head.substr(start, lineEnd - start);
        const std::size_t colon = line.find(':');
        // Only the first colon splits, so "Host: a:80" keeps "a:80" as its value.
        if (colon != std::string_view::npos)
            request.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return true;
}

} // namespace test_support
