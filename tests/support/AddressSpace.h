#pragma once

// Linux only: the address space is capped through the process's resource limits.
#include <sys/resource.h>
#include <malloc.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

// Caps the process's address space at what it uses now plus `spare` bytes. Threads share one
// malloc arena from now on: each further arena would reserve 64 MiB of address space, and how
// many a loaded machine makes is up to chance.
inline bool CapAddressSpace(std::size_t spare) {
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long pages = 0;
    const bool read = statm && std::fscanf(statm, "%lu", &pages) == 1;
    if (statm)
        std::fclose(statm);
    const rlimit limit{pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) + spare,
                       RLIM_INFINITY};
    return read && mallopt(M_ARENA_MAX, 1) == 1 && setrlimit(RLIMIT_AS, &limit) == 0;
}
