#pragma once

#include <curl/curl.h>

// libcurl, loaded when the first check needs it instead of with the program: it brings some
// thirty TLS, Kerberos and directory libraries whose loading would otherwise delay the window
// and the tray icon at every start.
struct CurlLibrary {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_pause) easy_pause;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_url) url;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_free) free;

    // The oldest libcurl that takes every option the HTTP transfer sets: 7.87.0, for
    // CURLOPT_QUICK_EXIT. The others came earlier: CURLOPT_PROTOCOLS_STR and
    // CURLOPT_REDIR_PROTOCOLS_STR with 7.85.0, curl_multi_poll with 7.66.0,
    // CURLOPT_RESOLVER_START_FUNCTION with 7.59.0, CURLOPT_CONNECT_TO with 7.49.0. An older
    // library would refuse an option at every request, and every check would fail as if no
    // server could be reached.
    static constexpr unsigned kMinimumVersion = 0x075700;

    // The library "libcurl.so.4", loaded and set up once for the process; null when it is
    // missing, lacks a function, is older than kMinimumVersion, or cannot be set up. Throws
    // std::bad_alloc when memory runs out, and then loads again at the next call.
    // A library too old or incomplete is not set up (no curl_global_init).
    static const CurlLibrary* Get();
};
