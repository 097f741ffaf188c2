#pragma once
// What a worker does around its steps so that the user and the log learn how each job
// went: every step's result is logged, the job's end is judged, logged, shown on the
// row (why it failed, what it left out) and counted for the run's summary.
#include <vector>

#include "conversion/ConversionWorker.h"
#include "conversion/JobOutcome.h"

namespace conversion {

using ExecuteStep = ToolResult (CToolRunner::*)(ToolRunParam);

// Runs the job's first or second command line from nStart to nEnd and logs the result.
StepReport RunLoggedStep(const WorkerContext& ctx, ExecuteStep execute, const ConvertJob& job,
                         bool second, int nStart, int nEnd);

// A row taken again loses what the last run showed of its end.
void ClearRowOutcome(const WorkerContext& ctx, const ConvertJob& job);

// Judges the job from its steps and whether its output is there, and tells it.
void EndJob(const WorkerContext& ctx, const ConvertJob& job, const std::vector<StepReport>& steps,
            bool outputExists);

}  // namespace conversion
