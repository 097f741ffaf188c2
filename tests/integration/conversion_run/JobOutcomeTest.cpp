// How a job is judged from its steps and its output, and what the row and log say.
#include "conversion/JobOutcome.h"

#include <gtest/gtest.h>

#include <csignal>

using namespace conversion;
using namespace std::chrono_literals;

namespace {

StepReport Exited(std::string tool, int code, std::string err = {}, std::string out = {}) {
    StepReport s{std::move(tool), {}};
    s.result.started = true;
    s.result.exitCode = code;
    s.result.err = std::move(err);
    s.result.out = std::move(out);
    return s;
}

StepReport Signalled(std::string tool, int signal) {
    StepReport s = Exited(std::move(tool), -1);
    s.result.signal = signal;
    return s;
}

StepReport NotStarted(std::string tool) { return {std::move(tool), {}}; }

struct JudgeCase {
    const char* name;
    std::vector<StepReport> steps;
    bool outputExists;
    JobEnd end;
    std::string text;
};

TEST(JobOutcome, JudgedFromStepsAndOutput) {
    const std::string lossNote =
        "OdCopyEx: AC1009 converted LWPOLYLINE x3; AC1009 cannot hold RAY x1, XLINE x2; "
        "not decoded from the input, left out: ACAD_TABLE x1, objects VISUALSTYLE x2, "
        "MATERIAL x5, SUN x1, SCALE x9\n";
    const JudgeCase cases[] = {
        {"clean run", {Exited("OdCopyEx.exe", 0)}, true, JobEnd::Done, ""},
        {"the tool's last stderr line is the reason",
         {Exited("OdCopyEx.exe", 1, "reading a.dwg\nOdCopyEx: a.dwg: section map damaged\n\n")},
         false, JobEnd::Failed, "OdCopyEx: a.dwg: section map damaged"},
        {"silent failure", {Exited("OdCopyEx.exe", 4)}, false, JobEnd::Failed,
         "转换程序出错退出 (退出码 4)"},
        {"crash", {Signalled("OdCopyEx.exe", SIGSEGV)}, false, JobEnd::Failed,
         "转换程序异常退出 (signal 11)"},
        {"exit 0 but nothing written", {Exited("OdCopyEx.exe", 0)}, false, JobEnd::Failed,
         "没有生成输出文件"},
        {"missing tool", {NotStarted("OdCopyEx.exe")}, false, JobEnd::Failed,
         "无法启动转换程序 OdCopyEx.exe"},
        {"two steps: the first failed, the second then had nothing",
         {Exited("OdPdfExportEx.exe", 1, "OdPdfExportEx: cannot read a.dwg\n"),
          Exited("mudraw.exe", 1, "mudraw: cannot open tmp.pdf\n")},
         false, JobEnd::Failed, "第 1 步（OdPdfExportEx.exe）：OdPdfExportEx: cannot read a.dwg"},
        {"two steps: the second wrote nothing",
         {Exited("OdPdfExportEx.exe", 0), Exited("mudraw.exe", 0)}, false, JobEnd::Failed,
         "第 2 步（mudraw.exe）：没有生成输出文件"},
        {"a note that names losses: conversions are no loss, long lists are cut",
         {Exited("OdCopyEx.exe", 0, "", lossNote)}, true, JobEnd::Lossy,
         "部分内容未转换：\nAC1009 cannot hold RAY x1, XLINE x2\n"
         "not decoded from the input, left out: ACAD_TABLE x1, objects VISUALSTYLE x2, "
         "MATERIAL x5 …（另有 2 种）"},
        {"a note of conversions only", {Exited("OdCopyEx.exe", 0, "", "OdCopyEx: AC1009 converted LWPOLYLINE x3\n")},
         true, JobEnd::Done, ""},
        {"a failed step that left a partial output",
         {Exited("OdPdfExportEx.exe", 0), Exited("mudraw.exe", 1, "mudraw: page 3: broken stream\n")},
         true, JobEnd::Lossy, "部分内容未转换：\n第 2 步（mudraw.exe）：mudraw: page 3: broken stream"},
    };
    for (const JudgeCase& c : cases) {
        const JobOutcome o = JudgeJob(c.steps, c.outputExists);
        EXPECT_EQ(o.end, c.end) << c.name;
        EXPECT_EQ(o.text, c.text) << c.name;
    }
}

StepReport TimedOut(std::string tool, std::string err = {}) {
    StepReport s = Signalled(std::move(tool), SIGKILL);
    s.result.timedOut = true;
    s.result.err = std::move(err);
    return s;
}

TEST(JobOutcome, AStepTheWatchdogEndedFailsWithTheTimeout) {
    const JudgeCase cases[] = {
        {"one step, whatever it said last", {TimedOut("OdCopyEx.exe", "OdCopyEx: reading a.dwg\n")},
         false, JobEnd::Failed, "转换超时"},
        {"the second of two", {Exited("OdPdfExportEx.exe", 0), TimedOut("mudraw.exe")}, false,
         JobEnd::Failed, "第 2 步（mudraw.exe）：转换超时"},
        {"with a partial output", {Exited("OdPdfExportEx.exe", 0), TimedOut("mudraw.exe")}, true,
         JobEnd::Lossy, "部分内容未转换：\n第 2 步（mudraw.exe）：转换超时"},
    };
    for (const JudgeCase& c : cases) {
        const JobOutcome o = JudgeJob(c.steps, c.outputExists);
        EXPECT_EQ(o.end, c.end) << c.name;
        EXPECT_EQ(o.text, c.text) << c.name;
        EXPECT_TRUE(o.timedOut) << c.name;
    }
    EXPECT_FALSE(JudgeJob({Signalled("mudraw.exe", SIGKILL)}, false).timedOut);
    StepReport s = TimedOut("mudraw.exe");
    s.result.elapsed = 1500ms;
    EXPECT_EQ(DescribeStep(s), "<<mudraw.exe timed out (转换超时), ended by signal 9 after 1500 ms");
}

TEST(JobOutcome, LogRecordsEndTimeAndLastLines) {
    StepReport s = Exited("OdCopyEx.exe", 0, "warning: old header\n", "OdCopyEx: AC1009 cannot hold RAY x1\n");
    s.result.elapsed = 1234ms;
    EXPECT_EQ(DescribeStep(s), "<<OdCopyEx.exe exit 0 after 1234 ms; stderr: warning: old header; "
                               "stdout: OdCopyEx: AC1009 cannot hold RAY x1");
    EXPECT_EQ(DescribeStep(Signalled("mudraw.exe", SIGKILL)), "<<mudraw.exe ended by signal 9 after 0 ms");
    EXPECT_EQ(DescribeStep(NotStarted("PDF2CAD.exe")), "<<PDF2CAD.exe could not be started");
    EXPECT_EQ(DescribeOutcome("/d/a.dwg", {JobEnd::Failed, "没有生成输出文件"}),
              "<<job /d/a.dwg failed: 没有生成输出文件");
    EXPECT_EQ(DescribeOutcome("/d/b.dwg", {JobEnd::Lossy, "部分内容未转换：\nRAY x1"}),
              "<<job /d/b.dwg done, 部分内容未转换： RAY x1");
    EXPECT_EQ(DescribeOutcome("/d/c.dwg", {}), "<<job /d/c.dwg done");
    EXPECT_EQ(ToolName({"/opt/q/Tools/OdCopyEx.exe", "a"}), "OdCopyEx.exe");
}

}  // namespace
