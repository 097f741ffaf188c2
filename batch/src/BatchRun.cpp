#include "batch/BatchRun.h"

#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "batch/ExistingOutput.h"
#include "batch/RunWorkFolder.h"
#include "conversion/ConversionWorker.h"
#include "conversion/ConverterTools.h"
#include "conversion/JobQueue.h"
#include "conversion/JobTableBuilder.h"
#include "conversion/Pdf2CadSettings.h"
#include "conversion/UniqueTimeStamps.h"
#include "platform/FileSystem.h"
#include "platform/LocalTime.h"
#include "platform/Processors.h"

namespace batch {

namespace fs = std::filesystem;

namespace {

struct PendingFile {
    std::string input;
    conversion::ConversionKind kind;
};

bool StepFailed(const conversion::ToolResult& r) {
    return !r.started || r.signal != 0 || r.exitCode != 0;
}

// A step ended by the terminal's Ctrl-C or by a termination request, or cut short by
// the stop, did not fail on its own.
bool Interrupted(const std::vector<conversion::StepReport>& steps, bool stopped) {
    for (const auto& step : steps) {
        if (!StepFailed(step.result))
            continue;
        if (stopped || step.result.signal == SIGINT || step.result.signal == SIGTERM)
            return true;
    }
    return false;
}

FileRecord RecordOf(const PendingFile& file, const conversion::ConvertJob& job,
                    const std::vector<conversion::StepReport>& steps,
                    const conversion::JobOutcome& outcome) {
    FileRecord r;
    r.input = file.input;
    r.kind = std::string(conversion::KindName(file.kind));
    const conversion::StepReport* deciding = nullptr;
    for (const auto& step : steps) {
        r.seconds += std::chrono::duration<double>(step.result.elapsed).count();
        if (!deciding && StepFailed(step.result))
            deciding = &step;
    }
    if (!deciding && !steps.empty())
        deciding = &steps.back();
    if (deciding && deciding->result.started) {
        if (deciding->result.signal)
            r.signal = deciding->result.signal;
        else
            r.exitCode = deciding->result.exitCode;
    }
    // Only an output that is there is named.
    if (outcome.end != conversion::JobEnd::Failed)
        r.output = job.strOutput;
    switch (outcome.end) {
    case conversion::JobEnd::Done:
        r.status = FileStatus::Done;
        break;
    case conversion::JobEnd::Lossy:
        r.status = FileStatus::Lossy;
        r.note = outcome.text;
        break;
    case conversion::JobEnd::Failed:
        r.status = FileStatus::Failed;
        r.reason = outcome.text;
        break;
    }
    return r;
}

// What a killed converter may have left: the output file, the folder of pages, or the
// file in its own folder with that folder.
void RemoveOutput(const conversion::ConvertJob& job, conversion::ConversionKind kind) {
    std::error_code ec;
    switch (conversion::RowOf(kind).output) {
    case conversion::OutputForm::File:
        fs::remove(job.strOutput, ec);
        break;
    case conversion::OutputForm::Folder:
        fs::remove_all(job.strOutput, ec);
        break;
    case conversion::OutputForm::FileInFolder:
        fs::remove(job.strOutput, ec);
        fs::remove(fs::path(job.strOutput).parent_path(), ec); // only when empty
        break;
    }
}

// A job that never ran, or failed, leaves no empty folder its build made for it.
void RemoveUnusedFolders(const conversion::ConvertJob& job, conversion::ConversionKind kind) {
    std::error_code ec;
    const auto form = conversion::RowOf(kind).output;
    if (form == conversion::OutputForm::Folder)
        fs::remove(job.strOutput, ec);
    if (form == conversion::OutputForm::FileInFolder)
        fs::remove(fs::path(job.strOutput).parent_path(), ec);
    if (kind == conversion::ConversionKind::Pdf2Dwg && !job.strTemp.empty())
        fs::remove(fs::path(job.strTemp).parent_path(), ec);
}

} // namespace

conversion::ConversionOptions OptionsForFile(const BatchRequest& request, const InputFile& file) {
    conversion::ConversionOptions o = request.options;
    if (request.outDir.empty())
        return o;
    o.toInputFolder = false;
    o.customFolder =
        file.subfolder.empty() ? request.outDir : request.outDir + "/" + file.subfolder;
    return o;
}

BatchRun::BatchRun(const BatchRequest& request, std::string moduleDir)
    : m_request(request), m_moduleDir(std::move(moduleDir)),
      m_runner(m_rows, platform::RealFileSystem()) {}

void BatchRun::Stop() {
    m_stop.store(true);
    m_runner.Stop();
}

void BatchRun::Run(const std::vector<InputFile>& files, const RecordSink& sink) {
    const platform::FileSystem& realFs = platform::RealFileSystem();
    const conversion::ConversionMode mode = m_request.mode;
    const RunWorkFolder work(m_moduleDir);
    if (work.Path().empty()) {
        m_problem =
            "cannot make a work folder in " + m_moduleDir + "output/ nor in the temporary folder";
        return;
    }
    // PDF2CAD.exe's settings as installed, with this run's page layout, in the run's own
    // folder: neither the window nor another batch sees the choice change under it.
    std::string settings;
    if (mode == conversion::ConversionMode::Pdf2Cad) {
        settings = work.Path() + "pdf2cad.ini";
        std::error_code ec;
        fs::copy_file(conversion::Pdf2CadSettingsPath(m_moduleDir), settings, ec);
        conversion::WritePdf2CadMultiPage(settings, m_request.options.severalFiles.value_or(false));
    }
    const conversion::BuildEnv env{m_moduleDir, realFs, {}, work.Path(), settings};

    // One set of stamps for every job, so that no two share an output or an
    // intermediate name whatever folder they write to.
    conversion::UniqueTimeStamps stamps(platform::SystemClock(), realFs);
    conversion::JobQueue queue;
    conversion::JobTable table;
    std::map<std::string, PendingFile> pending; // by input
    ExistingOutputs earlier;
    for (const InputFile& file : files) {
        if (m_stop.load())
            break;
        const conversion::ConversionOptions options = OptionsForFile(m_request, file);
        const auto kind = conversion::DecideKind(mode, options.targetDwg, file.path);
        if (!kind)
            continue; // the input scan lets in only files of the mode
        if (m_request.skipExisting) {
            if (auto output = earlier.FreshOutput(file.path, *kind, options)) {
                FileRecord r;
                r.input = file.path;
                r.output = *output;
                r.kind = std::string(conversion::KindName(*kind));
                r.status = FileStatus::Skipped;
                sink(r);
                continue;
            }
        }
        // A folder that cannot be made fails the job: the converter reports why.
        std::error_code ec;
        if (!options.customFolder.empty())
            fs::create_directories(options.customFolder, ec);
        const int key = static_cast<int>(table.size());
        table[key] = conversion::BuildConvertJob(file.path, options, env, stamps);
        pending[file.path] = {file.path, *kind};
    }
    queue.Load(std::move(table));
    m_runner.SetWatchdogLimits(conversion::LoadWatchdogLimits(m_moduleDir));

    std::mutex endedMutex; // guards pending and the sink
    const conversion::WorkerContext ctx{
        queue,
        m_stop,
        m_runner,
        m_rows,
        realFs,
        [] {},
        [&](const conversion::ConvertJob& job, const std::vector<conversion::StepReport>& steps,
            const conversion::JobOutcome& outcome) {
            std::lock_guard lock(endedMutex);
            const auto it = pending.find(job.strInput);
            if (it == pending.end())
                return;
            FileRecord r = RecordOf(it->second, job, steps, outcome);
            if (Interrupted(steps, m_runner.IsStopped())) {
                RemoveOutput(job, it->second.kind);
                r.status = FileStatus::Interrupted;
                r.note.clear();
                r.output.clear();
                if (r.reason.empty())
                    r.reason = "stopped before the converter ended";
            }
            // A failed job leaves nothing, not even the folder made for its pages.
            if (r.status == FileStatus::Failed)
                RemoveUnusedFolders(job, it->second.kind);
            pending.erase(it);
            sink(r);
        }};
    const conversion::WorkerProc proc =
        conversion::WorkerProcFor(conversion::JobTableForMode(mode));
    const unsigned wanted = m_request.jobs ? m_request.jobs : platform::ProcessorCount();
    const std::size_t workers = std::min<std::size_t>(wanted, queue.mapJobs.size());
    {
        std::vector<std::jthread> threads;
        for (std::size_t i = 0; i < workers; ++i)
            threads.emplace_back([&] { proc(ctx); });
    }
    if (!settings.empty())
        fs::remove(settings);
    for (const auto& [key, job] : queue.mapJobs)
        if (const auto it = pending.find(job.strInput); it != pending.end())
            RemoveUnusedFolders(job, it->second.kind);
}

} // namespace batch
