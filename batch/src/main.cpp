// quillon-batch: the window's conversions over many files without a window.
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

#include "batch/BatchOptions.h"
#include "batch/BatchRun.h"
#include "batch/InputFiles.h"
#include "batch/MergeReports.h"
#include "batch/ModeWords.h"
#include "batch/ProgressView.h"
#include "batch/ReportFile.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Terminal.h"
#include "platform/TerminationSignals.h"

namespace {

constexpr int kAllConverted = 0;
constexpr int kSomeNot = 1;
constexpr int kUsage = 2;

int UsageError(const std::string& line) {
    std::cerr << "quillon-batch: " << line << " (see --help)\n";
    return kUsage;
}

int Merge(const batch::BatchRequest& request) {
    std::vector<batch::ReportText> reports;
    for (const std::string& path : request.paths) {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return UsageError("cannot read report " + path);
        std::ostringstream text;
        text << in.rdbuf();
        reports.push_back({path, text.str()});
    }
    const batch::MergedReport merged = batch::MergeReports(reports);
    batch::ReportFile out;
    if (!out.Open(request.reportPath))
        return UsageError("--report: cannot write " + request.reportPath);
    out.WriteLine(batch::PlanLine(merged.plan));
    for (const auto& [input, record] : merged.latest)
        out.WriteLine(batch::RecordLine(record));

    for (const std::string& p : merged.problems)
        std::cout << "unreadable  " << p << "\n";
    for (const std::string& s : merged.missingShards)
        std::cout << "no report   shard " << s << "\n";
    for (const auto& [input, r] : merged.latest)
        if (!batch::Converted(r.status))
            std::cout << batch::StatusWord(r.status) << "  " << input << ": " << r.reason << "\n";
    for (const std::string& input : merged.missing)
        std::cout << "missing  " << input << "\n";
    std::cout << batch::SummaryLine(merged.counts) << std::endl;
    return merged.Complete() ? kAllConverted : kSomeNot;
}

int Convert(const batch::BatchRequest& request) {
    batch::InputScan scan =
        batch::CollectInputs(request.mode, request.paths, request.recursive, request.outDir);
    if (!scan.error.empty())
        return UsageError(scan.error);
    batch::RunPlan plan{std::string(batch::ModeWord(request.mode)), request.shard, {}};
    std::vector<batch::InputFile> files;
    for (std::size_t i = 0; i < scan.files.size(); ++i)
        if (!request.shard || batch::InShard(*request.shard, i)) {
            plan.inputs.push_back(scan.files[i].path);
            files.push_back(std::move(scan.files[i]));
        }

    batch::ReportFile report;
    if (!report.Open(request.reportPath))
        return UsageError("--report: cannot write " + request.reportPath);
    report.WriteLine(batch::PlanLine(plan));

    batch::RunCounts counts;
    counts.total = files.size();
    const auto view = batch::MakeProgressView(platform::StdoutIsTerminal(), std::cout);
    std::mutex viewMutex;
    view->RunStarted(counts);
    batch::BatchRun run(request, platform::GetModuleDir());
    {
        // Before any worker exists, so that the signals reach only the watcher.
        const platform::TerminationSignals signals([&](int) { run.Stop(); });
        run.Run(files, [&](const batch::FileRecord& record) {
            std::lock_guard lock(viewMutex);
            report.WriteLine(batch::RecordLine(record));
            counts.Count(record.status);
            view->FileEnded(record, counts);
        });
    }
    if (!run.Problem().empty()) {
        std::cerr << "quillon-batch: " << run.Problem() << "\n";
        return kSomeNot;
    }
    view->RunEnded(counts);
    return counts.AllConverted() && !run.Stopped() ? kAllConverted : kSomeNot;
}

} // namespace

int main(int argc, char** argv) {
    platform::SilenceLog();
    platform::IgnoreClosedOutput();
    const std::vector<std::string> args(argv + 1, argv + argc);
    const batch::ParsedCommandLine parsed = batch::ParseCommandLine(args);
    if (!parsed.request)
        return UsageError(parsed.error);
    const batch::BatchRequest& request = *parsed.request;
    if (request.help) {
        std::cout << batch::UsageText();
        return kAllConverted;
    }
    return request.mergeReports ? Merge(request) : Convert(request);
}
