#include "ExportCommand.h"
#include "Sheets.h"

#include <cad/ReadDrawing.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dwf/PackageWriter.h>
#include <filesystem>
#include <fstream>

#include "outputfile/AtomicFile.h"
#include "outputfile/SameFile.h"
#include <sys/stat.h>
#include <unistd.h>

namespace oddwf {
namespace {
constexpr const char* kCreator = "Quillon OdDwfExportEx";

std::string Summary(const std::string& title, const dwf::w2d::Counts& c) {
    std::string out = "sheet '" + title + "': ";
    const std::pair<std::size_t, const char*> parts[] = {
        {c.lines, "lines"},       {c.polylines, "polylines"},
        {c.polygons, "polygons"}, {c.contourSets, "contour sets"},
        {c.circles, "circles"},   {c.circularArcs, "arcs"},
        {c.ellipses, "ellipses"}, {c.ellipticalArcs, "elliptical arcs"},
        {c.texts, "texts"},       {c.layers, "layers"},
    };
    bool first = true;
    for (auto [n, what] : parts) {
        if (n == 0)
            continue;
        out += (first ? "" : ", ") + std::to_string(n) + " " + what;
        first = false;
    }
    return first ? out + "empty" : out;
}

// The package appears under its name only when complete: readers never see half
// of one, and a failure leaves nothing behind.
bool WriteAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes,
                     std::string& error) {
    outputfile::AtomicFile file(path);
    {
        std::ofstream out(file.TempPath(), std::ios::binary | std::ios::trunc);
        if (!out.is_open()) {
            error = "cannot create " + path + ": " + std::strerror(errno);
            return false;
        }
        if (!out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size())) ||
            !out.flush()) {
            error = "cannot write " + path;
            return false;
        }
    }
    return file.Commit(error);
}
} // namespace

bool ParseExportCommand(const std::vector<std::string>& args, ExportCommand& cmd,
                        std::string& error) {
    if (args.size() != 3) {
        error = "usage: OdDwfExportEx.exe <input.dwg|dxf> <output.dwf> B6";
        return false;
    }
    if (args[2] != "B6") {
        error = "unknown format '" + args[2] + "' (B6: DWF 6 with binary graphics)";
        return false;
    }
    cmd.input = args[0];
    cmd.output = args[1];
    if (cmd.input.empty() || cmd.output.empty()) {
        error = "input and output paths must not be empty";
        return false;
    }
    return true;
}

int RunExportCommand(const ExportCommand& cmd, std::string& note, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(cmd.input, ec)) {
        error = "input file not found: " + cmd.input;
        return 1;
    }
    if (std::filesystem::exists(cmd.output, ec) && outputfile::SameFile(cmd.input, cmd.output)) {
        error = "output would overwrite the input: " + cmd.output;
        return 2;
    }
    cad::Drawing drawing;
    if (cad::Status s = cad::ReadDrawingFile(cmd.input, drawing); !s) {
        error = s.message;
        return 1;
    }
    std::vector<std::string> leftOut;
    std::vector<BuiltSheet> sheets = BuildSheets(drawing, kCreator, leftOut);

    std::vector<dwf::SheetPart> parts;
    for (BuiltSheet& s : sheets)
        parts.push_back(std::move(s.part));
    dwf::PackageInfo info;
    info.creator = kCreator;
    info.sourceFile = std::filesystem::path(cmd.input).filename().string();
    info.written = std::time(nullptr);
    std::vector<std::uint8_t> bytes;
    if (!dwf::WritePackage(parts, info, bytes, error))
        return 1;
    if (!WriteAtomically(cmd.output, bytes, error))
        return 1;

    note = "wrote " + cmd.output + " (" + std::to_string(parts.size()) + " sheet" +
           (parts.size() == 1 ? "" : "s") + ")";
    for (std::size_t i = 0; i < sheets.size(); ++i)
        note += "\n" + Summary(parts[i].title, sheets[i].counts);
    for (const std::string& l : leftOut)
        note += "\nleft out: " + l;
    return 0;
}

} // namespace oddwf
