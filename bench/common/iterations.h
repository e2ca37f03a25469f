#pragma once
// --iterations=N: every benchmark runs exactly N iterations in each repetition, so that a
// run under callgrind counts the same work on both sides of a comparison. Taken out of the
// arguments before the library reads them.
#include <cstdlib>
#include <cstring>

namespace bench {

// The N of --iterations=N (0 without the flag); the flag is removed from argv.
inline int takeIterations(int& argc, char** argv) {
    int n = 0;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--iterations=", 13) == 0) n = std::atoi(argv[i] + 13);
        else argv[out++] = argv[i];
    }
    argc = out;
    argv[argc] = nullptr;
    return n;
}

}  // namespace bench
