#include "platform/net/linux/CurlLibrary.h"

#include <dlfcn.h>

#include <memory>

static_assert(LIBCURL_VERSION_NUM >= CurlLibrary::kMinimumVersion,
              "the headers must declare every option the transfer sets");

namespace {

template <typename Function> bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

bool ResolveAll(void* library, CurlLibrary& curl) {
    return Resolve(library, "curl_easy_init", curl.easy_init) &&
           Resolve(library, "curl_easy_cleanup", curl.easy_cleanup) &&
           Resolve(library, "curl_easy_setopt", curl.easy_setopt) &&
           Resolve(library, "curl_easy_pause", curl.easy_pause) &&
           Resolve(library, "curl_multi_init", curl.multi_init) &&
           Resolve(library, "curl_multi_cleanup", curl.multi_cleanup) &&
           Resolve(library, "curl_multi_add_handle", curl.multi_add_handle) &&
           Resolve(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
           Resolve(library, "curl_multi_perform", curl.multi_perform) &&
           Resolve(library, "curl_multi_poll", curl.multi_poll) &&
           Resolve(library, "curl_multi_info_read", curl.multi_info_read) &&
           Resolve(library, "curl_slist_append", curl.slist_append) &&
           Resolve(library, "curl_slist_free_all", curl.slist_free_all) &&
           Resolve(library, "curl_url", curl.url) &&
           Resolve(library, "curl_url_cleanup", curl.url_cleanup) &&
           Resolve(library, "curl_url_set", curl.url_set) &&
           Resolve(library, "curl_url_get", curl.url_get) &&
           Resolve(library, "curl_free", curl.free);
}

// Asked before anything else of the library is used: an older one is not even set up.
bool RecentEnough(void* library) {
    decltype(&::curl_version_info) versionInfo = nullptr;
    if (!Resolve(library, "curl_version_info", versionInfo))
        return false;
    const curl_version_info_data* const info = versionInfo(CURLVERSION_NOW);
    return info && info->version_num >= CurlLibrary::kMinimumVersion;
}

// Never unloaded nor cleaned up: a worker may still be inside a transfer while the process ends.
const CurlLibrary* Load(const char* name) {
    void* library = ::dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (!library || !RecentEnough(library))
        return nullptr;
    // Out of memory it throws, so that Get's static is left unset and a later call loads again.
    auto curl = std::make_unique<CurlLibrary>();
    if (!ResolveAll(library, *curl))
        return nullptr;
    decltype(&::curl_global_init) globalInit = nullptr;
    if (!Resolve(library, "curl_global_init", globalInit) ||
        globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        return nullptr;
    return curl.release();
}

} // namespace

const CurlLibrary* CurlLibrary::Get() {
    // A function-local static makes the one load thread-safe; curl_global_init itself is not.
    static const CurlLibrary* const library = Load("libcurl.so.4");
    return library;
}
