#include "JobReport.h"

#include "JobLoop.h"
#include "platform/Log.h"

namespace conversion {

StepReport RunLoggedStep(const WorkerContext& ctx, ExecuteStep execute, const ConvertJob& job,
                         bool second, int nStart, int nEnd) {
    StepReport step;
    step.tool = ToolName(second ? job.argvCmdLine2 : job.argvCmdLine);
    step.result = (ctx.runner.*execute)(StepOf(job, second, nStart, nEnd));
    QLOG_INFO(DescribeStep(step));
    return step;
}

void ClearRowOutcome(const WorkerContext& ctx, const ConvertJob& job) {
    ctx.rows.SetAttribute(job.pProgress, "tooltip", "");
    ctx.rows.SetAttribute(job.pProgressValue, "tooltip", "");
    ctx.rows.SetAttribute(job.pProgressValue, "bkimage", "");
}

void EndJob(const WorkerContext& ctx, const ConvertJob& job, const std::vector<StepReport>& steps,
            bool outputExists) {
    const JobOutcome outcome = JudgeJob(steps, outputExists);
    QLOG_INFO(DescribeOutcome(job.strInput, outcome));
    if (outcome.end == JobEnd::Failed) MarkRowFailed(ctx, job);
    if (outcome.end == JobEnd::Lossy)
        ctx.rows.SetAttribute(job.pProgressValue, "bkimage", row_style::kLossMark);
    ctx.rows.SetAttribute(job.pProgress, "tooltip", outcome.text);
    ctx.rows.SetAttribute(job.pProgressValue, "tooltip", outcome.text);
    ctx.queue.tally.Count(outcome.end, outcome.timedOut);
    if (ctx.onJobEnd) ctx.onJobEnd(job, steps, outcome);
}

}  // namespace conversion
