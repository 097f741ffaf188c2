#include "conversion/ToolRunner.h"

#include <cstdint>
#include <ctime>
#include <optional>

#include <fstream>
#include <string>

#include "OutputTail.h"
#include "ProgressAnimation.h"
#include "platform/FileSystem.h"
#include "platform/InterruptibleSleep.h"
#include "platform/Process.h"

namespace conversion {

int FractionForSeed(unsigned seed) {
    // Unlike std::minstd_rand, whose first value for seeds four apart agrees mod 4, this
    // generator spreads neighbouring seconds over all four fractions.
    const std::uint32_t state = static_cast<std::uint32_t>(seed) * 214013u + 2531011u;
    const int rand = static_cast<int>((state >> 16) & 0x7FFF);
    return rand % 4 + 6;
}

int TimeSeededFraction() { return FractionForSeed(static_cast<unsigned>(std::time(nullptr))); }

namespace {

// How often a running step's processor time is looked at (a scan of /proc).
constexpr std::chrono::milliseconds kWatchPeriod(250);

// Ends a step that has run too long or has used no processor time for too long.
class StepWatchdog {
public:
    using Clock = std::chrono::steady_clock;
    StepWatchdog(WatchdogLimits limits, Clock::time_point start)
        : m_limits(limits), m_start(start), m_lastCheck(start), m_lastChange(start) {}

    // true when the step must be ended now.
    bool Expired(platform::Process& process) {
        const auto now = Clock::now();
        if (m_limits.total.count() > 0 && now - m_start >= m_limits.total) return true;
        if (m_limits.idle.count() <= 0 || now - m_lastCheck < kWatchPeriod) return false;
        m_lastCheck = now;
        const long long ticks = process.ProcessorTicks();
        if (ticks != m_lastTicks) {
            m_lastTicks = ticks;
            m_lastChange = now;
            return false;
        }
        return now - m_lastChange >= m_limits.idle;
    }

private:
    WatchdogLimits m_limits;
    Clock::time_point m_start, m_lastCheck, m_lastChange;
    long long m_lastTicks = -1;
};

std::chrono::milliseconds MinutesOf(const std::string& value, std::chrono::milliseconds fallback) {
    try {
        std::size_t used = 0;
        const double minutes = std::stod(value, &used);
        if (used == 0 || !(minutes >= 0) || minutes > 1e6) return fallback;
        return std::chrono::milliseconds(static_cast<long long>(minutes * 60000.0));
    } catch (...) {
        return fallback;
    }
}

}  // namespace

WatchdogLimits LoadWatchdogLimits(const std::string& moduleDir) {
    WatchdogLimits limits;
    std::ifstream in(moduleDir + kRunSettingsFileName);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "tool_timeout_minutes") limits.total = MinutesOf(value, limits.total);
        if (key == "tool_idle_minutes") limits.idle = MinutesOf(value, limits.idle);
    }
    return limits;
}

void CToolRunner::SetWatchdogLimits(WatchdogLimits limits) {
    std::lock_guard lock(m_mutex);
    m_limits = limits;
}

WatchdogLimits CToolRunner::GetWatchdogLimits() const {
    std::lock_guard lock(m_mutex);
    return m_limits;
}

CToolRunner::CToolRunner(RowUpdates& rows, const platform::FileSystem& fs)
    : m_rows(rows), m_fs(fs), m_fraction(TimeSeededFraction) {}

CToolRunner::~CToolRunner() { Stop(); }

ToolResult CToolRunner::ExecuteConvert(ToolRunParam run) {
    return Execute(std::move(run), m_mapCadProcesses);
}

ToolResult CToolRunner::ExecuteP2DConvert(ToolRunParam run) {
    return Execute(std::move(run), m_mapPdfProcesses);
}

ToolResult CToolRunner::Execute(ToolRunParam run, std::map<int, RunningTool>& registry) {
    ToolResult result;
    if (run.argv.empty() || IsStopped()) return result;
    const auto startedAt = std::chrono::steady_clock::now();
    std::shared_ptr<platform::Process> process =
        platform::Process::Start({.argv = run.argv, .captureOutput = true, .ownGroup = true});
    if (!process) return result;
    result.started = true;

    const float f = static_cast<float>(m_fraction()) / 10.0f;
    const int pid = process->Pid();
    WatchdogLimits limits;
    {
        std::lock_guard lock(m_mutex);
        limits = m_limits;
        // A stop that came while the tool was starting ends it here, so no tool
        // outlives the stop request.
        if (IsStopped()) {
            process->Kill();
        } else {
            RunningTool& entry = registry[pid];
            entry.job = run.job;
            entry.hProcess = process;
        }
    }

    // The first animation's pauses are the waits for the tool, so the worker's own
    // thread animates and no thread is needed per step. A stop ends every registered
    // tool, which ends these waits too.
    const std::stop_token stop = m_stop.get_token();
    OutputTail out(ToolResult::kOutputTail), err(ToolResult::kOutputTail);
    const platform::OutputSink sink = [&](platform::OutputStream stream, std::string_view data) {
        (stream == platform::OutputStream::Out ? out : err).Append(data);
    };
    std::optional<int> status;
    // The watchdog looks at the step between the waits: no thread of its own.
    StepWatchdog watchdog(limits, startedAt);
    const auto watch = [&] {
        if (status || result.timedOut || !watchdog.Expired(*process)) return;
        result.timedOut = true;
        process->Kill();
    };
    const int firstTarget = static_cast<int>(static_cast<float>(run.nEnd) * f);
    ProgressProc({run.nStart, firstTarget, run.pProgress, run.pProgressValue}, m_rows,
                 [&](std::chrono::milliseconds pause) {
                     status = process->WaitFor(pause, sink);
                     watch();
                     return status.has_value() || result.timedOut || stop.stop_requested();
                 });
    while (!status) {
        status = process->WaitFor(kWatchPeriod, sink);
        watch();
    }
    result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - startedAt);
    result.signal = process->TermSignal();
    result.exitCode = result.signal ? -1 : *status;
    result.out = out.Take();
    result.err = err.Take();

    const int secondFrom =
        static_cast<int>(static_cast<float>(run.nStart) + static_cast<float>(run.nEnd) * f);
    ProgressProc({secondFrom, run.nEnd, run.pProgress, run.pProgressValue}, m_rows,
                 [&](std::chrono::milliseconds pause) {
                     return !platform::SleepUnlessStopped(stop, pause);
                 });

    {
        std::lock_guard lock(m_mutex);
        auto it = registry.find(pid);
        if (it != registry.end() && it->second.hProcess == process) registry.erase(it);
    }
    if (run.nEnd == 100 && run.pProgress) {
        m_rows.SetText(run.pProgressValue, row_style::kDoneText);
        m_rows.SetValue(run.pProgress, 100);
    }
    return result;
}

void CToolRunner::TerminateAll() {
    std::lock_guard lock(m_mutex);
    for (auto* registry : {&m_mapCadProcesses, &m_mapPdfProcesses}) {
        for (auto& [pid, tool] : *registry) {
            tool.hProcess->Kill();
            if (!tool.job.strTemp.empty()) m_fs.DeleteFile(tool.job.strTemp);
        }
        registry->clear();
    }
}

void CToolRunner::Stop() {
    m_stop.request_stop();
    TerminateAll();
}

void CToolRunner::ClearCadProcesses() {
    std::lock_guard lock(m_mutex);
    m_mapCadProcesses.clear();
}

void CToolRunner::ClearPdfProcesses() {
    std::lock_guard lock(m_mutex);
    m_mapPdfProcesses.clear();
}

std::size_t CToolRunner::CadProcessCount() const {
    std::lock_guard lock(m_mutex);
    return m_mapCadProcesses.size();
}

std::size_t CToolRunner::PdfProcessCount() const {
    std::lock_guard lock(m_mutex);
    return m_mapPdfProcesses.size();
}

}  // namespace conversion
