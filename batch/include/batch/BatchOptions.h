#pragma once
// The command line of quillon-batch: one table of options in the words the window's
// pages show, turned into a request or into one line naming the bad option.
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch/Shard.h"
#include "conversion/ConversionOptions.h"

namespace batch {

struct BatchRequest {
    conversion::ConversionMode mode = conversion::ConversionMode::None;
    // What the mode's page holds with its default selections, changed by the options.
    conversion::ConversionOptions options;
    std::string outDir; // empty: each output beside its input
    bool recursive = false;
    unsigned jobs = 0; // 0: the processors available
    std::string reportPath;
    bool skipExisting = false;
    std::optional<Shard> shard;
    bool mergeReports = false; // the paths are reports to join
    bool help = false;
    std::vector<std::string> paths;
};

struct ParsedCommandLine {
    std::optional<BatchRequest> request;
    std::string error; // one line, naming the option, when request is empty
};

ParsedCommandLine ParseCommandLine(std::span<const std::string> args);

// The options page with its default selections, as the window opens it.
conversion::ConversionOptions DefaultOptions(conversion::ConversionMode mode);

std::string UsageText();

} // namespace batch
