#pragma once
#include <functional>

#include "conversion/ConversionWorker.h"

namespace conversion {

// Takes job indexes until the table is exhausted or the stop flag is found set, and
// hands each existing job to `process`. Gaps in the keys are passed over.
void RunJobLoop(const WorkerContext& ctx, const std::function<void(const ConvertJob&)>& process);

// Colours a row when its job is taken, and marks it failed.
void MarkRowRunning(const WorkerContext& ctx, const ConvertJob& job);
void MarkRowFailed(const WorkerContext& ctx, const ConvertJob& job);

ToolRunParam StepOf(const ConvertJob& job, bool second, int nStart, int nEnd);

}  // namespace conversion
