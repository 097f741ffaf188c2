// Plain lines for a log, one redrawn bar on a terminal; failures told in full by both.
#include <gtest/gtest.h>

#include <sstream>

#include "batch/ProgressView.h"

namespace {

using batch::FileRecord;
using batch::FileStatus;

std::string Show(bool terminal) {
    std::ostringstream out;
    const auto view = batch::MakeProgressView(terminal, out);
    batch::RunCounts counts;
    counts.total = 2;
    view->RunStarted(counts);
    FileRecord done;
    done.input = "a.dwg";
    done.output = "a.pdf";
    counts.Count(done.status);
    view->FileEnded(done, counts);
    FileRecord failed;
    failed.input = "b.dwg";
    failed.status = FileStatus::Failed;
    failed.reason = "OdPdfExportEx: broken\nheader";
    counts.Count(failed.status);
    view->FileEnded(failed, counts);
    view->RunEnded(counts);
    return out.str();
}

TEST(ProgressView, PlainLinesTellEveryFileOnALineOfItsOwn) {
    EXPECT_EQ(Show(false), "2 files\n"
                           "done  a.dwg -> a.pdf\n"
                           "failed  b.dwg: OdPdfExportEx: broken header\n"
                           "2 files: 1 converted, 1 failed\n");
}

TEST(ProgressView, ATerminalGetsOneBarAndTheFailuresAboveIt) {
    const std::string shown = Show(true);
    EXPECT_NE(shown.find("] 0/2  failed 0"), std::string::npos) << shown;
    EXPECT_NE(shown.find("] 2/2  failed 1"), std::string::npos) << shown;
    // Only the failure and the summary stay as lines; the success only moves the bar.
    EXPECT_NE(shown.find("failed  b.dwg: OdPdfExportEx: broken header\n"), std::string::npos)
        << shown;
    EXPECT_EQ(shown.find("done  a.dwg"), std::string::npos) << shown;
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2);
}

TEST(ProgressView, TimeLeftFollowsTheRateSoFar) {
    using std::chrono::seconds;
    EXPECT_EQ(batch::TimeLeftText(seconds(10), 0, 5), "--:--");
    EXPECT_EQ(batch::TimeLeftText(seconds(10), 1, 5), "00:40");
    EXPECT_EQ(batch::TimeLeftText(seconds(90), 1, 100), "2:28:30");
    EXPECT_EQ(batch::TimeLeftText(seconds(90), 100, 100), "00:00");
}

} // namespace
