#pragma once

#include "platform/net/linux/CurlLibrary.h"

#include <string>

// Connections made to another address than their URL's host and port. Alone in its unit, apart
// from the library: the program's makes none; a test's leads hosts to servers of its own.

// Appends curl's CURLOPT_CONNECT_TO lines to `list`; false when curl has no memory for one.
bool AddConnectRoutes(const CurlLibrary& curl, curl_slist*& list);
// Whether connections to `hostAndPort` ("HOST:PORT") go elsewhere.
bool ConnectRouted(const std::string& hostAndPort);
