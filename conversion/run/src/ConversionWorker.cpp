#include "conversion/ConversionWorker.h"

#include <vector>

#include "JobLoop.h"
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
    RunJobLoop(ctx, [&](const ConvertJob& job) {
        MarkRowRunning(ctx, job);
        QLOG_INFO(">>ExecuteConvert" + job.strCmdLine);
        if (job.strCmdLine2.empty() && !job.strCmdLine.empty()) {
            ctx.runner.ExecuteConvert(StepOf(job, false, 0, 100));
        } else {
            // The second step runs whatever the first one left.
            ctx.runner.ExecuteConvert(StepOf(job, false, 0, 50));
            ctx.runner.ExecuteConvert(StepOf(job, true, 50, 100));
            QLOG_INFO(">>ExecuteConvert CmdLine2" + job.strCmdLine2);
            if (!job.strTemp.empty()) ctx.fs.DeleteFile(job.strTemp);
        }
        if (!CadOutputExists(ctx.fs, job.strOutput)) MarkRowFailed(ctx, job);
    });
    ctx.postWorkerDone();
    QLOG_INFO("Out OnConverProc...\n");
    return 0;
}

}  // namespace conversion
