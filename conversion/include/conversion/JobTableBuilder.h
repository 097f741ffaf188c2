#pragma once
// OnGenerateInforToMap: the rows of a mode's list turned into the run's job table.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "conversion/CmdLineBuilder.h"
#include "conversion/ConversionOptions.h"
#include "conversion/ConvertJob.h"

namespace platform {
class Clock;
}

namespace conversion {

class UniqueTimeStamps;

// One input's job: its command lines, output and intermediate names. Folders its names
// need are created. A caller building jobs with several option values shares `stamps`
// among them, so that no two jobs share a name.
ConvertJob BuildConvertJob(const std::string& input, const ConversionOptions& options,
                           const BuildEnv& env, UniqueTimeStamps& stamps);

// What the builder needs of one list row.
struct JobRow {
    // User data of the row's "filename" control; nullopt when the row has none.
    std::optional<std::string> sourcePath;
    ControlRef progress;
    ControlRef progressValue;
};

using JobTable = std::map<int, ConvertJob>;  // keyed by the row's 0-based index

struct JobTableBuild {
    JobTable jobs;  // rows without a job leave a gap
    // Row index -> output path, to be set as the row's user data.
    std::map<int, std::string> rowOutputs;
};

// Builds one job per row in row order. stopRequested is asked before every row; once
// it answers true the rows left get no job. Mode None builds nothing.
JobTableBuild OnGenerateInforToMap(const std::vector<JobRow>& rows,
                                   const ConversionOptions& options, const BuildEnv& env,
                                   const platform::Clock& clock,
                                   const std::function<bool()>& stopRequested);

}  // namespace conversion
