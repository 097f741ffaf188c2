#include "BatchProgram.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Process.h"

namespace batch_test {

namespace fs = std::filesystem;

namespace {

Ran RunCaptured(const std::vector<std::string>& argv, std::chrono::seconds limit) {
    Ran ran;
    auto process = platform::Process::Start(
        {.argv = argv, .workingDir = {}, .keepStdio = false, .captureOutput = true});
    if (!process)
        return ran;
    const platform::OutputSink sink = [&](platform::OutputStream s, std::string_view data) {
        (s == platform::OutputStream::Out ? ran.out : ran.err).append(data);
    };
    const auto status = process->WaitFor(limit, sink);
    if (!status) {
        process->Kill();
        process->Wait(sink);
        return ran;
    }
    ran.exitCode = *status;
    return ran;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t'))
        fields.push_back(field);
    return fields;
}

} // namespace

Ran RunBatch(const std::vector<std::string>& args, const std::string& program,
             std::chrono::seconds limit) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunCaptured(argv, limit);
}

const FileLine* Report::Of(const std::string& input) const {
    for (const FileLine& f : files)
        if (f.input == input)
            return &f;
    return nullptr;
}

Report ReadReport(const std::string& path) {
    Report report;
    const Ran ran = RunCaptured(
        {"/usr/bin/python3", QUILLON_SOURCE_DIR "/tests/integration/batch/read_report.py", path},
        std::chrono::seconds(60));
    if (ran.exitCode != 0)
        return report;
    report.read = true;
    std::istringstream lines(ran.out);
    std::string line;
    while (std::getline(lines, line)) {
        const auto f = Fields(line);
        if (f.empty())
            continue;
        if (f[0] == "plan" && f.size() >= 3) {
            report.mode = f[1];
            report.shard = f[2];
            report.inputs.assign(f.begin() + 3, f.end());
        } else if (f[0] == "file" && f.size() >= 6) {
            report.files.push_back({f[1], f[2], f[3], f[4], f[5], f.size() > 6 ? f[6] : ""});
        } else {
            report.bad.push_back(line);
        }
    }
    return report;
}

std::string PrivateProgram(const std::string& folder) {
    const fs::path build = fs::path(QUILLON_BATCH).parent_path();
    fs::create_directories(folder);
    fs::copy_file(QUILLON_BATCH, fs::path(folder) / "quillon-batch");
    fs::create_directory_symlink(build / "Tools", fs::path(folder) / "Tools");
    fs::create_symlink(build / "mudraw.exe", fs::path(folder) / "mudraw.exe");
    return (fs::path(folder) / "quillon-batch").string();
}

void WriteTinyDxf(const std::string& path) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary)
        << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n"
           "11\n10.0\n21\n10.0\n31\n0.0\n0\nENDSEC\n0\nEOF\n";
}

std::vector<std::string> FilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(fs::relative(it->path(), folder).string());
    std::sort(files.begin(), files.end());
    return files;
}

int PdfPages(const std::string& path) {
    const Ran ran = RunCaptured({"pdfinfo", path}, std::chrono::seconds(60));
    if (ran.exitCode != 0)
        return 0;
    const auto at = ran.out.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(ran.out.substr(at + 6));
}

} // namespace batch_test
