#include <vector>

#include "JobLoop.h"
#include "JobReport.h"
#include "conversion/ConversionWorker.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/Paths.h"

namespace conversion {

void ClearIntermediateFolder(const platform::FileSystem& fs, const std::string& folder) {
    std::vector<platform::DirEntry> entries;
    if (!fs.ListDirectory(folder, entries)) return;
    for (const auto& e : entries) {
        if (e.name.empty() || e.name[0] == '.' || e.isDirectory) continue;
        fs.DeleteFile(folder + "/" + e.name);
    }
    fs.RemoveDirectory(folder);
}

unsigned OnP2DConverProc(const WorkerContext& ctx) {
    QLOG_INFO("Enter OnP2DConverProc....");
    const ExecuteStep execute = &CToolRunner::ExecuteP2DConvert;
    RunJobLoop(ctx, [&](const ConvertJob& job) {
        MarkRowRunning(ctx, job);
        ClearRowOutcome(ctx, job);
        QLOG_INFO(">>ExecuteConvert" + job.strCmdLine);
        std::vector<StepReport> steps;
        if (job.strCmdLine2.empty()) {
            steps.push_back(RunLoggedStep(ctx, execute, job, false, 0, 95));
            // The step ends at 95; completing the row is this worker's part.
            ctx.rows.SetText(job.pProgressValue, row_style::kDoneText);
            ctx.rows.SetValue(job.pProgress, 100);
        } else {
            QLOG_INFO(">>ExecuteConvert CmdLine2" + job.strCmdLine2);
            steps.push_back(RunLoggedStep(ctx, execute, job, false, 0, 50));
            steps.push_back(RunLoggedStep(ctx, execute, job, true, 50, 100));
            if (!job.strTemp.empty()) {
                ClearIntermediateFolder(ctx.fs, platform::GetParentDir(job.strTemp));
                ctx.fs.DeleteFile(job.strTemp);
            }
        }
        EndJob(ctx, job, steps, !job.strOutput.empty() && ctx.fs.Exists(job.strOutput));
    });
    ctx.postWorkerDone();
    QLOG_INFO(">>out OnP2DConverProc....");
    return 0;
}

}  // namespace conversion
