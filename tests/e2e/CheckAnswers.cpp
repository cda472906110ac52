/*
 * Builds the scripted HTTP responses of the end-to-end check server, one function per table entry.
 * AnswerFor looks the mode's name up in kModes and calls the function beside it with the address
 * and the request; several variants start from the normal page and alter its body or delivery
 * settings. A name outside the table yields no answer, and the caller decides what to send
 * instead.
 */
#include "tests/e2e/CheckAnswers.h"

#include <chrono>

namespace e2e {

namespace {

using test_support::Request;
using test_support::Response;

constexpr std::size_t kHugeBody = 1024 * 1024;
constexpr std::size_t kZeroBody = 1024;

Response Page(std::string_view address, const Request&) {
    return Response::Page(CheckPage(address));
}

Response NeverAnswer(std::string_view, const Request&) {
    return Response::Silent();
}

Response HeadThenSilence(std::string_view address, const Request& request) {
    Response response = Page(address, request);
    response.stallAfter = 0;
    return response;
}

Response OneByteASecond(std::string_view address, const Request& request) {
    Response response = Page(address, request);
    response.dripDelay = std::chrono::seconds(1);
    return response;
}

Response ResetMidBody(std::string_view address, const Request& request) {
    Response response = Page(address, request);
    // With an 11-character address the page is 90 + 11 = 101 bytes and the cut comes after 50,
    // right behind the closing head tag and well before the address at offset 76.
    response.stallAfter = response.body.size() / 2;
    response.resetAtStall = true;
    return response;
}

// The page first, so the part a client reads holds the address; then filler to 1 MiB.
Response HugeBody(std::string_view address, const Request& request) {
    Response response = Page(address, request);
    response.body.resize(kHugeBody, ' ');
    return response;
}

Response ZeroBytes(std::string_view, const Request&) {
    // The count constructor keeps the zero bytes; converted from a C string, the body would end at
    // the first one.
    return Response::Page(std::string(kZeroBody, '\0'));
}

// Lead bytes without their trail byte and bytes that CP932 never uses, around the address.
Response InvalidCp932(std::string_view address, const Request&) {
    // CP932 trail bytes lie between 0x40 and 0xFC, so neither 0xFD after 0x81 nor the '<' (0x3C)
    // after 0x82 completes a character.
    return Response::Page(CheckPage("\x81\xFD\xFE\xFF" + std::string(address) + "\x82"));
}

Response ServerError(std::string_view, const Request&) {
    return Response::Page("<html><body>Internal Server Error</body></html>", 500);
}

Response RedirectToItself(std::string_view, const Request& request) {
    return Response::Redirect(request.target);
}

struct Mode {
    std::string_view name;
    Response (*answer)(std::string_view address, const Request& request);
};

constexpr Mode kModes[] = {
    {"page", Page},
    {"silent", NeverAnswer},
    {"head-only", HeadThenSilence},
    {"drip", OneByteASecond},
    {"reset", ResetMidBody},
    {"huge", HugeBody},
    {"zeros", ZeroBytes},
    {"bad-cp932", InvalidCp932},
    {"status-500", ServerError},
    {"redirect-loop", RedirectToItself},
};

} // namespace

std::string CheckPage(std::string_view address) {
    return "<html><head><title>Current IP Check</title></head><body>Current IP Address: " +
           std::string(address) + "</body></html>";
}

std::optional<Response> AnswerFor(std::string_view mode, std::string_view address,
                                  const Request& request) {
    for (const Mode& candidate : kModes) {
        if (candidate.name == mode)
            return candidate.answer(address, request);
    }
    return std::nullopt;
}

std::vector<std::string_view> ModeNames() {
    // kRefuseMode has no row in kModes, since a server that does not listen has no answer to
    // build, so its name is added by hand.
    std::vector<std::string_view> names{kRefuseMode};
    for (const Mode& mode : kModes)
        names.push_back(mode.name);
    return names;
}

} // namespace e2e
