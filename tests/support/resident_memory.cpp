/*
 * Trims the heap, then scans the status text for its VmRSS line; kb stays -1 if that line is not
 * there.
 */
#include "support/resident_memory.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace testsupport {

long residentKb() {
    malloc_trim(0);
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
    std::fclose(f);
    return kb;
}

}  // namespace testsupport
