// What the runner hands back of each step: how the tool ended, how long it ran and the
// ends of its output.
#include <gtest/gtest.h>

#include <csignal>
#include <set>

#include "RowRecorder.h"
#include "TestSupport.h"
#include "conversion/ToolRunner.h"
#include "platform/FileSystem.h"

using namespace conversion;
using namespace std::chrono_literals;

namespace {

ToolRunParam StepRunning(std::vector<std::string> argv) {
    ToolRunParam p;
    p.argv = std::move(argv);
    p.nStart = 0;
    p.nEnd = 20;  // short animations
    p.pProgress = {100};
    p.pProgressValue = {200};
    return p;
}

class ToolResultTest : public ::testing::Test {
protected:
    void SetUp() override { runner.SetFractionSource([] { return 9; }); }
    RowRecorder rows;
    CToolRunner runner{rows, platform::RealFileSystem()};
};

struct EndCase {
    const char* name;
    std::vector<std::string> args;  // after the fake converter's path
    int exitCode, signal;
    std::string err, out;
};

TEST_F(ToolResultTest, TellsHowTheToolEndedAndWhatItSaid) {
    auto dir = FreshDir("results");
    const std::string o = (dir / "o").string();
    const EndCase cases[] = {
        {"wrote its output", {"ok", o}, 0, 0, "", ""},
        {"failed with a reason", {"fail", "3", "warming up", "OdCopyEx: cannot read a.dwg"}, 3, 0,
         "warming up\nOdCopyEx: cannot read a.dwg\n", ""},
        {"crashed", {"crash"}, -1, SIGSEGV, "", ""},
        {"left a note", {"note", "OdCopyEx: AC1009 cannot hold RAY x1", o}, 0, 0, "",
         "OdCopyEx: AC1009 cannot hold RAY x1\n"},
    };
    for (const EndCase& c : cases) {
        const ToolResult r = runner.ExecuteConvert(StepRunning(Fake(c.args)));
        EXPECT_TRUE(r.started) << c.name;
        EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
        EXPECT_EQ(r.signal, c.signal) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
    }
    const ToolResult missing = runner.ExecuteConvert(StepRunning({"/nonexistent/OdCopyEx.exe"}));
    EXPECT_FALSE(missing.started);
    EXPECT_TRUE(missing.out.empty() && missing.err.empty());
}

TEST_F(ToolResultTest, TimeTakenCountsTheToolNotTheAnimation) {
    auto dir = FreshDir("elapsed");
    const ToolResult r =
        runner.ExecuteConvert(StepRunning(Fake({"slow", "300", (dir / "o").string()})));
    EXPECT_GE(r.elapsed, 300ms);
}

TEST_F(ToolResultTest, FloodingToolKeepsOnlyTheEndOfEachStreamAndRunsToItsEnd) {
    // 600 kB of three-byte characters on each stream: far more than a pipe holds, and the
    // kept end must not begin with half a character.
    const ToolResult r = runner.ExecuteConvert(StepRunning(Fake({"flood", "200000", "中"})));
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 0);
    for (const std::string* s : {&r.out, &r.err}) {
        EXPECT_LE(s->size(), ToolResult::kOutputTail);
        EXPECT_GT(s->size(), ToolResult::kOutputTail - 4);
        EXPECT_EQ(s->substr(s->size() - 4), "end\n");
        EXPECT_EQ(s->substr(0, 3), "中");
    }
    // The step completed as any other: the bar reached the end of its range.
    EXPECT_EQ(rows.Last(100, "value"), "20");
}

}  // namespace

namespace {

// The fraction drawn for a seed: the first value of the original system's rand() is
// known (41 after srand(1)), and seeds a second, two or four apart, as runs started one
// after another get, spread over all four fractions.
TEST(StepFraction, SeedsSecondsApartSpreadOverAllFourFractions) {
    EXPECT_EQ(FractionForSeed(1), 41 % 4 + 6);
    for (unsigned base : {0u, 1700000000u, 1766620800u}) {
        for (unsigned apart : {1u, 2u, 4u}) {
            std::set<int> seen;
            for (unsigned k = 0; k < 8; ++k) seen.insert(FractionForSeed(base + k * apart));
            EXPECT_EQ(seen, (std::set<int>{6, 7, 8, 9})) << base << " every " << apart << " s";
        }
    }
}

}  // namespace
