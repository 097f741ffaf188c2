#pragma once
// OnGenerateCmdLine: for one input, its kind, its output and intermediate names and
// the argument text of the first tool; and the second command line of two-step kinds.
#include <functional>
#include <optional>
#include <string>

#include "conversion/CommandLine.h"
#include "conversion/ConversionKind.h"
#include "conversion/ConversionOptions.h"

namespace platform {
class FileSystem;
}

namespace conversion {

class UniqueTimeStamps;

// One information record of the diagnostic log; the window passes its logger.
using LogSink = std::function<void(const std::string& record)>;

struct BuildEnv {
    std::string moduleDir;  // with trailing "/"
    const platform::FileSystem& fs;
    LogSink log;  // may be empty
};

struct CmdLineResult {
    CommandLine args;  // starts with Q(in); empty without a mode page
    std::optional<ConversionKind> kind;
    std::string strOutPath;
    std::string strTempPath;
    std::string strOutType;
    std::string strPageSize;
};

// Creates the folders its names need (results ignored) and logs
// "Enter OnGenerateCmdLine...\n", "CmdLine:" + text, "Out OnGenerateCmdLine...\n".
CmdLineResult OnGenerateCmdLine(const std::string& in, const ConversionOptions& options,
                                const BuildEnv& env, UniqueTimeStamps& stamps);

// The mudraw.exe line of cad2pic or the OdCopyEx.exe line of pdf2dwg; empty for
// every other kind. `output` is the job's final output.
CommandLine SecondCommandLine(const CmdLineResult& first, const std::string& output,
                              const BuildEnv& env);

}  // namespace conversion
