// Report lines read back as they were written, and the reports of several shards
// joined into what is done, failed and missing.
#include <gtest/gtest.h>

#include "batch/FileRecord.h"
#include "batch/MergeReports.h"

namespace {

using batch::FileRecord;
using batch::FileStatus;

FileRecord Record(std::string input, FileStatus status, std::string reason = "") {
    FileRecord r;
    r.input = std::move(input);
    r.output = batch::Converted(status) ? r.input + ".pdf" : "";
    r.kind = "cad2pdf";
    r.status = status;
    r.exitCode = status == FileStatus::Failed ? 1 : 0;
    r.seconds = 0.25;
    r.reason = std::move(reason);
    return r;
}

std::string Report(const batch::RunPlan& plan, const std::vector<FileRecord>& records) {
    std::string text = batch::PlanLine(plan) + "\n";
    for (const FileRecord& r : records)
        text += batch::RecordLine(r) + "\n";
    return text;
}

TEST(ReportLine, ReadsBackWhatWasWritten) {
    FileRecord r = Record("dir \"q\"/图纸\n1.dwg", FileStatus::Lossy);
    r.note = "部分内容未转换：\nAC1009 cannot hold RAY x1";
    r.signal = 9;
    r.exitCode.reset();
    const std::string line = batch::RecordLine(r);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    EXPECT_EQ(batch::ParseReportLine(line).record, r);

    const batch::RunPlan plan{"cad2pdf", batch::Shard{2, 3}, {"a.dwg", "b c.dwg"}};
    EXPECT_EQ(batch::ParseReportLine(batch::PlanLine(plan)).plan, plan);
}

TEST(ReportLine, AToolsBrokenTextStillGivesOneValidLine) {
    const FileRecord r = Record("a.dwg", FileStatus::Failed, std::string("bad \xC3 byte\xFF"));
    const batch::ReportLine back = batch::ParseReportLine(batch::RecordLine(r));
    ASSERT_TRUE(back.record);
    EXPECT_EQ(back.record->status, FileStatus::Failed);
    EXPECT_NE(back.record->reason.find("bad"), std::string::npos);
}

TEST(ReportLine, LinesOfAnotherShapeAreNoRecords) {
    for (const char* line : {"", "{", "[]", "{\"record\":\"file\"}",
                             "{\"record\":\"file\",\"input\":\"a\",\"status\":\"great\"}",
                             "{\"record\":\"plan\",\"inputs\":3}"}) {
        const auto parsed = batch::ParseReportLine(line);
        EXPECT_FALSE(parsed.plan || parsed.record) << line;
    }
}

TEST(MergeReports, TellsFailedAndMissingFilesAndShardsWithoutAReport) {
    const std::vector<batch::ReportText> reports{
        {"1.jsonl",
         Report({"cad2pdf", batch::Shard{1, 3}, {"a", "d"}},
                {Record("a", FileStatus::Done), Record("d", FileStatus::Failed, "broken")})},
        // Shard 2 ran out of time after its first file.
        {"2.jsonl",
         Report({"cad2pdf", batch::Shard{2, 3}, {"b", "e"}}, {Record("b", FileStatus::Lossy)})},
    };
    const batch::MergedReport m = batch::MergeReports(reports);
    EXPECT_EQ(m.plan.inputs, (std::vector<std::string>{"a", "b", "d", "e"}));
    EXPECT_EQ(m.missing, (std::vector<std::string>{"e"}));
    EXPECT_EQ(m.missingShards, (std::vector<std::string>{"3/3"}));
    EXPECT_EQ(m.counts.total, 4u);
    EXPECT_EQ(m.counts.done, 2u);
    EXPECT_EQ(m.counts.lossy, 1u);
    EXPECT_EQ(m.counts.failed, 1u);
    EXPECT_EQ(m.latest.at("d").reason, "broken");
    EXPECT_FALSE(m.Complete());
}

TEST(MergeReports, AReRunsReportWinsOverTheFirst) {
    const batch::RunPlan plan{"cad2pdf", batch::Shard{1, 1}, {"a", "b"}};
    const std::vector<batch::ReportText> reports{
        {"first",
         Report(plan, {Record("a", FileStatus::Done), Record("b", FileStatus::Interrupted)})},
        {"again", Report(plan, {Record("a", FileStatus::Skipped), Record("b", FileStatus::Done)})},
    };
    const batch::MergedReport m = batch::MergeReports(reports);
    EXPECT_TRUE(m.Complete());
    EXPECT_EQ(m.counts.skipped, 1u);
    EXPECT_EQ(m.latest.at("b").status, FileStatus::Done);
}

TEST(MergeReports, ABrokenLineIsToldNotDropped) {
    const batch::RunPlan plan{"cad2pdf", std::nullopt, {"a"}};
    const batch::MergedReport m = batch::MergeReports(
        {{"r.jsonl", Report(plan, {Record("a", FileStatus::Done)}) + "{\"record\":\"fi"}});
    EXPECT_EQ(m.problems, (std::vector<std::string>{"r.jsonl:3: not a report line"}));
    EXPECT_FALSE(m.Complete());
}

} // namespace
