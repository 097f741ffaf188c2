#pragma once
// How a job ended, judged from what its tools did and what is on disk, and the words
// the row and the log give it. The tools print one line on stderr when they fail and,
// when they leave something out, a note on stdout ("OdCopyEx: AC1009 cannot hold RAY
// x1; not decoded from the input, left out: ACAD_TABLE x1").
#include <string>
#include <vector>

#include "conversion/ToolRunner.h"

namespace conversion {

enum class JobEnd { Done, Lossy, Failed };

// One step as it ran: the tool's file name and what it did.
struct StepReport {
    std::string tool;
    ToolResult result;
};

struct JobOutcome {
    JobEnd end = JobEnd::Done;
    std::string text;  // Failed: why; Lossy: what was left out; Done: empty
    bool timedOut = false;  // the step it names was ended by the watchdog
};

// The reason of a step the watchdog ended.
inline constexpr const char* kTimedOutText = "转换超时";

// The job has failed when its output is missing. A step that failed although the
// output is there (a partial result) makes the job lossy, as does a note that names
// something left out.
JobOutcome JudgeJob(const std::vector<StepReport>& steps, bool outputExists);

// The log's record of a step: the tool, how it ended, its time, and its last line on
// stderr and on stdout.
std::string DescribeStep(const StepReport& step);
// The log's record of the end of the job of `input`.
std::string DescribeOutcome(const std::string& input, const JobOutcome& outcome);

// The tool's file name in an argv ("" for none).
std::string ToolName(const std::vector<std::string>& argv);
// The last line of `text` that holds more than blanks.
std::string LastLine(const std::string& text);

}  // namespace conversion
