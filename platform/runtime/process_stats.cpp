#include "platform/runtime/process_stats.h"

#include <sys/resource.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cstdio>
#include <cstring>

namespace mc {

double ProcessStats::PeakResidentMiB() {
    // /proc/self/status: "VmHWM:     123456 kB".
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        // Stays -1 when the line is missing or holds no number, so the fallback runs.
        long kb = -1;
        while (std::fgets(line, sizeof line, f)) {
            if (std::strncmp(line, "VmHWM:", 6) == 0) {
                std::sscanf(line + 6, "%ld", &kb);
                break;
            }
        }
        std::fclose(f);
        if (kb >= 0) return double(kb) / 1024.0;
    }
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0) return double(usage.ru_maxrss) / 1024.0;  // kB
    return 0.0;
}

void ProcessStats::ShareOneHeap() {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace mc
