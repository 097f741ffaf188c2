#include "conversion/ToolRunner.h"

#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "RowRecorder.h"
#include "TestSupport.h"
#include "platform/FileSystem.h"

using namespace conversion;
using namespace std::chrono_literals;

namespace {

ToolRunParam Step(std::vector<std::string> argv, int from, int to, int k = 0) {
    ToolRunParam p;
    p.argv = std::move(argv);
    p.nStart = from;
    p.nEnd = to;
    p.pProgress = {static_cast<std::uint64_t>(100 + k)};
    p.pProgressValue = {static_cast<std::uint64_t>(200 + k)};
    return p;
}

std::vector<int> Ints(const std::vector<std::string>& v) {
    std::vector<int> out;
    for (const auto& s : v) out.push_back(std::stoi(s));
    return out;
}

class ToolRunnerTest : public ::testing::Test {
protected:
    RowRecorder rows;
    CToolRunner runner{rows, platform::RealFileSystem()};
};

// The numbers a step shows for each fraction: where the first animation stops when
// the tool outlives it, and where the second one picks up.
struct StepCase {
    int from, to, fraction;
    int firstTarget;   // the bar waits here while the tool runs
    bool finalHundred; // "100%" and 100 set afterwards
};

class StepValues : public ToolRunnerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepValues, SlowToolStopsAtFractionThenCountsOn) {
    const StepCase c = GetParam();
    runner.SetFractionSource([&] { return c.fraction; });
    auto dir = FreshDir("step" + std::to_string(c.from) + "_" + std::to_string(c.to) + "_" +
                        std::to_string(c.fraction));
    // Long enough for the first animation to reach its target (target steps of
    // target ms each), short enough to keep the test quick.
    const int toolMs = (c.firstTarget - c.from) * c.firstTarget + 300;
    ASSERT_TRUE(runner.ExecuteConvert(
        Step(Fake({"slow", std::to_string(toolMs), (dir / "o").string()}), c.from, c.to)));

    std::vector<int> values = Ints(rows.Of(100, "value"));
    std::vector<int> expected;
    for (int i = c.from + 1; i <= c.firstTarget; ++i) expected.push_back(i);
    // The second animation starts at nStart + nEnd * f.
    for (int i = c.from + c.firstTarget + 1; i <= c.to; ++i) expected.push_back(i);
    if (c.finalHundred) expected.push_back(100);
    EXPECT_EQ(values, expected);
    EXPECT_EQ(rows.Last(200, "text"), c.finalHundred ? "100%" : std::to_string(c.to) + "%");
}

// Small ranges keep the pauses (one per step, target ms long) short.
INSTANTIATE_TEST_SUITE_P(Ranges, StepValues,
                         ::testing::Values(StepCase{0, 20, 6, 12, false},
                                           StepCase{0, 30, 8, 24, false},
                                           // second of two steps: the second animation
                                           // starts past the end and shows nothing
                                           StepCase{50, 100, 6, 60, true}),
                         [](const auto& info) {
                             const StepCase& c = info.param;
                             return "from" + std::to_string(c.from) + "to" + std::to_string(c.to) +
                                    "f" + std::to_string(c.fraction);
                         });

TEST_F(ToolRunnerTest, ToolEndingAtOnceJumpsToSecondAnimation) {
    runner.SetFractionSource([] { return 8; });
    auto dir = FreshDir("atonce");
    ASSERT_TRUE(runner.ExecuteConvert(Step(Fake({"ok", (dir / "o").string()}), 0, 100)));
    std::vector<int> values = Ints(rows.Of(100, "value"));
    ASSERT_GE(values.size(), 21u);
    // The last 21 values: 81..100 from the second animation, then the final 100.
    std::vector<int> tail(values.end() - 21, values.end());
    std::vector<int> expected;
    for (int i = 81; i <= 100; ++i) expected.push_back(i);
    expected.push_back(100);
    EXPECT_EQ(tail, expected);
    // The first animation stopped early: it never got far.
    EXPECT_LT(values.size(), 40u);
    EXPECT_EQ(rows.Last(200, "text"), "100%");
    EXPECT_EQ(runner.CadProcessCount(), 0u);
}

TEST_F(ToolRunnerTest, MissingProgramReturnsFalseAndTouchesNothing) {
    auto p = Step({"/nonexistent/OdCopyEx.exe", "a", "b"}, 0, 100);
    EXPECT_FALSE(runner.ExecuteConvert(p));
    EXPECT_FALSE(runner.ExecuteP2DConvert(Step({}, 0, 95)));
    EXPECT_TRUE(rows.Events().empty());
    EXPECT_EQ(runner.CadProcessCount(), 0u);
}

TEST_F(ToolRunnerTest, StepWithoutProgressControlStillRunsTheTool) {
    auto dir = FreshDir("nobar");
    auto p = Step(Fake({"ok", (dir / "o").string()}), 0, 100);
    p.pProgress = {};
    EXPECT_TRUE(runner.ExecuteConvert(p));
    EXPECT_TRUE(std::filesystem::exists(dir / "o"));
    EXPECT_TRUE(rows.Events().empty());
}

TEST_F(ToolRunnerTest, TerminateAllEndsToolsDeletesIntermediatesKeepsOutputs) {
    auto dir = FreshDir("terminate");
    std::ofstream(dir / "temp.pdf") << "x";
    std::ofstream(dir / "out.pdf") << "x";
    auto p = Step(Fake({"hang"}), 0, 20);
    p.job.strTemp = (dir / "temp.pdf").string();
    p.job.strOutput = (dir / "out.pdf").string();
    auto p2 = Step(Fake({"hang"}), 0, 20, 1);
    bool r1 = false, r2 = false;
    std::thread t1([&] { r1 = runner.ExecuteConvert(p).started; });
    std::thread t2([&] { r2 = runner.ExecuteP2DConvert(p2).started; });
    while (runner.CadProcessCount() + runner.PdfProcessCount() < 2) std::this_thread::sleep_for(5ms);
    runner.TerminateAll();
    t1.join();
    t2.join();
    EXPECT_TRUE(r1);
    EXPECT_TRUE(r2);
    EXPECT_FALSE(std::filesystem::exists(dir / "temp.pdf"));
    EXPECT_TRUE(std::filesystem::exists(dir / "out.pdf"));
    EXPECT_EQ(runner.CadProcessCount() + runner.PdfProcessCount(), 0u);
    runner.TerminateAll();  // nothing registered: nothing happens
}

TEST_F(ToolRunnerTest, StopEndsRunningToolAndRefusesNewOnes) {
    auto dir = FreshDir("stop");
    const auto log = dir / "log";
    ::setenv("FAKE_CONVERTER_LOG", log.c_str(), 1);
    std::thread t([&] { runner.ExecuteConvert(Step(Fake({"hang"}), 0, 100)); });
    while (ReadLines(log).empty()) std::this_thread::sleep_for(5ms);
    const auto before = std::chrono::steady_clock::now();
    runner.Stop();
    t.join();
    // Stopped animations do not sleep their way to the end.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    EXPECT_FALSE(runner.ExecuteConvert(Step(Fake({"ok", (dir / "o").string()}), 0, 100)));
    ::unsetenv("FAKE_CONVERTER_LOG");
    auto lines = ReadLines(log);
    ASSERT_EQ(lines.size(), 1u);
    const int pid = std::stoi(lines[0]);
    EXPECT_NE(::kill(pid, 0), 0) << "the tool is still alive";
}

}  // namespace
