#include "platform/net/linux/CurlLibrary.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// How often the stand-in at `path` was set up (curl_global_init).
int GlobalInits(const char* path) {
    void* library = ::dlopen(path, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        return -1;
    const auto* count = static_cast<const int*>(::dlsym(library, "fake_curl_global_inits"));
    const int inits = count ? *count : -1;
    ::dlclose(library);
    return inits;
}

using Loaded = std::unique_ptr<const CurlLibrary>;

TEST(CurlLibrary, TheSystemsLibraryIsRecentEnough) {
    const CurlLibrary* curl = CurlLibrary::Get();
    ASSERT_NE(curl, nullptr) << "libcurl.so.4 missing or older than 7.87.0";
    EXPECT_EQ(CurlLibrary::Get(), curl); // loaded once
}

TEST(CurlLibrary, ALibraryOlderThan7_87_0IsRefusedAndNotSetUp) {
    EXPECT_EQ(Loaded(CurlLibrary::Load(FAKE_CURL_TOO_OLD)), nullptr);
    EXPECT_EQ(GlobalInits(FAKE_CURL_TOO_OLD), 0);
}

TEST(CurlLibrary, Version7_87_0IsTakenAndSetUp) {
    const Loaded curl(CurlLibrary::Load(FAKE_CURL_OLDEST_TAKEN));
    ASSERT_NE(curl, nullptr);
    EXPECT_NE(curl->multi_poll, nullptr);
    EXPECT_EQ(GlobalInits(FAKE_CURL_OLDEST_TAKEN), 1);
}

TEST(CurlLibrary, ALibraryWithoutAFunctionIsRefusedAndNotSetUp) {
    EXPECT_EQ(Loaded(CurlLibrary::Load(FAKE_CURL_WITHOUT_MULTI_POLL)), nullptr);
    EXPECT_EQ(GlobalInits(FAKE_CURL_WITHOUT_MULTI_POLL), 0);
}

TEST(CurlLibrary, AMissingLibraryIsRefused) {
    EXPECT_EQ(Loaded(CurlLibrary::Load("libcurl-pironea-missing.so.4")), nullptr);
}

} // namespace
