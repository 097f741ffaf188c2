#include "platform/Process.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "FileContents.h"
#include "TempDir.h"

using test_support::ReadFile;
using test_support::TempDir;

using namespace std::chrono_literals;
using platform::Process;
using platform::ProcessSpec;

namespace {

std::unique_ptr<Process> StartChild(std::vector<std::string> args, std::string workingDir = {}) {
    ProcessSpec spec;
    spec.argv = {TEST_CHILD};
    spec.argv.insert(spec.argv.end(), args.begin(), args.end());
    spec.workingDir = std::move(workingDir);
    return Process::Start(spec);
}

}  // namespace

TEST(ProcessTest, ReturnsExitCodeOfEndedProcess) {
    auto p = StartChild({"exit", "7"});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Wait(), 7);
    EXPECT_TRUE(p->HasEnded());
    EXPECT_EQ(p->Wait(), 7) << "a second wait gives the same status";
    p->Kill();  // harmless after the end
}

TEST(ProcessTest, CannotStartWhatIsNotAnExecutableProgram) {
    TempDir dir;
    std::ofstream(dir / "plain.txt") << "not a program";
    const std::vector<std::vector<std::string>> cases = {
        {},
        {dir / "missing.exe"},
        {dir / "plain.txt"},
        {dir.Path()},
        {"quillon-no-such-program-in-path"},
    };
    for (const auto& argv : cases) {
        ProcessSpec spec;
        spec.argv = argv;
        EXPECT_EQ(Process::Start(spec), nullptr) << (argv.empty() ? "(empty)" : argv[0]);
    }
}

TEST(ProcessTest, MissingWorkingFolderFailsTheStart) {
    EXPECT_EQ(StartChild({"exit", "0"}, "/nonexistent/quillon-folder"), nullptr);
}

TEST(ProcessTest, BareProgramNameIsFoundInPath) {
    EXPECT_FALSE(platform::FindProgram("sh").empty());
    EXPECT_EQ(platform::FindProgram("sh").front(), '/');
    EXPECT_TRUE(platform::FindProgram("quillon-no-such-program-in-path").empty());
    ProcessSpec spec;
    spec.argv = {"sh", "-c", "exit 3"};
    auto p = Process::Start(spec);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Wait(), 3);
}

TEST(ProcessTest, EveryArgumentArrivesWhole) {
    TempDir dir;
    const std::vector<std::string> args = {
        "with blank",  "\"quoted path\"", "it's",    "C:\\dir\\x.dwg", "中文 路径/图纸.dwg",
        "$HOME",       "*",               "a;b|c&d", "",               "  leading and trailing  ",
        "-dash start", "line\nbreak",
    };
    std::vector<std::string> childArgs = {"args", dir / "out"};
    childArgs.insert(childArgs.end(), args.begin(), args.end());
    auto p = StartChild(childArgs);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Wait(), 0);

    std::string expected;
    for (const auto& a : args) expected += a + '\0';
    EXPECT_EQ(ReadFile(dir / "out"), expected);
}

TEST(ProcessTest, RunsInTheGivenWorkingFolder) {
    TempDir dir;
    auto p = StartChild({"cwd", dir / "out"}, dir.Path());
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Wait(), 0);
    EXPECT_EQ(ReadFile(dir / "out"), dir.Path());
}

TEST(ProcessTest, ChildHasNullStdioAndNoInheritedDescriptors) {
    TempDir dir;
    // Opened without CLOEXEC on purpose: it must still not reach the child.
    const int leaky = open((dir / "leaky").c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(leaky, 0);
    auto p = StartChild({"fds", dir / "out"});
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->Wait(), 0);
    close(leaky);
    EXPECT_EQ(ReadFile(dir / "out"), "std0 null\nstd1 null\nstd2 null\n");
}

TEST(ProcessTest, KillEndsProcessWithSignalStatus) {
    auto p = StartChild({"sleep", "60000"});
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->WaitFor(20ms).has_value());
    EXPECT_FALSE(p->HasEnded());
    p->Kill();
    EXPECT_EQ(p->Wait(), 128 + SIGKILL);
    EXPECT_EQ(p->WaitFor(0ms), 128 + SIGKILL);
}

TEST(ProcessTest, KillFromAnotherThreadWakesABlockedWait) {
    auto p = StartChild({"sleep", "60000"});
    ASSERT_NE(p, nullptr);
    int status = -1;
    std::thread waiter([&] { status = p->Wait(); });
    std::thread timedWaiter([&] { p->WaitFor(std::chrono::minutes(1)); });
    std::this_thread::sleep_for(30ms);
    p->Kill();
    waiter.join();
    timedWaiter.join();
    EXPECT_EQ(status, 128 + SIGKILL);
}

TEST(ProcessTest, ConcurrentWaitsKillsAndPollsAgreeOnOneStatus) {
    // Many children ending while waits, polls and kills race: every caller must see
    // the one status, and nothing may be signalled after it was reaped.
    std::vector<std::unique_ptr<Process>> children;
    for (int i = 0; i < 16; ++i) children.push_back(StartChild({"sleep", i % 2 ? "1" : "60000"}));
    std::vector<std::thread> threads;
    std::vector<int> seen(children.size() * 2, -1);
    for (size_t i = 0; i < children.size(); ++i) {
        ASSERT_NE(children[i], nullptr);
        Process* p = children[i].get();
        threads.emplace_back([p, &seen, i] { seen[2 * i] = p->Wait(); });
        threads.emplace_back([p, &seen, i] {
            while (!p->HasEnded()) p->WaitFor(1ms);
            seen[2 * i + 1] = p->Wait();
        });
        threads.emplace_back([p] {
            for (int k = 0; k < 50; ++k) p->Kill();
        });
    }
    for (auto& t : threads) t.join();
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(seen[2 * i], seen[2 * i + 1]) << i;
        EXPECT_TRUE(seen[2 * i] == 0 || seen[2 * i] == 128 + SIGKILL) << seen[2 * i];
    }
}

TEST(ProcessTest, DestructorKillsAndReapsARunningChild) {
    pid_t pid;
    {
        auto p = StartChild({"sleep", "60000"});
        ASSERT_NE(p, nullptr);
        pid = p->Pid();
    }
    // Reaped: the pid is no longer a child of ours.
    const pid_t r = waitpid(pid, nullptr, WNOHANG);
    const int error = errno;
    EXPECT_EQ(r, -1);
    EXPECT_EQ(error, ECHILD);
}

TEST(ProcessTest, DetachedChildOutlivesItsObject) {
    pid_t pid;
    {
        auto p = StartChild({"sleep", "60000"});
        ASSERT_NE(p, nullptr);
        pid = p->Pid();
        p->Detach();
    }
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "still running, still ours";
    kill(pid, SIGKILL);
    EXPECT_EQ(waitpid(pid, nullptr, 0), pid);
}

namespace {

// Runs `script` under /bin/sh with its output captured; the bytes of each stream.
struct Captured {
    std::unique_ptr<Process> process;
    std::string out, err;
    platform::OutputSink Sink() {
        return [this](platform::OutputStream s, std::string_view data) {
            (s == platform::OutputStream::Out ? out : err).append(data);
        };
    }
};

Captured StartShell(const std::string& script) {
    ProcessSpec spec;
    spec.argv = {"/bin/sh", "-c", script};
    spec.captureOutput = true;
    Captured c;
    c.process = Process::Start(spec);
    return c;
}

}  // namespace

TEST(ProcessCaptureTest, FloodOfOutputArrivesWholeWithoutStallingTheChild) {
    // Far more than a pipe holds, on both streams, then an exit code.
    Captured c = StartShell("head -c 3000000 /dev/zero; head -c 200000 /dev/zero >&2; "
                            "echo last >&2; exit 3");
    ASSERT_NE(c.process, nullptr);
    EXPECT_EQ(c.process->Wait(c.Sink()), 3);
    EXPECT_EQ(c.out.size(), 3000000u);
    EXPECT_EQ(c.err.size(), 200005u);
    EXPECT_EQ(c.err.substr(c.err.size() - 5), "last\n");
    EXPECT_EQ(c.process->TermSignal(), 0);
}

TEST(ProcessCaptureTest, TimedWaitsHandOverOutputAsItComes) {
    Captured c = StartShell("echo first; sleep 0.3; echo second");
    ASSERT_NE(c.process, nullptr);
    // The first line arrives while the child still runs.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (c.out.empty() && std::chrono::steady_clock::now() < until)
        EXPECT_FALSE(c.process->WaitFor(20ms, c.Sink()).has_value());
    EXPECT_EQ(c.out, "first\n");
    EXPECT_EQ(c.process->Wait(c.Sink()), 0);
    EXPECT_EQ(c.out, "first\nsecond\n");
}

TEST(ProcessCaptureTest, WaitWithoutSinkDrainsAndKillTellsTheSignal) {
    // Nobody looks at the output: the waits still read it, so the child ends.
    Captured flood = StartShell("head -c 1000000 /dev/zero");
    ASSERT_NE(flood.process, nullptr);
    EXPECT_EQ(flood.process->Wait(), 0);

    Captured hang = StartShell("echo started; exec sleep 60");
    ASSERT_NE(hang.process, nullptr);
    while (hang.out.empty()) hang.process->WaitFor(10ms, hang.Sink());
    hang.process->Kill();
    EXPECT_EQ(hang.process->Wait(hang.Sink()), 128 + SIGKILL);
    EXPECT_EQ(hang.process->TermSignal(), SIGKILL);
}

TEST(ProcessCaptureTest, ADescendantHoldingThePipesDoesNotHoldUpTheWait) {
    // The shell ends at once; its background child keeps the pipes open for a minute.
    Captured c = StartShell("sleep 60 & echo $!");
    ASSERT_NE(c.process, nullptr);
    const auto before = std::chrono::steady_clock::now();
    EXPECT_EQ(c.process->Wait(c.Sink()), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - before, 30s);
    const int orphan = std::atoi(c.out.c_str());
    ASSERT_GT(orphan, 0) << c.out;
    kill(orphan, SIGKILL);
}

TEST(ProcessCaptureTest, ATimedWaitEndsOnTimeWhileTheProcessWritesWithoutPause) {
    // The reads never run dry; each wait must still end at its deadline.
    Captured c = StartShell("exec yes");
    ASSERT_NE(c.process, nullptr);
    std::size_t seen = 0;
    const platform::OutputSink count = [&](platform::OutputStream, std::string_view d) { seen += d.size(); };
    const auto before = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(c.process->WaitFor(20ms, count).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    EXPECT_GT(seen, 0u);
    c.process->Kill();
    EXPECT_EQ(c.process->Wait(), 128 + SIGKILL);
}

namespace {

// A zombie adopted by init until it is reaped counts as gone.
bool GoneSoon(pid_t pid) {
    for (int i = 0; i < 400; ++i) {
        if (kill(pid, 0) != 0) return true;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close != std::string::npos && line.compare(close + 2, 1, "Z") == 0) return true;
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Starts /bin/sh in a group of its own, with a background child whose pid it writes.
std::unique_ptr<Process> StartGroup(const std::string& script) {
    ProcessSpec spec;
    spec.argv = {"/bin/sh", "-c", script};
    spec.ownGroup = true;
    return Process::Start(spec);
}

pid_t ReadPid(const std::string& file) {
    for (int i = 0; i < 2000; ++i) {
        std::ifstream in(file);
        pid_t pid = 0;
        if (in >> pid && pid > 0) return pid;
        std::this_thread::sleep_for(5ms);
    }
    return -1;
}

}  // namespace

TEST(ProcessGroupTest, ChildLeadsItsOwnGroupAndKillEndsTheMembers) {
    TempDir dir;
    const std::string file = dir.Path() + "/child";
    auto p = StartGroup("sleep 60 & echo $! > " + file + ".part && mv " + file + ".part " + file + "; wait");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(getpgid(p->Pid()), p->Pid());
    EXPECT_NE(getpgid(p->Pid()), getpgrp());
    const pid_t child = ReadPid(file);
    ASSERT_GT(child, 0);
    EXPECT_EQ(getpgid(child), p->Pid());
    p->Kill();
    EXPECT_EQ(p->Wait(), 128 + SIGKILL);
    EXPECT_TRUE(GoneSoon(child));
}

TEST(ProcessGroupTest, MembersLeftWhenTheLeaderExitsEndWithIt) {
    TempDir dir;
    const std::string file = dir.Path() + "/child";
    auto p = StartGroup("sleep 60 & echo $! > " + file + ".part && mv " + file + ".part " + file);
    ASSERT_NE(p, nullptr);
    const pid_t child = ReadPid(file);
    EXPECT_EQ(p->Wait(), 0);
    ASSERT_GT(child, 0);
    EXPECT_TRUE(GoneSoon(child));
}

TEST(ProcessGroupTest, ProcessorTicksGrowOnlyWhileTheGroupWorks) {
    auto busy = StartGroup("while :; do :; done");
    auto idle = StartGroup("sleep 60");
    ASSERT_NE(busy, nullptr);
    ASSERT_NE(idle, nullptr);
    long long ticks = 0;
    for (int i = 0; i < 1000 && ticks == 0; ++i) {
        std::this_thread::sleep_for(10ms);
        ticks = busy->ProcessorTicks();
    }
    EXPECT_GT(ticks, 0);
    std::this_thread::sleep_for(100ms);  // past its start-up
    const long long idleBefore = idle->ProcessorTicks();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(idle->ProcessorTicks(), idleBefore);
    busy->Kill();
    busy->Wait();
    EXPECT_EQ(busy->ProcessorTicks(), 0);
}
