#pragma once

#include "tests/support/HttpScript.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the end-to-end check server answers: the check page with the address of the moment, or
// one of the misbehaviours of the fault table, chosen by name.
namespace e2e {

// The mode in which the server does not listen at all, so that connections are refused.
inline constexpr std::string_view kRefuseMode = "refuse";

std::string CheckPage(std::string_view address);

// The answer in `mode` to `request`; nothing for a mode that does not exist (or "refuse").
std::optional<test_support::Response> AnswerFor(std::string_view mode, std::string_view address,
                                                const test_support::Request& request);

// Every mode's name, "refuse" included.
std::vector<std::string_view> ModeNames();

} // namespace e2e
