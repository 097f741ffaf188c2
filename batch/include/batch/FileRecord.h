#pragma once
// One line of the report: how one file went. The first line of a report is the plan:
// the run's mode, its shard and every file it was given, so that joining the reports
// of a job array can tell which files no task reported on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/Shard.h"

namespace batch {

enum class FileStatus { Done, Lossy, Failed, Interrupted, Skipped };

std::string_view StatusWord(FileStatus status); // "done", "lossy", ...
std::optional<FileStatus> StatusOfWord(std::string_view word);
// Done, lossy and skipped files have their output.
bool Converted(FileStatus status);

struct FileRecord {
    std::string input;
    std::string output;
    std::string kind; // "cad2pdf", "pdf2dwg", ...
    FileStatus status = FileStatus::Done;
    std::optional<int> exitCode; // of the step that decided; none when no tool ran
    std::optional<int> signal;   // when a tool was ended by one
    double seconds = 0;          // all steps together
    std::string reason;          // failed, interrupted: why
    std::string note;            // lossy: what was left out
    bool operator==(const FileRecord&) const = default;
};

struct RunPlan {
    std::string mode;
    std::optional<Shard> shard;
    std::vector<std::string> inputs; // this run's files, sorted
    bool operator==(const RunPlan&) const = default;
};

// One line each, without the line end.
std::string PlanLine(const RunPlan& plan);
std::string RecordLine(const FileRecord& record);

// A report line read back: a plan, a file's record, or neither (not ours, broken).
struct ReportLine {
    std::optional<RunPlan> plan;
    std::optional<FileRecord> record;
};
ReportLine ParseReportLine(std::string_view line);

} // namespace batch
