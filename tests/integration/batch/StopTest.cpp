// Ctrl-C and a termination request: the running converters are ended, nothing they
// half wrote stays, and the report tells every file that ran. The converter here is a
// stand-in that writes part of its output and then hangs, so the stop always finds it
// mid-file.
#include <gtest/gtest.h>

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "BatchProgram.h"
#include "TempDir.h"
#include "platform/Process.h"

namespace {

namespace fs = std::filesystem;
using namespace batch_test;
using namespace std::chrono_literals;

constexpr const char* kHangingConverter = R"(#!/bin/sh
echo $$ >> "$(dirname "$0")/../pids"
printf '%%PDF-1.4 half' > "$2"
exec sleep 60
)";

// A program folder holding quillon-batch with the stand-in as its PDF exporter.
std::string ProgramWithHangingConverter(const test_support::TempDir& dir) {
    fs::create_directories(dir / "prog/Tools");
    fs::copy_file(QUILLON_BATCH, dir / "prog/quillon-batch");
    std::ofstream(dir / "prog/Tools/OdPdfExportEx.exe") << kHangingConverter;
    fs::permissions(dir / "prog/Tools/OdPdfExportEx.exe", fs::perms::owner_all);
    return dir / "prog/quillon-batch";
}

std::vector<int> Pids(const std::string& path) {
    std::vector<int> pids;
    std::ifstream in(path);
    for (int pid; in >> pid;)
        pids.push_back(pid);
    return pids;
}

bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    for (auto end = std::chrono::steady_clock::now() + limit;
         std::chrono::steady_clock::now() < end; std::this_thread::sleep_for(20ms))
        if (done())
            return true;
    return done();
}

TEST(BatchStop, EndsTheConvertersRemovesTheirHalfOutputsAndReportsWhatRan) {
    struct Case {
        const char* name;
        int signal;
        bool wholeGroup; // as a terminal's Ctrl-C: the converters get it too
    };
    for (const Case& c : {Case{"SIGINT", SIGINT, false}, Case{"SIGTERM", SIGTERM, false},
                          Case{"Ctrl-C", SIGINT, true}}) {
        SCOPED_TRACE(c.name);
        test_support::TempDir dir;
        const std::string program = ProgramWithHangingConverter(dir);
        for (const char* name : {"a", "b", "c", "d", "e"})
            WriteTinyDxf(dir / "in/" + name + ".dxf");

        auto batch = platform::Process::Start(
            {.argv = {"setsid", program, "--mode", "cad2pdf", "--jobs", "2", "--out", dir / "out",
                      "--report", dir / "r.jsonl", dir / "in"},
             .workingDir = {},
             .keepStdio = false,
             .captureOutput = true});
        ASSERT_TRUE(batch);
        std::string out;
        const platform::OutputSink sink = [&](platform::OutputStream, std::string_view d) {
            out.append(d);
        };
        // Both converters are running and have begun their outputs.
        ASSERT_TRUE(WaitUntil(
            [&] {
                batch->WaitFor(0ms, sink);
                return Pids(dir / "prog/pids").size() == 2 && FilesUnder(dir / "out").size() == 2;
            },
            20s));
        // setsid, not a group leader itself here, made the batch (same pid) the leader of a
        // process group of its own.
        ::kill(c.wholeGroup ? -batch->Pid() : batch->Pid(), c.signal);
        const auto status = batch->WaitFor(20s, sink);
        ASSERT_TRUE(status) << "still running after the stop";
        EXPECT_EQ(*status, 1) << out;

        EXPECT_EQ(FilesUnder(dir / "out"), std::vector<std::string>{});
        // An ended converter is reaped at once; one adopted by init is reaped a little later.
        for (int pid : Pids(dir / "prog/pids"))
            EXPECT_TRUE(WaitUntil([&] { return ::kill(pid, 0) != 0; }, 5s))
                << "converter " << pid << " lives";

        const Report report = ReadReport(dir / "r.jsonl");
        ASSERT_TRUE(report.read);
        EXPECT_TRUE(report.bad.empty());
        EXPECT_EQ(report.inputs.size(), 5u);
        ASSERT_EQ(report.files.size(), 2u);
        for (const FileLine& f : report.files) {
            EXPECT_EQ(f.status, "interrupted") << f.input;
            EXPECT_EQ(f.output, "");
        }
        EXPECT_NE(out.find("2 interrupted, 3 not run"), std::string::npos) << out;
    }
}

} // namespace
