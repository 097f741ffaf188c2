// Folders, their trees, the report and --skip-existing with the real converter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "BatchProgram.h"
#include "FileContents.h"
#include "IndependentReader.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace batch_test;

// A tree of small drawings, one broken one and a file of another kind.
struct Tree {
    test_support::TempDir dir;
    std::string in = dir / "in";
    std::string out = dir / "out";
    std::string report = dir / "report.jsonl";

    explicit Tree(bool withBroken = true) {
        WriteTinyDxf(in + "/a.dxf");
        WriteTinyDxf(in + "/sub/b.dxf");
        WriteTinyDxf(in + "/sub/deeper/c.dxf");
        std::ofstream(in + "/notes.txt") << "not a drawing";
        if (withBroken)
            std::ofstream(in + "/broken.dxf") << "0\nSECTION\n2\nENT";
    }
};

// The window's output name: the stem, the time it was made, the extension.
bool IsPdfNamedAfter(const std::string& output, const std::string& folder,
                     const std::string& stem) {
    static const std::regex stamp(R"(\d{4}-\d\d-\d\d_\d\d_\d\d_\d\d_\d{3}\.pdf)");
    const fs::path p(output);
    const std::string name = p.filename().string();
    return p.parent_path() == fs::path(folder) && name.starts_with(stem) &&
           std::regex_match(name.substr(stem.size()), stamp);
}

TEST(BatchFolders, ARecursiveRunKeepsTheTreeUnderOutAndReportsEveryFile) {
    Tree t;
    const Ran ran = RunBatch({"--mode", "cad2pdf", "--recursive", "--jobs", "2", "--out", t.out,
                              "--report", t.report, t.in});
    EXPECT_EQ(ran.exitCode, 1) << ran.out << ran.err;

    const Report report = ReadReport(t.report);
    ASSERT_TRUE(report.read);
    EXPECT_TRUE(report.bad.empty()) << report.bad.front();
    EXPECT_EQ(report.mode, "cad2pdf");
    EXPECT_EQ(report.inputs,
              (std::vector<std::string>{t.in + "/a.dxf", t.in + "/broken.dxf", t.in + "/sub/b.dxf",
                                        t.in + "/sub/deeper/c.dxf"}));
    ASSERT_EQ(report.files.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> converted{
        {"a", t.out}, {"sub/b", t.out + "/sub"}, {"sub/deeper/c", t.out + "/sub/deeper"}};
    for (const auto& [name, folder] : converted) {
        const FileLine* f = report.Of(t.in + "/" + name + ".dxf");
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->status, "done") << f->why;
        EXPECT_EQ(f->kind, "cad2pdf");
        EXPECT_EQ(f->exitCode, "0");
        EXPECT_TRUE(IsPdfNamedAfter(f->output, folder, fs::path(name).filename().string()))
            << f->output;
        EXPECT_EQ(PdfPages(f->output), 1) << f->output;
    }
    const FileLine* broken = report.Of(t.in + "/broken.dxf");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->status, "failed");
    EXPECT_EQ(broken->output, "");
    EXPECT_NE(broken->exitCode, "0");
    EXPECT_FALSE(broken->why.empty());
    // The tool's reason reaches the person running the batch too.
    EXPECT_NE(ran.out.find(broken->why), std::string::npos) << ran.out;
    EXPECT_EQ(FilesUnder(t.out).size(), 3u);
}

TEST(BatchFolders, WithoutRecursiveOnlyTheFolderItselfAndOutputsBesideTheInputs) {
    Tree t;
    const Ran ran = RunBatch({"--mode", "cad2pdf", "--report", t.report, t.in});
    EXPECT_EQ(ran.exitCode, 1) << ran.out << ran.err;
    const Report report = ReadReport(t.report);
    EXPECT_EQ(report.inputs, (std::vector<std::string>{t.in + "/a.dxf", t.in + "/broken.dxf"}));
    const FileLine* a = report.Of(t.in + "/a.dxf");
    ASSERT_TRUE(a);
    // Beside the input the name keeps the input's whole name, as in the window.
    EXPECT_TRUE(IsPdfNamedAfter(a->output, t.in, "a.dxf")) << a->output;
    EXPECT_FALSE(fs::exists(t.out));
    EXPECT_EQ(FilesUnder(t.in + "/sub").size(), 2u); // nothing written below
}

TEST(BatchFolders, PagesGoToAFolderPerDrawingAndNoIntermediateOrEmptyFolderStays) {
    Tree t;
    const std::string program = PrivateProgram(t.dir / "prog");
    const Ran ran = RunBatch(
        {"--mode", "cad2pic", "--recursive", "--out", t.out, "--report", t.report, t.in}, program);
    EXPECT_EQ(ran.exitCode, 1) << ran.out << ran.err;
    const Report report = ReadReport(t.report);
    toolchain::IndependentReader reader;
    for (const FileLine& f : report.files) {
        if (f.status != "done")
            continue;
        EXPECT_EQ(test_support::FileNamesIn(f.output), std::vector<std::string>{"1.png"})
            << f.output;
        reader.Add(toolchain::Reader::Image, f.output + "/1.png");
    }
    EXPECT_EQ(report.Of(t.in + "/broken.dxf")->status, "failed");
    for (const auto& [path, findings] : reader.Run(t.dir.Path()))
        EXPECT_TRUE(findings.Ok()) << path << ": " << findings.Describe();
    // Three folders of pages and the tree's two folders; none for the broken drawing.
    std::size_t folders = 0;
    for (const auto& e : fs::recursive_directory_iterator(t.out))
        folders += e.is_directory();
    EXPECT_EQ(folders, 5u);
    // The intermediate PDFs went, and with them the run's own work folder.
    EXPECT_EQ(FilesUnder(t.dir / "prog/output"), std::vector<std::string>{});
    EXPECT_TRUE(fs::is_empty(t.dir / "prog/output"));
}

TEST(BatchFolders, AReaderThatStopsReadingDoesNotEndTheRun) {
    Tree t;
    const std::string program = PrivateProgram(t.dir / "prog");
    // head leaves after the first line; the batch's later lines go to a closed pipe.
    const Ran ran = RunBatch(
        {"-c", "\"$0\" --mode cad2pdf --recursive --jobs 1 --report \"$1\" \"$2\" | head -1",
         program, t.report, t.in},
        "/bin/sh");
    EXPECT_EQ(ran.exitCode, 0) << ran.err;
    EXPECT_EQ(ReadReport(t.report).files.size(), 4u);
    EXPECT_TRUE(fs::is_empty(t.dir / "prog/output"));
}

TEST(BatchFolders, OutputsInsideTheInputTreeAreNotTakenForInputsNextTime) {
    Tree t(false);
    const std::string out = t.in + "/converted";
    const std::vector<std::string> args{"--mode",      "cad2version", "--format", "dxf",
                                        "--recursive", "--out",       out,        "--report",
                                        t.report,      t.in};
    ASSERT_EQ(RunBatch(args).exitCode, 0);
    const std::vector<std::string> first = ReadReport(t.report).inputs;
    ASSERT_EQ(first.size(), 3u);
    ASSERT_EQ(FilesUnder(out).size(), 3u);
    EXPECT_EQ(RunBatch(args).exitCode, 0);
    EXPECT_EQ(ReadReport(t.report).inputs, first);
    EXPECT_EQ(FilesUnder(out).size(), 6u);
}

TEST(BatchFolders, SkipExistingConvertsOnlyFilesWithoutANewerOutput) {
    Tree t(false);
    const std::vector<std::string> args{"--mode",   "cad2pdf", "--recursive",     "--out", t.out,
                                        "--report", t.report,  "--skip-existing", t.in};
    ASSERT_EQ(RunBatch(args).exitCode, 0);
    const std::vector<std::string> first = FilesUnder(t.out);
    ASSERT_EQ(first.size(), 3u);

    const Ran again = RunBatch(args);
    EXPECT_EQ(again.exitCode, 0) << again.out;
    const Report skipped = ReadReport(t.report);
    ASSERT_EQ(skipped.files.size(), 3u);
    for (const FileLine& f : skipped.files) {
        EXPECT_EQ(f.status, "skipped") << f.input;
        EXPECT_TRUE(fs::exists(f.output)) << f.output;
    }
    EXPECT_EQ(FilesUnder(t.out), first);

    // An input changed after its output was made is converted again, alone.
    const std::string changed = t.in + "/sub/b.dxf";
    fs::last_write_time(changed, fs::file_time_type::clock::now() + std::chrono::seconds(30));
    EXPECT_EQ(RunBatch(args).exitCode, 0);
    const Report third = ReadReport(t.report);
    for (const FileLine& f : third.files)
        EXPECT_EQ(f.status, f.input == changed ? "done" : "skipped") << f.input;
    EXPECT_EQ(FilesUnder(t.out).size(), 4u);
}

} // namespace
