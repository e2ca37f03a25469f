#pragma once
// The peak resident memory of this process, as the kernel keeps it for the process's own
// memory (VmHWM). A process's resource usage counts more than that: a process started by
// another carries the starter's memory until it runs its own program, so the benchmarks
// that time whole processes have each one report its own peak as it ends.
#include <cstdio>
#include <cstring>

namespace bench {

// In kB; -1 when unknown.
inline long peakMemoryKB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    long kb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0 && std::sscanf(line + 6, "%ld", &kb) == 1) break;
    std::fclose(status);
    return kb;
}

// The line a whole process ends with on its standard output, which its timer reads.
inline void printPeakMemory() { std::printf("peak_kB=%ld\n", peakMemoryKB()); }

}  // namespace bench
