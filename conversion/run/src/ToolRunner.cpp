#include "conversion/ToolRunner.h"

#include <cstdlib>
#include <ctime>
#include <random>
#include <thread>

#include "ProgressAnimation.h"
#include "platform/Event.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"

namespace conversion {

int TimeSeededFraction() {
    std::minstd_rand rng(static_cast<std::minstd_rand::result_type>(std::time(nullptr)));
    return static_cast<int>(rng() % 4) + 6;
}

CToolRunner::CToolRunner(RowUpdates& rows, const platform::FileSystem& fs)
    : m_rows(rows), m_fs(fs), m_fraction(TimeSeededFraction) {}

CToolRunner::~CToolRunner() { Stop(); }

bool CToolRunner::ExecuteConvert(ToolRunParam run) {
    return Execute(std::move(run), m_mapCadProcesses);
}

bool CToolRunner::ExecuteP2DConvert(ToolRunParam run) {
    return Execute(std::move(run), m_mapPdfProcesses);
}

bool CToolRunner::Execute(ToolRunParam run, std::map<int, RunningTool>& registry) {
    if (run.argv.empty() || IsStopped()) return false;
    std::shared_ptr<platform::Process> process = platform::Process::Start({run.argv, {}, false});
    if (!process) return false;

    const float f = static_cast<float>(m_fraction()) / 10.0f;
    const int pid = process->Pid();
    {
        std::lock_guard lock(m_mutex);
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

    const std::stop_token stop = m_stop.get_token();
    platform::Event toolEnded;
    const int firstTarget = static_cast<int>(static_cast<float>(run.nEnd) * f);
    std::thread first([&] {
        ProgressProc({run.nStart, firstTarget, &toolEnded, run.pProgress, run.pProgressValue},
                     m_rows, stop);
    });
    process->Wait();
    toolEnded.Set();
    first.join();

    const int secondFrom =
        static_cast<int>(static_cast<float>(run.nStart) + static_cast<float>(run.nEnd) * f);
    ProgressProc({secondFrom, run.nEnd, nullptr, run.pProgress, run.pProgressValue}, m_rows, stop);

    {
        std::lock_guard lock(m_mutex);
        auto it = registry.find(pid);
        if (it != registry.end() && it->second.hProcess == process) registry.erase(it);
    }
    if (run.nEnd == 100 && run.pProgress) {
        m_rows.SetText(run.pProgressValue, row_style::kDoneText);
        m_rows.SetValue(run.pProgress, 100);
    }
    return true;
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
