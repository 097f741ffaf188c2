#pragma once
// quillon-batch run as a user runs it, and what it leaves: its exit status and
// output, its report as Python reads it, the files under a folder.
#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace batch_test {

struct Ran {
    int exitCode = -1; // -1: still running after the limit, then killed
    std::string out;
    std::string err;
};

// The program (by default the build's quillon-batch) with `args`, waited for at most
// `limit`.
Ran RunBatch(const std::vector<std::string>& args, const std::string& program = QUILLON_BATCH,
             std::chrono::seconds limit = std::chrono::seconds(120));

struct FileLine {
    std::string status, input, output, kind, exitCode, why;
};

struct Report {
    bool read = false;
    std::string mode, shard;         // shard "-" when none
    std::vector<std::string> inputs; // of the plan line
    std::vector<FileLine> files;     // in report order
    std::vector<std::string> bad;    // lines that are not what the report promises
    const FileLine* Of(const std::string& input) const;
};
Report ReadReport(const std::string& path);

// A copy of quillon-batch in `folder` with the build's converters, so that its work
// folder (`folder`/output) is its own; returns the program's path.
std::string PrivateProgram(const std::string& folder);

// A small drawing the converters read: one line on layer 0.
void WriteTinyDxf(const std::string& path);
// Regular files under `folder`, relative to it, sorted.
std::vector<std::string> FilesUnder(const std::string& folder);
// Pages of a PDF as pdfinfo reads them; 0 when it does not accept the file.
int PdfPages(const std::string& path);

} // namespace batch_test
