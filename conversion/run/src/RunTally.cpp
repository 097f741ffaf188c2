#include "conversion/RunTally.h"

namespace conversion {

void RunTally::Count(JobEnd end, bool timedOutStep) {
    if (timedOutStep) ++timedOut;
    if (end == JobEnd::Failed) {
        ++failed;
        return;
    }
    ++done;
    if (end == JobEnd::Lossy) ++lossy;
}

void RunTally::Reset() {
    done = 0;
    lossy = 0;
    failed = 0;
    timedOut = 0;
}

std::string RunSummaryText(const RunTally& tally) {
    std::string text = "完成 " + std::to_string(tally.done.load()) + " 个";
    if (const int n = tally.failed.load()) text += "，失败 " + std::to_string(n) + " 个";
    if (const int n = tally.lossy.load()) text += "，有内容未转换 " + std::to_string(n) + " 个";
    if (const int n = tally.timedOut.load()) text += "，转换超时 " + std::to_string(n) + " 个";
    return text;
}

}  // namespace conversion
