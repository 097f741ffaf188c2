#include "CopyCommand.h"
#include "CopyNote.h"
#include <algorithm>
#include <cad/Cad.h>
#include <filesystem>
#include <outputfile/SameFile.h>

namespace odcopy {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}
} // namespace

bool ParseCopyCommand(const std::vector<std::string>& args, CopyCommand& cmd, std::string& error) {
    if (args.size() < 3 || args.size() > 4) {
        error = "usage: OdCopyEx.exe <input> <output> [ACAD12..ACAD2018|DWG2DXF|DXF2DWG] <dxf|dwg>";
        return false;
    }
    cmd.input = args[0];
    cmd.output = args[1];
    cmd.format = Lower(args.back());
    cmd.versionWord = args.size() == 4 ? Upper(args[2]) : "";
    if (cmd.format != "dxf" && cmd.format != "dwg") {
        error = "unknown output format '" + args.back() + "' (expected dxf or dwg)";
        return false;
    }
    if (cmd.input.empty() || cmd.output.empty()) {
        error = "input and output paths must not be empty";
        return false;
    }
    const std::string& v = cmd.versionWord;
    if (!v.empty() && v != "DWG2DXF" && v != "DXF2DWG" && !cad::VersionFromTargetWord(v)) {
        error = "unknown version word '" + args[2] + "'";
        return false;
    }
    return true;
}

int RunCopyCommand(const CopyCommand& cmd, std::string& error, std::string& note) {
    note.clear();
    if (cmd.format == "dwg") {
        error = "writing DWG is not supported; no output written";
        return 2;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(cmd.input, ec)) {
        error = "input file not found: " + cmd.input;
        return 1;
    }
    if (outputfile::SameFile(cmd.input, cmd.output)) {
        error = "output would overwrite the input: " + cmd.output;
        return 2;
    }
    cad::Drawing d;
    cad::ReadNotes notes;
    if (cad::Status s = cad::ReadDrawingFile(cmd.input, d, notes); !s) {
        error = s.message;
        return 1;
    }
    cad::DxfWriteOptions opt;
    opt.version = d.version;
    if (auto v = cad::VersionFromTargetWord(cmd.versionWord))
        opt.version = *v;
    cad::DxfWriteReport report;
    if (cad::Status s = cad::WriteDxf(d, cmd.output, opt, &report); !s) {
        error = s.message;
        return 1;
    }
    note = DescribeReport(d, report, opt.version, notes);
    return 0;
}

} // namespace odcopy
