#pragma once
// The two worker procedures of a run. Up to eight workers share one job table: each
// takes the next job index under the run's lock until none is left or the program
// stops, runs the job's steps through the tool runner, judges the job by what is on
// disk, and finally reports that it has ended.
#include <atomic>
#include <functional>
#include <vector>

#include "conversion/ConversionMode.h"
#include "conversion/ConvertJob.h"
#include "conversion/JobOutcome.h"
#include "conversion/JobQueue.h"
#include "conversion/RowUpdates.h"
#include "conversion/ToolRunner.h"

namespace platform {
class FileSystem;
}

namespace conversion {

// What one worker works on; everything is owned by the window and outlives the worker.
struct WorkerContext {
    JobQueue& queue;
    const std::atomic<bool>& stop;
    CToolRunner& runner;
    RowUpdates& rows;
    const platform::FileSystem& fs;
    std::function<void()> postWorkerDone;  // posts UM_WORKERDONE
    // Told every job's steps and how it was judged, on the worker's thread; may be empty.
    std::function<void(const ConvertJob&, const std::vector<StepReport>&, const JobOutcome&)>
        onJobEnd = {};
};

// Conversion worker: modes other than PDF to CAD.
unsigned OnConverProc(const WorkerContext& ctx);
// PDF-to-CAD worker.
unsigned OnP2DConverProc(const WorkerContext& ctx);

using WorkerProc = unsigned (*)(const WorkerContext& ctx);
// The worker procedure that runs a job table of the kind.
WorkerProc WorkerProcFor(JobTableKind kind);

// A finished job's output: a folder with at least one entry, else an existing path.
bool CadOutputExists(const platform::FileSystem& fs, const std::string& output);
// Deletes the plain files directly inside `folder` (names not starting with "."),
// then the folder itself when that left it empty.
void ClearIntermediateFolder(const platform::FileSystem& fs, const std::string& folder);

}  // namespace conversion
