#pragma once
// How many files of a run ended how, and the line that sums them up.
#include <cstddef>
#include <string>

#include "batch/FileRecord.h"

namespace batch {

struct RunCounts {
    std::size_t total = 0; // files the run was given
    std::size_t done = 0;  // lossy ones included
    std::size_t lossy = 0;
    std::size_t failed = 0;
    std::size_t interrupted = 0;
    std::size_t skipped = 0;

    void Count(FileStatus status);
    std::size_t Ended() const { return done + failed + interrupted + skipped; }
    // Every file has its output.
    bool AllConverted() const { return done + skipped == total; }
};

// "120 files: 117 converted (3 lossy), 2 failed, 1 skipped, 0 not run"
std::string SummaryLine(const RunCounts& counts);

} // namespace batch
