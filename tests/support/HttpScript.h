#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the test server sends for one connection, and what it received.
namespace test_support {

struct Response {
    int status = 200;
    std::vector<std::string> headers; // further header lines without CR LF, e.g. "Location: /b"
    std::string body;                 // any bytes, zero bytes included
    bool chunked = false;             // sent with Transfer-Encoding: chunked
    std::size_t chunkSize = 100;
    bool answer = true; // false: read the request, then stay silent
    // Stay silent after the head and this many body bytes as sent (chunk framing counted).
    std::optional<std::size_t> stallAfter;
    bool resetAtStall = false;              // with stallAfter: reset the connection there instead
    std::chrono::milliseconds dripDelay{0}; // a pause before each body byte

    static Response Page(std::string body, int status = 200);
    // The page, silent after its head and `after` bytes of its body.
    static Response Stalling(std::string body, std::size_t after);
    static Response Redirect(std::string location, int status = 302);
    static Response Silent();
};

struct Request {
    std::string method;
    std::string target;
    std::string version;
    std::vector<std::pair<std::string, std::string>> headers;

    // The value of the first header called `name` (any letter case); empty when there is none.
    std::string Header(std::string_view name) const;
};

// The status line and headers of `response`, blank line included.
std::string EncodeHead(const Response& response);
// The body of `response` as sent, chunk framing included.
std::string EncodeBody(const Response& response);
// Parses a request head that ends with a blank line; false when its request line is malformed.
bool ParseRequest(std::string_view head, Request& request);

} // namespace test_support
