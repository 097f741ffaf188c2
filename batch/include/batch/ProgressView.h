#pragma once
// What a person sees while a batch runs: on a terminal one bar with counts, failures
// and the time left, redrawn in place; otherwise one plain line per file. Failures are
// told in full either way. Calls come from one thread at a time.
#include <chrono>
#include <iosfwd>
#include <memory>

#include "batch/FileRecord.h"
#include "batch/RunCounts.h"

namespace batch {

class ProgressView {
  public:
    virtual ~ProgressView() = default;
    virtual void RunStarted(const RunCounts& counts) = 0;
    virtual void FileEnded(const FileRecord& record, const RunCounts& counts) = 0;
    virtual void RunEnded(const RunCounts& counts) = 0;
};

std::unique_ptr<ProgressView> MakeProgressView(bool terminal, std::ostream& out);

// "12:05" for the time left after `elapsed` for `ended` of `total` files.
std::string TimeLeftText(std::chrono::seconds elapsed, std::size_t ended, std::size_t total);

} // namespace batch
