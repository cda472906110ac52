#pragma once

#include "tests/support/CannotRun.h"
#include "tests/support/FileFixture.h"

#include <sched.h>
#include <string>
#include <sys/mount.h>

// A file test whose folder can become a real full disk (Linux's tmpfs and mount namespaces).
class SmallDiskFixture : public FileFixture {
protected:
    void TearDown() override {
        FileFixture::TearDown();
        if (m_mounted)
            ::umount(m_dir.Root().c_str());
    }

    // The folder becomes a tmpfs of `size` (e.g. "64k"), mounted in a mount namespace of this
    // process alone. False where the process may not mount one (no superuser): the test
    // then ends with CANNOT_RUN_HERE.
    bool MountSmallDisk(const std::string& size) {
        const std::string options = "size=" + size + ",mode=0700";
        m_mounted = ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                    ::mount("tmpfs", m_dir.Root().c_str(), "tmpfs", 0, options.c_str()) == 0;
        return m_mounted;
    }

private:
    bool m_mounted = false;
};
