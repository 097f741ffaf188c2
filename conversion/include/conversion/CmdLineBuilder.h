#pragma once
// OnGenerateCmdLine: for one input, its kind, its output and intermediate names, the
// argument text of the first tool and, for two-step kinds, the second command line.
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
    std::string moduleDir; // with trailing "/"
    const platform::FileSystem& fs;
    LogSink log; // may be empty
    // Folder of the intermediate files, with trailing "/"; empty: moduleDir + "output/".
    // A program that runs beside others from the same folder takes one of its own, so
    // that no two name the same intermediate file.
    std::string workDir = {};
    // The settings file PDF2CAD.exe is given; empty: the one beside it in Tools/.
    std::string pdf2cadSettings = {};
};

// The folder of the intermediate files (created when it is the module's "output/").
std::string WorkFolderOf(const BuildEnv& env);

struct CmdLineResult {
    CommandLine args; // starts with Q(in); empty without a mode page
    std::optional<ConversionKind> kind;
    // The job's output: a file, or for cad2pic the folder of the page images.
    std::string output;
    // The whole second command line of a two-step kind; empty for the others.
    CommandLine second;

    // The out-values callers read by name, derived from the kind's row: strOutPath is the
    // output except for pdf2dwg (B); strOutType the image type, the output's or the
    // input's extension as the row says; strPageSize the page size when it holds " * ".
    std::string strOutPath;
    std::string strTempPath;
    std::string strOutType;
    std::string strPageSize;
};

// Creates the folders its names need (results ignored) and logs
// "Enter OnGenerateCmdLine...\n", "CmdLine:" + text, "Out OnGenerateCmdLine...\n".
CmdLineResult OnGenerateCmdLine(const std::string& in, const ConversionOptions& options,
                                const BuildEnv& env, UniqueTimeStamps& stamps);

} // namespace conversion
