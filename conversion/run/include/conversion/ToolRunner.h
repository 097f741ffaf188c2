#pragma once
// Runs one converter command line as a child process and, while it runs, moves the
// row's bar on a timer to a random fraction of the step's range; once the tool has
// ended the bar counts on to the end of the range. Every running tool is registered
// under its process id, so that closing the program can end them all. Each step hands
// back what the tool did; judging and showing it is the caller's.
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "conversion/ConvertJob.h"
#include "conversion/RowUpdates.h"

namespace platform {
class Process;
class FileSystem;
}  // namespace platform

namespace conversion {

struct ToolRunParam {
    std::string strCmdLine;         // rendered, as logged
    std::vector<std::string> argv;  // what the tool is started with
    int nStart = 0;                 // progress value at which the step begins (0 or 50)
    int nEnd = 100;                 // nominal value at which it ends (50, 95 or 100)
    ControlRef pProgress;           // the row's bar, or none
    ControlRef pProgressValue;      // the row's percentage text
    ConvertJob job;                 // the job this step belongs to
};

// What the tool of one step did.
struct ToolResult {
    // Of each output stream the runner keeps this many bytes, the last ones.
    static constexpr std::size_t kOutputTail = 8 * 1024;

    bool started = false;  // false: the tool could not be started, the rest is unset
    bool timedOut = false; // the watchdog ended it (idle or over its time limit)
    int exitCode = -1;     // when it exited
    int signal = 0;        // the signal that ended it; 0 when it exited
    std::chrono::milliseconds elapsed{0};  // from its start to its end
    std::string out;                       // the end of its stdout
    std::string err;                       // the end of its stderr

    explicit operator bool() const { return started; }
};

// When the runner ends a hung tool: after `total` from its start, or once it has used no
// processor time (its process group as a whole) for `idle`. Zero turns a check off.
struct WatchdogLimits {
    std::chrono::milliseconds total = std::chrono::minutes(30);
    std::chrono::milliseconds idle = std::chrono::minutes(5);
};

inline constexpr const char* kRunSettingsFileName = "quillon.ini";
// The limits of "quillon.ini" in `moduleDir` (with its trailing "/"):
//   tool_timeout_minutes=30
//   tool_idle_minutes=5
// in minutes, fractions allowed; a missing file, key or unreadable value keeps the
// default.
WatchdogLimits LoadWatchdogLimits(const std::string& moduleDir);

// A registered tool: the job copy with the process that runs it.
struct RunningTool {
    ConvertJob job;
    std::shared_ptr<platform::Process> hProcess;
};

class CToolRunner {
public:
    // Chooses the fraction numerator 6..9 of a step (f = n / 10).
    using FractionSource = std::function<int()>;

    CToolRunner(RowUpdates& rows, const platform::FileSystem& fs);
    ~CToolRunner();
    CToolRunner(const CToolRunner&) = delete;
    CToolRunner& operator=(const CToolRunner&) = delete;

    // One step of a conversion job; registers the tool among the CAD processes.
    ToolResult ExecuteConvert(ToolRunParam run);
    // One step of a PDF-to-CAD job; registers the tool among the PDF processes.
    ToolResult ExecuteP2DConvert(ToolRunParam run);
    // Ends every registered tool and deletes its job's intermediate file; empties both
    // registries. Outputs stay.
    void TerminateAll();
    // The quit path: from now on no tool starts and no animation sleeps, then
    // TerminateAll. Irreversible.
    void Stop();
    bool IsStopped() const { return m_stop.stop_requested(); }

    void ClearCadProcesses();
    void ClearPdfProcesses();
    std::size_t CadProcessCount() const;
    std::size_t PdfProcessCount() const;

    void SetFractionSource(FractionSource source) { m_fraction = std::move(source); }
    // Steps that start from now on are watched with these limits.
    void SetWatchdogLimits(WatchdogLimits limits);
    WatchdogLimits GetWatchdogLimits() const;
    std::stop_token StopToken() const { return m_stop.get_token(); }

private:
    ToolResult Execute(ToolRunParam run, std::map<int, RunningTool>& registry);

    RowUpdates& m_rows;
    const platform::FileSystem& m_fs;
    FractionSource m_fraction;
    std::stop_source m_stop;
    mutable std::mutex m_mutex;  // guards both registries and the limits
    WatchdogLimits m_limits;
    std::map<int, RunningTool> m_mapCadProcesses;
    std::map<int, RunningTool> m_mapPdfProcesses;
};

// The fraction as the original program drew it: seeded with the time in seconds,
// rand() mod 4 + 6.
int TimeSeededFraction();
// The same for a given seed: the first rand() after srand(seed) of the system the
// program was first written for (a linear congruential generator, multiplier 214013,
// increment 2531011, output bits 16-30), mod 4, plus 6.
int FractionForSeed(unsigned seed);

}  // namespace conversion
