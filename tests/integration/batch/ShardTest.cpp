// Shards of one batch, run one after another as a job array's tasks would, convert
// every file exactly once, and their joined reports tell what is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "BatchProgram.h"
#include "IndependentReader.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace batch_test;

TEST(BatchShards, EveryFileIsConvertedByExactlyOneShard) {
    test_support::TempDir dir;
    std::vector<std::string> inputs;
    for (int i = 0; i < 7; ++i) {
        inputs.push_back(
            dir / ("in/" + std::string(i % 2 ? "x/" : "") + "f" + std::to_string(i) + ".dxf"));
        WriteTinyDxf(inputs.back());
    }
    std::sort(inputs.begin(), inputs.end());
    for (int n : {1, 2, 3, 4}) {
        SCOPED_TRACE("N=" + std::to_string(n));
        const std::string out = dir / ("out" + std::to_string(n));
        std::map<std::string, int> reported; // input -> shards that reported it
        std::vector<std::string> reports;
        for (int i = 1; i <= n; ++i) {
            const std::string shard = std::to_string(i) + "/" + std::to_string(n);
            reports.push_back(out + "-" + std::to_string(i) + ".jsonl");
            const Ran ran = RunBatch({"--mode", "cad2pdf", "--recursive", "--out", out, "--shard",
                                      shard, "--report", reports.back(), dir / "in"});
            EXPECT_EQ(ran.exitCode, 0) << ran.out << ran.err;
            const Report report = ReadReport(reports.back());
            EXPECT_EQ(report.shard, shard);
            for (const FileLine& f : report.files) {
                ++reported[f.input];
                EXPECT_EQ(f.status, "done");
            }
            EXPECT_EQ(report.files.size(), report.inputs.size());
        }
        EXPECT_EQ(reported.size(), inputs.size());
        for (const auto& [input, times] : reported)
            EXPECT_EQ(times, 1) << input;
        EXPECT_EQ(FilesUnder(out).size(), inputs.size());

        std::vector<std::string> merge{"--merge-reports", "--report", out + "-all.jsonl"};
        merge.insert(merge.end(), reports.begin(), reports.end());
        const Ran merged = RunBatch(merge);
        EXPECT_EQ(merged.exitCode, 0) << merged.out;
        const Report all = ReadReport(out + "-all.jsonl");
        EXPECT_EQ(all.inputs, inputs);
        EXPECT_EQ(all.files.size(), inputs.size());
    }
}

TEST(BatchShards, MergingTellsAShardWithoutReportAndItsFailures) {
    test_support::TempDir dir;
    for (const char* name : {"a", "b", "c", "d"})
        WriteTinyDxf(dir / "in/" + name + ".dxf");
    std::ofstream(dir / "in/e.dxf") << "garbage";
    for (const char* shard : {"1/3", "3/3"}) // shard 2 never ran
        RunBatch({"--mode", "cad2pdf", "--shard", shard, "--report",
                  dir / (std::string(1, shard[0]) + ".jsonl"), dir / "in"});
    const Ran merged = RunBatch({"--merge-reports", dir / "1.jsonl", dir / "3.jsonl"});
    EXPECT_EQ(merged.exitCode, 1);
    EXPECT_NE(merged.out.find("shard 2/3"), std::string::npos) << merged.out;
    // Dealt out in turn, shard 2 of 3 holds b.dxf and the broken e.dxf: what is known are
    // the three files of shards 1 and 3.
    EXPECT_NE(merged.out.find("3 files: 3 converted, 0 failed"), std::string::npos) << merged.out;

    RunBatch({"--mode", "cad2pdf", "--shard", "2/3", "--report", dir / "2.jsonl", dir / "in"});
    const Ran complete =
        RunBatch({"--merge-reports", dir / "1.jsonl", dir / "2.jsonl", dir / "3.jsonl"});
    EXPECT_EQ(complete.exitCode, 1);
    EXPECT_NE(complete.out.find("failed  " + dir / "in/e.dxf"), std::string::npos) << complete.out;
    EXPECT_NE(complete.out.find("5 files: 4 converted, 1 failed"), std::string::npos)
        << complete.out;
}

// The real drawings: every one gets exactly one record, and every PDF the report names
// is one pdfinfo reads.
TEST(BatchCorpus, EveryDrawingIsReportedAndItsPdfReadable) {
    const fs::path corpus = QUILLON_CORPUS_DIR;
    if (!fs::is_directory(corpus / "dwg") || !fs::is_directory(corpus / "dxf"))
        GTEST_SKIP() << "no corpus at " << corpus;
    test_support::TempDir dir;
    const Ran ran =
        RunBatch({"--mode", "cad2pdf", "--recursive", "--out", dir / "out", "--report",
                  dir / "r.jsonl", (corpus / "dwg").string(), (corpus / "dxf").string()});
    const Report report = ReadReport(dir / "r.jsonl");
    ASSERT_TRUE(report.read);
    EXPECT_TRUE(report.bad.empty());
    ASSERT_FALSE(report.inputs.empty());
    EXPECT_EQ(report.files.size(), report.inputs.size());
    bool allConverted = true;
    toolchain::IndependentReader reader;
    for (const FileLine& f : report.files) {
        const bool converted = f.status == "done" || f.status == "lossy";
        allConverted = allConverted && converted;
        if (converted)
            reader.Add(toolchain::Reader::Pdf, f.output);
        else
            EXPECT_FALSE(f.why.empty()) << f.input << " " << f.status;
    }
    EXPECT_EQ(ran.exitCode, allConverted ? 0 : 1);
    for (const auto& [path, findings] : reader.Run(dir.Path()))
        EXPECT_TRUE(findings.Ok()) << path << ": " << findings.Describe();
}

} // namespace
