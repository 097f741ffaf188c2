#include "batch/RunCounts.h"

namespace batch {

void RunCounts::Count(FileStatus status) {
    switch (status) {
    case FileStatus::Lossy:
        ++lossy;
        [[fallthrough]];
    case FileStatus::Done:
        ++done;
        break;
    case FileStatus::Failed:
        ++failed;
        break;
    case FileStatus::Interrupted:
        ++interrupted;
        break;
    case FileStatus::Skipped:
        ++skipped;
        break;
    }
}

std::string SummaryLine(const RunCounts& c) {
    std::string line = std::to_string(c.total) + " files: " + std::to_string(c.done) + " converted";
    if (c.lossy)
        line += " (" + std::to_string(c.lossy) + " lossy)";
    line += ", " + std::to_string(c.failed) + " failed";
    if (c.skipped)
        line += ", " + std::to_string(c.skipped) + " skipped";
    if (c.interrupted)
        line += ", " + std::to_string(c.interrupted) + " interrupted";
    const std::size_t notRun = c.total - c.Ended();
    if (notRun)
        line += ", " + std::to_string(notRun) + " not run";
    return line;
}

} // namespace batch
