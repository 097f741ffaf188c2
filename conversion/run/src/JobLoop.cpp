#include "JobLoop.h"

namespace conversion {

WorkerProc WorkerProcFor(JobTableKind kind) {
    return kind == JobTableKind::Pdf ? OnP2DConverProc : OnConverProc;
}

void RunJobLoop(const WorkerContext& ctx, const std::function<void(const ConvertJob&)>& process) {
    JobQueue& q = ctx.queue;
    const int count = q.mapJobs.empty() ? 0 : q.mapJobs.rbegin()->first + 1;
    for (;;) {
        if (ctx.stop.load()) break;
        const ConvertJob* job = nullptr;
        {
            std::lock_guard lock(q.csJobs);
            const int i = q.nNextJob++;
            auto it = q.mapJobs.find(i);
            if (it != q.mapJobs.end()) job = &it->second;
        }
        if (job) process(*job);
        std::lock_guard lock(q.csJobs);
        if (q.nNextJob >= count) break;
    }
}

void MarkRowRunning(const WorkerContext& ctx, const ConvertJob& job) {
    ctx.rows.SetAttribute(job.pProgress, "forecolor", row_style::kRunningBar);
    ctx.rows.SetAttribute(job.pProgressValue, "textcolor", row_style::kRunningText);
}

void MarkRowFailed(const WorkerContext& ctx, const ConvertJob& job) {
    ctx.rows.SetAttribute(job.pProgress, "forecolor", row_style::kFailed);
    ctx.rows.SetAttribute(job.pProgressValue, "textcolor", row_style::kFailed);
    ctx.rows.SetText(job.pProgressValue, row_style::kFailedText);
}

ToolRunParam StepOf(const ConvertJob& job, bool second, int nStart, int nEnd) {
    ToolRunParam p;
    p.strCmdLine = second ? job.strCmdLine2 : job.strCmdLine;
    p.argv = second ? job.argvCmdLine2 : job.argvCmdLine;
    p.nStart = nStart;
    p.nEnd = nEnd;
    p.pProgress = job.pProgress;
    p.pProgressValue = job.pProgressValue;
    p.job = job;
    return p;
}

}  // namespace conversion
