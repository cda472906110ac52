#pragma once

#include <string>

// Connections made to another address than their URL's host and port. Alone in its unit, apart
// from the library: the program's makes none; a test's leads hosts to servers of its own.

// Points `url` at the address its host and port go to, and sets `headers` to the request's
// Host header, which keeps the URL's own; leaves both as they are when they go nowhere else.
void RouteUrl(std::string& url, std::string& headers);
