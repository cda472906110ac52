#include "platform/net/linux/CurlLibrary.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// How often the library the loader found as "libcurl.so.4" was set up (curl_global_init): the
// stand-ins count it; -1 for any other library.
int GlobalInits() {
    void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!library)
        return -1;
    const auto* count = static_cast<const int*>(::dlsym(library, "fake_curl_global_inits"));
    const int inits = count ? *count : -1;
    ::dlclose(library);
    return inits;
}

// The library in a process of its own whose loader looks in `folder` first, as the program
// would on a machine with that libcurl.so.4: its load taken or refused, and its set-ups.
void ExpectLoadIn(const std::string& folder, bool taken, int inits) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, which reads the path
    const char* const before = std::getenv("LD_LIBRARY_PATH");
    const std::string kept = before ? before : "";
    setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
    EXPECT_EXIT(
        {
            const CurlLibrary* curl = CurlLibrary::Get();
            const bool loaded = curl != nullptr;
            const bool complete = !curl || curl->multi_poll != nullptr;
            std::_Exit(loaded == taken && complete && GlobalInits() == inits ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    if (before)
        setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
    else
        unsetenv("LD_LIBRARY_PATH");
}

std::string FolderOf(const char* path) {
    return std::filesystem::path(path).parent_path().string();
}

TEST(CurlLibrary, TheSystemsLibraryIsRecentEnough) {
    const CurlLibrary* curl = CurlLibrary::Get();
    ASSERT_NE(curl, nullptr) << "libcurl.so.4 missing or older than 7.87.0";
    EXPECT_EQ(CurlLibrary::Get(), curl); // loaded once
}

TEST(CurlLibraryDeathTest, ALibraryOlderThan7_87_0IsRefusedAndNotSetUp) {
    ExpectLoadIn(FolderOf(FAKE_CURL_TOO_OLD), false, 0);
}

TEST(CurlLibraryDeathTest, Version7_87_0IsTakenAndSetUp) {
    ExpectLoadIn(FolderOf(FAKE_CURL_OLDEST_TAKEN), true, 1);
}

TEST(CurlLibraryDeathTest, ALibraryWithoutAFunctionIsRefusedAndNotSetUp) {
    ExpectLoadIn(FolderOf(FAKE_CURL_WITHOUT_MULTI_POLL), false, 0);
}

// A file of the library's name that is no library, found before the system's.
TEST(CurlLibraryDeathTest, AFileThatIsNoLibraryIsRefused) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / "pironea-no-curl";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "libcurl.so.4") << "not a library\n";
    ExpectLoadIn(folder.string(), false, -1);
    std::filesystem::remove_all(folder);
}

} // namespace
