#include "batch/MergeReports.h"

#include <set>
#include <sstream>

namespace batch {

MergedReport MergeReports(const std::vector<ReportText>& reports) {
    MergedReport m;
    std::set<std::string> inputs;
    std::map<std::size_t, std::set<std::size_t>> shardsSeen; // count -> indexes
    for (const ReportText& report : reports) {
        std::istringstream lines(report.text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number) {
            if (line.empty())
                continue;
            ReportLine parsed = ParseReportLine(line);
            if (parsed.plan) {
                if (m.plan.mode.empty())
                    m.plan.mode = parsed.plan->mode;
                if (parsed.plan->shard)
                    shardsSeen[parsed.plan->shard->count].insert(parsed.plan->shard->index);
                inputs.insert(parsed.plan->inputs.begin(), parsed.plan->inputs.end());
            } else if (parsed.record) {
                inputs.insert(parsed.record->input);
                m.latest[parsed.record->input] = std::move(*parsed.record);
            } else {
                m.problems.push_back(report.name + ":" + std::to_string(number) +
                                     ": not a report line");
            }
        }
    }
    for (const auto& [count, seen] : shardsSeen)
        for (std::size_t i = 1; i <= count; ++i)
            if (!seen.count(i))
                m.missingShards.push_back(ShardText({i, count}));
    m.plan.inputs.assign(inputs.begin(), inputs.end());
    m.counts.total = inputs.size();
    for (const std::string& input : m.plan.inputs) {
        const auto it = m.latest.find(input);
        if (it == m.latest.end())
            m.missing.push_back(input);
        else
            m.counts.Count(it->second.status);
    }
    return m;
}

} // namespace batch
