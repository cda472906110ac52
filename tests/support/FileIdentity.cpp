/*
 * Takes the inode number from stat, which follows symbolic links.
 */
#include "tests/support/FileIdentity.h"

#include <sys/stat.h>

std::uint64_t FileIdentity(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}
