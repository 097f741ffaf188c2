#pragma once
// The reports of a job array's tasks joined into one: the last record of every file,
// the files no task reported on, and the shards whose report is missing, so that a
// re-run with --skip-existing can finish exactly those.
#include <map>
#include <string>
#include <vector>

#include "batch/FileRecord.h"
#include "batch/RunCounts.h"

namespace batch {

struct ReportText {
    std::string name; // for messages
    std::string text;
};

struct MergedReport {
    RunPlan plan;                             // every file of every plan, sorted
    std::map<std::string, FileRecord> latest; // by input; a later report wins
    std::vector<std::string> missing;         // planned, no record
    std::vector<std::string> missingShards;   // "3/4": no plan of that shard
    std::vector<std::string> problems;        // "r.jsonl:7: not a report line"
    RunCounts counts;

    bool Complete() const {
        return counts.AllConverted() && missingShards.empty() && problems.empty();
    }
};

MergedReport MergeReports(const std::vector<ReportText>& reports);

} // namespace batch
