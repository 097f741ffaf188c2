#include "batch/FileRecord.h"

#include <array>
#include <nlohmann/json.hpp>

namespace batch {

namespace {

using json = nlohmann::ordered_json;

constexpr std::array<std::string_view, 5> kStatusWords{"done", "lossy", "failed", "interrupted",
                                                       "skipped"};

// Tools write UTF-8, but a cut or a broken tool may not: replace rather than throw.
std::string Dump(const json& j) {
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}

template <typename T> std::optional<T> Optional(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return std::nullopt;
    return it->get<T>();
}

} // namespace

std::string_view StatusWord(FileStatus status) {
    return kStatusWords[static_cast<std::size_t>(status)];
}

std::optional<FileStatus> StatusOfWord(std::string_view word) {
    for (std::size_t i = 0; i < kStatusWords.size(); ++i)
        if (kStatusWords[i] == word)
            return static_cast<FileStatus>(i);
    return std::nullopt;
}

bool Converted(FileStatus status) {
    return status == FileStatus::Done || status == FileStatus::Lossy ||
           status == FileStatus::Skipped;
}

std::string PlanLine(const RunPlan& plan) {
    return Dump({{"record", "plan"},
                 {"mode", plan.mode},
                 {"shard", plan.shard ? json(ShardText(*plan.shard)) : json(nullptr)},
                 {"inputs", plan.inputs}});
}

std::string RecordLine(const FileRecord& r) {
    json j = {{"record", "file"},
              {"input", r.input},
              {"output", r.output},
              {"kind", r.kind},
              {"status", StatusWord(r.status)},
              {"exit_code", r.exitCode ? json(*r.exitCode) : json(nullptr)},
              {"seconds", r.seconds}};
    if (r.signal)
        j["signal"] = *r.signal;
    if (!r.reason.empty())
        j["reason"] = r.reason;
    if (!r.note.empty())
        j["note"] = r.note;
    return Dump(j);
}

ReportLine ParseReportLine(std::string_view line) {
    ReportLine out;
    const json j = json::parse(line, nullptr, false);
    if (!j.is_object())
        return out;
    try {
        const std::string record = j.value("record", "");
        if (record == "plan") {
            RunPlan plan;
            plan.mode = j.value("mode", "");
            if (auto shard = Optional<std::string>(j, "shard")) {
                plan.shard = ParseShard(*shard);
                if (!plan.shard)
                    return out;
            }
            plan.inputs = j.at("inputs").get<std::vector<std::string>>();
            out.plan = std::move(plan);
        } else if (record == "file") {
            FileRecord r;
            r.input = j.at("input").get<std::string>();
            r.output = j.value("output", "");
            r.kind = j.value("kind", "");
            const auto status = StatusOfWord(j.at("status").get<std::string>());
            if (!status)
                return out;
            r.status = *status;
            r.exitCode = Optional<int>(j, "exit_code");
            r.signal = Optional<int>(j, "signal");
            r.seconds = j.value("seconds", 0.0);
            r.reason = j.value("reason", "");
            r.note = j.value("note", "");
            out.record = std::move(r);
        }
    } catch (const json::exception&) {
        return {}; // a line of the wrong shape is no record
    }
    return out;
}

} // namespace batch
