#pragma once
// Child processes started from an argument vector: no shell, no re-splitting, no
// console; stdin, stdout and stderr go to /dev/null unless asked otherwise.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ProcessSpec {
    std::vector<std::string> argv;  // argv[0] is the program's path (a bare name is
                                    // looked up in PATH; a relative path is taken
                                    // from the caller's folder, not workingDir)
    std::string workingDir;         // empty: the caller's
    bool keepStdio = false;         // true: inherit the caller's stdout and stderr
    bool captureOutput = false;     // true: stdout and stderr go to pipes that only the
                                    // waits read: wait for such a process, or it stalls
                                    // once a pipe is full
    bool ownGroup = false;          // true: the child leads a process group of its own;
                                    // Kill() then ends the whole group, and members left
                                    // when the child ends are ended with it (a member that
                                    // made a group or session of its own escapes)
};

enum class OutputStream { Out, Err };
// Receives a captured process's output as it arrives, on the thread that waits.
using OutputSink = std::function<void(OutputStream, std::string_view)>;

// Full path of an executable file named `name` in PATH; empty when there is none.
std::string FindProgram(const std::string& name);

class Process {
public:
    // Starts the process; nullptr when it cannot be started (missing program, not
    // executable, spawn failure).
    static std::unique_ptr<Process> Start(const ProcessSpec& spec);

    ~Process();  // kills (SIGKILL) and reaps a process that is still running
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    int Pid() const;
    // Blocks until the process has ended; returns its exit status (128+signal when
    // killed). Safe to call from one thread while Kill() is called from another.
    int Wait();
    // Waits at most `timeout`; nullopt when still running.
    std::optional<int> WaitFor(std::chrono::milliseconds timeout);
    // With captureOutput: wait as above and meanwhile hand what the process writes to
    // `sink`, so that a process writing without pause never blocks on a full pipe. Once
    // it has ended, what is left in the pipes is read before the status returns. The
    // waits without a sink read the output and drop it.
    int Wait(const OutputSink& sink);
    std::optional<int> WaitFor(std::chrono::milliseconds timeout, const OutputSink& sink);
    // The signal that ended the process; 0 when it exited or has not ended.
    int TermSignal();
    bool HasEnded();
    // SIGKILL (to the whole group with ownGroup); harmless after the process has ended.
    // Thread-safe.
    void Kill();
    // Processor time (user + system, in clock ticks) used so far by the process and,
    // with ownGroup, by every live member of its group, each with its reaped children.
    // Read from /proc; 0 once the process has ended.
    long long ProcessorTicks();
    // Lets the child run on after this object is gone: the destructor then neither
    // kills nor waits (the system reaps it once this process ends).
    void Detach();

private:
    struct Impl;
    explicit Process(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

}  // namespace platform
