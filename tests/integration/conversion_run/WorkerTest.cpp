#include "conversion/ConversionWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <thread>

#include "RowRecorder.h"
#include "TestSupport.h"
#include "platform/FileSystem.h"

using namespace conversion;
using namespace std::chrono_literals;

namespace {

// One kind's run as the window holds it: table, lock, next index, worker threads.
struct KindRun {
    JobQueue queue;
    JobTable& jobs = queue.mapJobs;
    std::atomic<int> done{0};
    std::vector<std::thread> workers;

    void Start(int n, unsigned (*proc)(const WorkerContext&), const std::atomic<bool>& stop,
               CToolRunner& runner, RowUpdates& rows) {
        for (int i = 0; i < n; ++i) {
            workers.emplace_back([this, proc, &stop, &runner, &rows] {
                proc(WorkerContext{queue, stop, runner, rows, platform::RealFileSystem(),
                                   [this] { ++done; }});
            });
        }
    }
    void Join() {
        for (auto& t : workers) t.join();
        workers.clear();
    }
};

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        log = dir / "runs.log";
        ::setenv("FAKE_CONVERTER_LOG", log.c_str(), 1);
        runner.SetFractionSource([] { return 9; });  // the shortest animations
    }
    void TearDown() override { ::unsetenv("FAKE_CONVERTER_LOG"); }
    std::string Out(const std::string& name) { return (dir / name).string(); }

    std::filesystem::path dir, log;
    RowRecorder rows;
    CToolRunner runner{rows, platform::RealFileSystem()};
    std::atomic<bool> stop{false};
};

TEST_F(WorkerTest, EveryJobRunsOnceAndRowsEndGreenOrRed) {
    KindRun run;
    std::filesystem::create_directories(dir / "pages");
    std::filesystem::create_directories(dir / "nopages");
    run.jobs[0] = JobFor(0, Fake({"ok", Out("a.pdf")}), Out("a.pdf"));
    run.jobs[1] = JobFor(1, Fake({"nothing"}), Out("b.pdf"));
    run.jobs[2] = JobFor(2, Fake({"crash"}), Out("c.pdf"));
    // index 3 is a gap: a row without a job
    run.jobs[4] = JobFor(4, {"/nonexistent/tool.exe"}, Out("e.pdf"));
    // two-step page job: the folder receives a page, the intermediate goes
    std::ofstream(dir / "tmp.pdf") << "x";
    run.jobs[5] = JobFor(5, Fake({"ok", Out("tmp.pdf")}), Out("pages"), Fake({"page", Out("pages")}),
                         Out("tmp.pdf"));
    // two-step job whose folder stays empty
    run.jobs[6] = JobFor(6, Fake({"nothing"}), Out("nopages"), Fake({"nothing"}), Out("tmp2.pdf"));
    run.Start(3, OnConverProc, stop, runner, rows);
    run.Join();

    EXPECT_EQ(run.done.load(), 3);  // each worker reports once
    EXPECT_EQ(ReadLines(log).size(), 7u);  // 3 one-step + 2 x 2 steps; the missing tool never ran
    for (int k : {0, 5}) {
        EXPECT_EQ(rows.Last(100 + k, "forecolor"), "#FF7ED321") << k;
        EXPECT_EQ(rows.Last(200 + k, "textcolor"), "#FF666666") << k;
        EXPECT_EQ(rows.Last(200 + k, "text"), "100%") << k;
        EXPECT_EQ(rows.Last(100 + k, "value"), "100") << k;
    }
    for (int k : {1, 2, 4, 6}) {
        EXPECT_EQ(rows.Last(100 + k, "forecolor"), "#FFF1707A") << k;
        EXPECT_EQ(rows.Last(200 + k, "textcolor"), "#FFF1707A") << k;
        EXPECT_EQ(rows.Last(200 + k, "text"), "失败") << k;
    }
    // A tool that could not start shows no progress at all.
    EXPECT_TRUE(rows.Of(104, "value").empty());
    EXPECT_TRUE(rows.Of(103, "forecolor").empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "tmp.pdf"));
}

TEST_F(WorkerTest, RowsTellWhyTheyFailedAndWhatWasLeftOutAndTheRunCountsThem) {
    KindRun run;
    std::filesystem::create_directories(dir / "pages");
    run.jobs[0] = JobFor(0, Fake({"ok", Out("a.pdf")}), Out("a.pdf"));
    run.jobs[1] = JobFor(1, Fake({"fail", "1", "OdCopyEx: b.dwg: section map damaged"}), Out("b.dxf"));
    run.jobs[2] = JobFor(2, Fake({"crash"}), Out("c.dxf"));
    run.jobs[3] = JobFor(3, Fake({"note", "OdCopyEx: AC1009 cannot hold RAY x1", Out("d.dxf")}), Out("d.dxf"));
    // two steps: the first fails, so the second finds nothing
    run.jobs[4] = JobFor(4, Fake({"fail", "1", "OdPdfExportEx: cannot read e.dwg"}), Out("pages"),
                         Fake({"nothing"}), Out("tmp.pdf"));
    run.jobs[5] = JobFor(5, Fake({"nothing"}), Out("f.dxf"));
    // A row converted before: its old tooltip and mark go when the job is taken.
    rows.SetAttribute({100}, "tooltip", "old");
    rows.SetAttribute({200}, "bkimage", row_style::kLossMark);
    run.Start(2, OnConverProc, stop, runner, rows);
    run.Join();

    const std::string fake = ToolName(Fake({}));
    const struct {
        int row;
        std::string tooltip, mark, text;
    } expected[] = {
        {0, "", "", "100%"},
        {1, "OdCopyEx: b.dwg: section map damaged", "", "失败"},
        {2, "转换程序异常退出 (signal 11)", "", "失败"},
        {3, "部分内容未转换：\nAC1009 cannot hold RAY x1", row_style::kLossMark, "100%"},
        {4, "第 1 步（" + fake + "）：OdPdfExportEx: cannot read e.dwg", "", "失败"},
        {5, "没有生成输出文件", "", "失败"},
    };
    for (const auto& e : expected) {
        EXPECT_EQ(rows.Last(100 + e.row, "tooltip"), e.tooltip) << e.row;
        EXPECT_EQ(rows.Last(200 + e.row, "tooltip"), e.tooltip) << e.row;
        EXPECT_EQ(rows.Last(200 + e.row, "bkimage"), e.mark) << e.row;
        EXPECT_EQ(rows.Last(200 + e.row, "text"), e.text) << e.row;
    }
    EXPECT_EQ(RunSummaryText(run.queue.tally), "完成 2 个，失败 4 个，有内容未转换 1 个");
}

TEST_F(WorkerTest, SlowFileDoesNotHoldUpTheOthers) {
    KindRun run;
    run.jobs[0] = JobFor(0, Fake({"slow", "2500", Out("slow")}), Out("slow"));
    for (int k = 1; k <= 3; ++k) run.jobs[k] = JobFor(k, Fake({"ok", Out(std::to_string(k))}), Out(std::to_string(k)));
    run.Start(2, OnConverProc, stop, runner, rows);
    run.Join();
    auto finished = [&](int k) {
        for (const auto& e : rows.Events())
            if (e.control == static_cast<std::uint64_t>(200 + k) && e.value == "100%") return e.at;
        return std::chrono::steady_clock::time_point::max();
    };
    for (int k = 1; k <= 3; ++k) EXPECT_LT(finished(k), finished(0)) << k;
}

TEST_F(WorkerTest, PdfJobsCompleteTheRowAndClearTheIntermediateFolder) {
    KindRun run;
    // pdf2dxf: one step ending at 95, the worker completes the row
    run.jobs[0] = JobFor(0, Fake({"ok", Out("a.dxf")}), Out("a.dxf"));
    // pdf2dwg: the intermediate folder holds the pages the first tool wrote
    std::filesystem::create_directories(dir / "work1");
    std::ofstream(dir / "work1" / "p2.dxf") << "x";
    run.jobs[1] = JobFor(1, Fake({"ok", Out("work1/p.dxf")}), Out("b.dwg"), Fake({"ok", Out("b.dwg")}),
                         Out("work1/p.dxf"));
    // an extra subfolder keeps the folder
    std::filesystem::create_directories(dir / "work2" / "sub");
    run.jobs[2] = JobFor(2, Fake({"ok", Out("work2/p.dxf")}), Out("c.dwg"), Fake({"ok", Out("c.dwg")}),
                         Out("work2/p.dxf"));
    // a tool that cannot start: "100%" first, then the failure
    run.jobs[3] = JobFor(3, {"/nonexistent/PDF2CAD.exe"}, Out("d.dxf"));
    run.Start(2, OnP2DConverProc, stop, runner, rows);
    run.Join();

    for (int k : {0, 1, 2}) EXPECT_EQ(rows.Last(200 + k, "text"), "100%") << k;
    EXPECT_FALSE(std::filesystem::exists(dir / "work1"));
    EXPECT_TRUE(std::filesystem::exists(dir / "work2" / "sub"));
    EXPECT_FALSE(std::filesystem::exists(dir / "work2" / "p.dxf"));
    EXPECT_EQ(rows.Of(203, "text"), (std::vector<std::string>{"100%", "失败"}));
}

TEST_F(WorkerTest, CadAndPdfRunsProceedTogether) {
    KindRun cad, pdf;
    for (int k = 0; k < 3; ++k) cad.jobs[k] = JobFor(k, Fake({"ok", Out("c" + std::to_string(k))}), Out("c" + std::to_string(k)));
    for (int k = 0; k < 3; ++k) pdf.jobs[k] = JobFor(10 + k, Fake({"ok", Out("p" + std::to_string(k))}), Out("p" + std::to_string(k)));
    cad.Start(2, OnConverProc, stop, runner, rows);
    pdf.Start(2, OnP2DConverProc, stop, runner, rows);
    cad.Join();
    pdf.Join();
    EXPECT_EQ(cad.done.load(), 2);
    EXPECT_EQ(pdf.done.load(), 2);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(rows.Last(200 + k, "text"), "100%");
        EXPECT_EQ(rows.Last(210 + k, "text"), "100%");
    }
    EXPECT_EQ(ReadLines(log).size(), 6u);
}

TEST_F(WorkerTest, StopEndsToolsTakesNoNewJobAndLeavesNoProcess) {
    KindRun run;
    for (int k = 0; k < 6; ++k) run.jobs[k] = JobFor(k, Fake({"hang"}), Out(std::to_string(k)));
    run.Start(3, OnConverProc, stop, runner, rows);
    // Each tool notes itself as it starts: wait until all three really run.
    while (ReadLines(log).size() < 3) std::this_thread::sleep_for(5ms);
    const auto before = std::chrono::steady_clock::now();
    stop = true;
    runner.Stop();
    run.Join();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 750ms);
    EXPECT_EQ(run.done.load(), 3);
    auto lines = ReadLines(log);
    EXPECT_EQ(lines.size(), 3u);  // no job taken after the stop
    for (const auto& l : lines) EXPECT_NE(::kill(std::stoi(l), 0), 0) << l;
    // Rows whose jobs were never taken keep their state.
    for (int k = 3; k < 6; ++k) EXPECT_TRUE(rows.Of(100 + k, "forecolor").empty());
}

TEST(IntermediateFolder, OnlyPlainFilesGoAndTheFolderWhenEmpty) {
    auto dir = FreshDir("clear");
    std::filesystem::create_directories(dir / "a");
    std::ofstream(dir / "a" / "x.dxf") << "x";
    std::ofstream(dir / "a" / ".hidden") << "x";
    ClearIntermediateFolder(platform::RealFileSystem(), (dir / "a").string());
    EXPECT_FALSE(std::filesystem::exists(dir / "a" / "x.dxf"));
    EXPECT_TRUE(std::filesystem::exists(dir / "a" / ".hidden"));  // names with a dot stay
    ClearIntermediateFolder(platform::RealFileSystem(), (dir / "missing").string());
}

}  // namespace
