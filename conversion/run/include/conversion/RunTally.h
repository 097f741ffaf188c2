#pragma once
// The ends of one run's jobs as its workers count them, and the line that sums them up
// for the user when the run is over.
#include <atomic>
#include <string>

#include "conversion/JobOutcome.h"

namespace conversion {

struct RunTally {
    std::atomic<int> done{0};    // ended "100%", the lossy ones among them
    std::atomic<int> lossy{0};   // of those, with something left out
    std::atomic<int> failed{0};  // ended "失败"
    std::atomic<int> timedOut{0};  // of all, ended by the watchdog

    void Count(JobEnd end, bool timedOutStep = false);
    void Reset();
};

// "完成 37 个，失败 2 个，有内容未转换 3 个，转换超时 1 个"; the parts after the first
// only when not 0.
std::string RunSummaryText(const RunTally& tally);

}  // namespace conversion
