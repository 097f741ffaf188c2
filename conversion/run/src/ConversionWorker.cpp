#include "conversion/ConversionWorker.h"

#include <vector>

#include "JobLoop.h"
#include "JobReport.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace conversion {

bool CadOutputExists(const platform::FileSystem& fs, const std::string& output) {
    if (output.empty()) return false;
    if (fs.IsDirectory(output)) {
        std::vector<platform::DirEntry> entries;
        return fs.ListDirectory(output, entries) && !entries.empty();
    }
    return fs.Exists(output);
}

unsigned OnConverProc(const WorkerContext& ctx) {
    QLOG_INFO("Enter OnConverProc...\n");
    const ExecuteStep execute = &CToolRunner::ExecuteConvert;
    RunJobLoop(ctx, [&](const ConvertJob& job) {
        MarkRowRunning(ctx, job);
        ClearRowOutcome(ctx, job);
        QLOG_INFO(">>ExecuteConvert" + job.strCmdLine);
        std::vector<StepReport> steps;
        if (job.strCmdLine2.empty() && !job.strCmdLine.empty()) {
            steps.push_back(RunLoggedStep(ctx, execute, job, false, 0, 100));
        } else {
            // The second step runs whatever the first one left.
            steps.push_back(RunLoggedStep(ctx, execute, job, false, 0, 50));
            steps.push_back(RunLoggedStep(ctx, execute, job, true, 50, 100));
            QLOG_INFO(">>ExecuteConvert CmdLine2" + job.strCmdLine2);
            if (!job.strTemp.empty()) ctx.fs.DeleteFile(job.strTemp);
        }
        EndJob(ctx, job, steps, CadOutputExists(ctx.fs, job.strOutput));
    });
    ctx.postWorkerDone();
    QLOG_INFO("Out OnConverProc...\n");
    return 0;
}

}  // namespace conversion
