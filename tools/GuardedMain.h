#pragma once
// The entry of every converter program: allocation failure that `run` leaves uncaught (a
// hostile file's fan-out) ends as one line on stderr and exit 1, not as an abort.
#include <cstdio>
#include <new>

template <class Run> int GuardedMain(const char* program, Run run) {
    try {
        return run();
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "%s: out of memory\n", program);
        return 1;
    }
}
