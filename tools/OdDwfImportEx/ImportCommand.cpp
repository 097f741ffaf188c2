#include "ImportCommand.h"
#include "DwfImport.h"
#include "cad/DxfWriter.h"
#include "cad/dwg/WriteDwg.h"
#include "dwf/DwfReader.h"
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace dwfimport {
namespace {

// A DWF larger than this is refused rather than read into memory.
constexpr std::uintmax_t MaxInputSize = 1ull << 30;

std::string LowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
    std::error_code ec;
    std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot open input file: " + path;
        return false;
    }
    if (size > MaxInputSize) {
        error = "input file is larger than 1 GiB: " + path;
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    out.resize(std::size_t(size));
    if (!f || !f.read(out.data(), std::streamsize(size))) {
        error = "cannot read input file: " + path;
        return false;
    }
    return true;
}

std::string Describe(const ImportReport& r, const std::vector<std::string>& fileNotes) {
    std::string note;
    auto add = [&](const std::string& s) { note += (note.empty() ? "" : "; ") + s; };
    for (const std::string& b : r.breaks)
        add(b);
    if (!r.leftOut.empty()) {
        std::string list;
        for (const auto& [what, n] : r.leftOut)
            list += (list.empty() ? "" : ", ") + what + " x" + std::to_string(n);
        add("left out: " + list);
    }
    for (const std::string& n : fileNotes)
        add(n);
    return note;
}

// The first reading of a stream is for what it says of itself and its count.
void SkipPrimitives(std::vector<dwf::w2d::Primitive>&) {}

} // namespace

bool ParseImportCommand(const std::vector<std::string>& args, ImportCommand& cmd,
                        std::string& error) {
    if (args.size() != 2) {
        error = "usage: OdDwfImportEx.exe <input.dwf> <output.dwg|output.dxf>";
        return false;
    }
    cmd = {args[0], args[1]};
    return true;
}

std::string RefuseOutput(const std::string& path) {
    std::string ext = LowerExtension(path);
    if (ext == ".dxf" || ext == ".dwg")
        return {};
    return "the output must end in .dwg or .dxf: " + path;
}

// The drawing is given up to the writer, which prepares it where it is (no copy).
cad::Status WriteDrawing(cad::Drawing&& d, const std::string& path,
                         std::map<std::string, std::size_t>& leftOut) {
    auto add = [&](const std::map<std::string, std::size_t>& m, const std::string& why) {
        for (const auto& [kind, n] : m)
            leftOut[kind + " (" + why + ")"] += n;
    };
    if (LowerExtension(path) == ".dwg") {
        cad::dwg::WriteNote note;
        cad::Status s = cad::dwg::WriteDwg(std::move(d), cad::Version::AC1032, path, note);
        add(note.dropped, "DWG cannot hold it");
        add(note.unowned, "no longer owned");
        add(note.leftOut, "the DWG writer cannot encode it");
        add(note.hollow, "nothing but its kind");
        return s;
    }
    cad::DxfWriteReport report;
    cad::Status s =
        cad::WriteDxf(std::move(d), path, cad::DxfWriteOptions{}, &report); // newest version
    add(report.dropped, "DXF cannot hold it");
    add(report.hollow, "nothing but its kind");
    return s;
}

int RunImport(const ImportCommand& cmd, std::string& error, std::string& note) {
    if (std::string why = RefuseOutput(cmd.output); !why.empty()) {
        error = why;
        return 2;
    }
    std::string bytes;
    if (!ReadFile(cmd.input, bytes, error))
        return 1;
    dwf::DwfFile file;
    if (!dwf::ReadDwf(bytes, file, error)) {
        error += ": " + cmd.input;
        return 1;
    }
    std::vector<ReadSheet> sheets;
    // Each stream is bounded; so is the file, whatever the number of its streams.
    constexpr std::size_t MaxPrimitives = 4'000'000;
    std::size_t primitives = 0, unread = 0;
    for (const dwf::Sheet& sheet : file.sheets) {
        ReadSheet& rs = sheets.emplace_back();
        rs.sheet = &sheet;
        for (const dwf::SheetStream& part : sheet.streams) {
            if (primitives >= MaxPrimitives) {
                ++unread;
                continue;
            }
            dwf::w2d::Stream& stream = rs.streams.emplace_back();
            if (!dwf::w2d::ReadW2d(part.bytes, stream, error, SkipPrimitives)) {
                error = "sheet \"" + sheet.title + "\": " + error + ": " + cmd.input;
                return 1;
            }
            // What follows encryption cannot be read: nothing of it passes for the sheet.
            if (stream.encrypted) {
                error = "an encrypted (password-protected) DWF: sheet \"" + sheet.title +
                        "\" cannot be read: " + cmd.input;
                return 1;
            }
            primitives += stream.primitiveCount;
        }
    }
    if (unread > 0)
        file.notes.push_back(std::to_string(unread) +
                             " stream(s) left out: the file holds more "
                             "than " +
                             std::to_string(MaxPrimitives) + " primitives");
    cad::Drawing drawing;
    ImportReport report;
    ImportSheets(sheets, std::filesystem::path(cmd.input).stem().string(), drawing, report);
    std::vector<std::string> pictures;
    cad::Status s = report.images.empty() ? cad::Status::Ok()
                                          : AttachImages(drawing, report.images, cmd.output,
                                                         pictures, report.leftOut);
    if (s)
        s = WriteDrawing(std::move(drawing), cmd.output, report.leftOut);
    if (!s) {
        // No output: not the drawing, nor the pictures that were to go with it.
        std::error_code ec;
        for (const std::string& p : pictures)
            std::filesystem::remove(p, ec);
        error = s.message;
        return 1;
    }
    note = Describe(report, file.notes);
    return 0;
}

} // namespace dwfimport
