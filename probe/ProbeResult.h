#pragma once

// Outcome of one global address probe.
inline constexpr int PROBE_OK = 1;
inline constexpr int PROBE_PARSE_FAILED = 100;
inline constexpr int PROBE_NO_SESSION = 200;
inline constexpr int PROBE_NO_CONNECTION = 300;
inline constexpr int PROBE_EXCEPTION = 999;
