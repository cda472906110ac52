#pragma once

// The least work a check cycle can do: one bare libcurl GET of the check page with a fresh
// handle, as the program opens a fresh session for each check, plus one getaddrinfo of this
// computer's host name. curl_global_init must have run. False when either failed.
bool FetchCycle(const char* url);
