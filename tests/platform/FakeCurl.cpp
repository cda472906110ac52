// A stand-in for libcurl.so.4, built by the tests: it exports what the network layer looks
// up and reports the version FAKE_CURL_VERSION_NUM; FAKE_CURL_WITHOUT_MULTI_POLL leaves
// curl_multi_poll out, as a library older than 7.66.0 would. It transfers nothing.
#define CURL_DISABLE_TYPECHECK // the functions are defined here, not called
#include <curl/curl.h>

#ifndef FAKE_CURL_VERSION_NUM
#error "FAKE_CURL_VERSION_NUM must name the version to report"
#endif

extern "C" {

// How often the library was set up; the tests find it with dlsym.
__attribute__((visibility("default"))) int fake_curl_global_inits = 0;

curl_version_info_data* curl_version_info(CURLversion) {
    static curl_version_info_data data{};
    data.age = CURLVERSION_FIRST;
    data.version = "fake";
    data.version_num = FAKE_CURL_VERSION_NUM;
    return &data;
}

CURLcode curl_global_init(long) {
    ++fake_curl_global_inits;
    return CURLE_OK;
}

CURL* curl_easy_init() {
    return nullptr;
}

void curl_easy_cleanup(CURL*) {}

CURLcode curl_easy_setopt(CURL*, CURLoption, ...) {
    return CURLE_UNKNOWN_OPTION;
}

CURLcode curl_easy_pause(CURL*, int) {
    return CURLE_BAD_FUNCTION_ARGUMENT;
}

CURLM* curl_multi_init() {
    return nullptr;
}

CURLMcode curl_multi_cleanup(CURLM*) {
    return CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM*, CURL*) {
    return CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM*, CURL*) {
    return CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM*, int*) {
    return CURLM_BAD_HANDLE;
}

#ifndef FAKE_CURL_WITHOUT_MULTI_POLL
CURLMcode curl_multi_poll(CURLM*, curl_waitfd*, unsigned, int, int*) {
    return CURLM_BAD_HANDLE;
}
#endif

CURLMsg* curl_multi_info_read(CURLM*, int*) {
    return nullptr;
}

curl_slist* curl_slist_append(curl_slist*, const char*) {
    return nullptr;
}

void curl_slist_free_all(curl_slist*) {}

CURLU* curl_url() {
    return nullptr;
}

void curl_url_cleanup(CURLU*) {}

CURLUcode curl_url_set(CURLU*, CURLUPart, const char*, unsigned) {
    return CURLUE_BAD_HANDLE;
}

CURLUcode curl_url_get(CURLU*, CURLUPart, char**, unsigned) {
    return CURLUE_BAD_HANDLE;
}

void curl_free(void*) {}

} // extern "C"
