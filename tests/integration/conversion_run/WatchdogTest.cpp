// The watchdog ends hung tools, and a tool's own children end with it however it is
// ended.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <thread>

#include "RowRecorder.h"
#include "TestSupport.h"
#include "conversion/ConversionWorker.h"
#include "conversion/RunTally.h"
#include "conversion/ToolRunner.h"
#include "platform/FileSystem.h"

using namespace conversion;
using namespace std::chrono_literals;

namespace {

ToolRunParam Step(std::vector<std::string> argv) {
    ToolRunParam p;
    p.argv = std::move(argv);
    p.nStart = 0;
    p.nEnd = 20;
    p.pProgress = {100};
    p.pProgressValue = {200};
    return p;
}

// A killed process adopted by init may stay a zombie for a moment: that counts as gone.
bool GoneSoon(int pid) {
    for (int i = 0; i < 400; ++i) {
        if (::kill(pid, 0) != 0) return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close != std::string::npos && line.compare(close + 2, 1, "Z") == 0) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

int WaitForPidFile(const std::filesystem::path& file) {
    for (int i = 0; i < 2000 && !std::filesystem::exists(file); ++i) std::this_thread::sleep_for(5ms);
    const auto lines = ReadLines(file);
    return lines.empty() ? -1 : std::stoi(lines[0]);
}

class WatchdogTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        runner.SetFractionSource([] { return 9; });
    }
    std::filesystem::path dir;
    RowRecorder rows;
    CToolRunner runner{rows, platform::RealFileSystem()};
};

struct WatchCase {
    const char* name;
    const char* mode;
    WatchdogLimits limits;
    std::chrono::milliseconds notBefore;  // the step may not end earlier
};

class WatchdogEnds : public WatchdogTest, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchdogEnds, HungStepEndsWithTheReasonAndLeavesNoChild) {
    const WatchCase c = GetParam();
    runner.SetWatchdogLimits(c.limits);
    const auto pidFile = dir / "child";
    const ToolResult r = runner.ExecuteConvert(Step(Fake({c.mode, pidFile.string()})));
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.timedOut);
    EXPECT_EQ(r.signal, SIGKILL);
    EXPECT_GE(r.elapsed, c.notBefore);
    EXPECT_LT(r.elapsed, 30s);
    EXPECT_EQ(runner.CadProcessCount(), 0u);
    const JobOutcome outcome = JudgeJob({{"fake", r}}, false);
    EXPECT_EQ(outcome.end, JobEnd::Failed);
    EXPECT_EQ(outcome.text, kTimedOutText);
    EXPECT_TRUE(outcome.timedOut);
    if (std::string(c.mode) == "forkhang") {
        const int child = WaitForPidFile(pidFile);
        ASSERT_GT(child, 0);
        EXPECT_TRUE(GoneSoon(child)) << "the converter's child outlived it";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, WatchdogEnds,
    ::testing::Values(
        // idle: a tool that sleeps, with and without a child that sleeps too
        WatchCase{"IdleTool", "hang", {0ms, 1000ms}, 1000ms},
        WatchCase{"IdleToolWithChild", "forkhang", {0ms, 1000ms}, 1000ms},
        // busy: not idle, so only the time limit ends it, after the idle limit passed
        WatchCase{"BusyToolOverItsLimit", "spin", {2000ms, 1000ms}, 2000ms},
        WatchCase{"IdleToolOverItsLimit", "forkhang", {1000ms, 0ms}, 1000ms}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WatchdogTest, QuickToolIsLeftAlone) {
    runner.SetWatchdogLimits({1000ms, 1000ms});
    const ToolResult r = runner.ExecuteConvert(Step(Fake({"ok", (dir / "o").string()})));
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_FALSE(r.timedOut);
}

// However the runner ends a tool, or the tool ends by itself, its children go too.
enum class Ending { Stop, TerminateAll, ToolExits };

class ChildrenEnd : public WatchdogTest, public ::testing::WithParamInterface<Ending> {};

TEST_P(ChildrenEnd, WithTheTool) {
    const Ending how = GetParam();
    const auto pidFile = dir / "child";
    ToolResult r;
    std::thread t([&] {
        r = runner.ExecuteConvert(
            Step(Fake({how == Ending::ToolExits ? "forkexit" : "forkhang", pidFile.string()})));
    });
    const int child = WaitForPidFile(pidFile);
    if (how == Ending::Stop) runner.Stop();
    if (how == Ending::TerminateAll) {
        while (runner.CadProcessCount() == 0) std::this_thread::sleep_for(5ms);
        runner.TerminateAll();
    }
    t.join();
    ASSERT_GT(child, 0);
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.timedOut);
    EXPECT_TRUE(GoneSoon(child)) << "the converter's child outlived it";
}

INSTANTIATE_TEST_SUITE_P(Ways, ChildrenEnd,
                         ::testing::Values(Ending::Stop, Ending::TerminateAll, Ending::ToolExits),
                         [](const auto& info) {
                             switch (info.param) {
                             case Ending::Stop: return std::string("Stop");
                             case Ending::TerminateAll: return std::string("TerminateAll");
                             case Ending::ToolExits: return std::string("ToolExits");
                             }
                             return std::string();
                         });

struct SettingsCase {
    const char* name;
    const char* text;  // nullptr: no file
    WatchdogLimits expected;
};

class SettingsFile : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsFile, GivesTheLimits) {
    const SettingsCase c = GetParam();
    const auto dir = FreshDir(std::string("settings_") + c.name);
    if (c.text) std::ofstream(dir / kRunSettingsFileName) << c.text;
    const WatchdogLimits limits = LoadWatchdogLimits(dir.string() + "/");
    EXPECT_EQ(limits.total, c.expected.total);
    EXPECT_EQ(limits.idle, c.expected.idle);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsFile,
    ::testing::Values(SettingsCase{"Missing", nullptr, {30min, 5min}},
                      SettingsCase{"Both", "tool_timeout_minutes=10\r\ntool_idle_minutes=0.5\r\n",
                                   {10min, 30s}},
                      SettingsCase{"OneKey", "tool_idle_minutes=2\n", {30min, 2min}},
                      SettingsCase{"Off", "tool_timeout_minutes=0\ntool_idle_minutes=0\n", {0ms, 0ms}},
                      SettingsCase{"Unreadable", "tool_timeout_minutes=soon\ntool_idle_minutes=-1\n",
                                   {30min, 5min}}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole run with the limits from the file beside the program: the hung file's row
// fails with the reason, the others finish, and the summary counts it.
TEST_F(WatchdogTest, RunWithLimitsFromTheSettingsFile) {
    std::ofstream(dir / kRunSettingsFileName) << "tool_timeout_minutes=0.05\ntool_idle_minutes=0.02\n";
    runner.SetWatchdogLimits(LoadWatchdogLimits(dir.string() + "/"));
    JobQueue queue;
    queue.mapJobs[0] = JobFor(0, Fake({"hang"}), (dir / "hung").string());
    queue.mapJobs[1] = JobFor(1, Fake({"ok", (dir / "a").string()}), (dir / "a").string());
    queue.mapJobs[2] = JobFor(2, Fake({"spin"}), (dir / "busy").string());
    std::atomic<bool> stop{false};
    std::vector<std::string> ends;
    std::mutex endsMutex;
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i)
        workers.emplace_back([&] {
            OnConverProc(WorkerContext{queue, stop, runner, rows, platform::RealFileSystem(), [] {},
                                       [&](const ConvertJob&, const std::vector<StepReport>& steps,
                                           const JobOutcome& o) {
                                           std::lock_guard lock(endsMutex);
                                           ends.push_back(DescribeStep(steps.back()) + " | " + o.text);
                                       }});
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(rows.Last(100, "tooltip"), kTimedOutText);
    EXPECT_EQ(rows.Last(200, "text"), row_style::kFailedText);
    EXPECT_EQ(rows.Last(102, "tooltip"), kTimedOutText);
    EXPECT_EQ(rows.Last(201, "text"), "100%");
    EXPECT_EQ(RunSummaryText(queue.tally), "完成 1 个，失败 2 个，转换超时 2 个");
    int timedOut = 0;
    for (const auto& e : ends) timedOut += e.find(kTimedOutText) != std::string::npos;
    EXPECT_EQ(timedOut, 2);
}

}  // namespace
