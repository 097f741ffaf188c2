#include "CopyCommand.h"
#include "CopyNote.h"
#include <algorithm>
#include <cad/Cad.h>
#include <cad/dwg/WriteDwg.h>
#include <cad/proxy/GraphicsDamage.h>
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

namespace {

// The version a DWG is written in: the word's, else the input's (the writer has every
// version the model knows, R12 for the drawings older than it).
cad::Version DwgTarget(const std::string& word, cad::Version input) {
    return cad::VersionFromTargetWord(word).value_or(input);
}

cad::DxfWriteReport ReportOf(const cad::dwg::WriteNote& n) {
    cad::DxfWriteReport r;
    r.converted = n.converted;
    r.dropped = n.dropped;
    r.hollow = n.hollow;
    return r;
}

// What the note reads of the drawing once it is written: the kinds kept raw, with or without
// groups, and the objects' kinds. The drawing itself goes to the writer, which prepares it without
// a copy.
cad::Drawing RawKindsOf(const cad::Drawing& d) {
    cad::Drawing kinds;
    auto& out = kinds.ModelSpace().entities;
    for (const cad::Block& b : d.blocks)
        for (const cad::Entity& e : b.entities)
            if (const auto* u = e.As<cad::UnknownEntity>()) {
                cad::Entity stand;
                cad::UnknownEntity raw{u->dxfName, {}};
                if (!u->tags.empty())
                    raw.tags.push_back(u->tags.front());
                stand.data = std::move(raw);
                out.push_back(std::move(stand));
            }
    for (const cad::Object& o : d.objects) {
        cad::Object named;
        named.dxfName = o.dxfName;
        kinds.objects.push_back(std::move(named));
    }
    return kinds;
}

std::string Joined(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts)
        if (!p.empty())
            out += (out.empty() ? "" : "; ") + p;
    return out;
}

} // namespace

int RunCopyCommand(const CopyCommand& cmd, std::string& error, std::string& note) {
    note.clear();
    const bool toDwg = cmd.format == "dwg";
    if (auto word = cad::VersionFromTargetWord(cmd.versionWord);
        toDwg && word && !cad::dwg::CanWriteDwg(*word)) {
        error = "DWG " + std::string(cad::VersionName(*word)) + " (" + cmd.versionWord +
                ") cannot be written; no output written";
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
    const std::string damagedGraphics = cad::proxy::DescribeDamagedGraphics(d);
    if (toDwg) {
        const cad::Version v = DwgTarget(cmd.versionWord, d.version);
        cad::dwg::WriteNote written;
        const cad::Drawing kinds = RawKindsOf(d);
        if (cad::Status s = cad::dwg::WriteDwg(std::move(d), v, cmd.output, written); !s) {
            error = s.message;
            return 1;
        }
        const std::string leftOut = ListByKind(written.leftOut),
                          unowned = ListByKind(written.unowned);
        const std::string stored = ListByKind(written.stored);
        // What the writer carried on as stored is not among what the reader left out.
        for (const auto& [kind, n] : written.stored)
            if (auto it = notes.undecodedObjects.find(kind.substr(kind.find(' ') + 1));
                kind.starts_with("objects ") && it != notes.undecodedObjects.end())
                it->second -= std::min(it->second, n);
        note = Joined({DescribeReport(kinds, ReportOf(written), v, notes, written.leftOut),
                       stored.empty() ? "" : "kept as stored in the input: " + stored,
                       leftOut.empty() ? "" : "the DWG writer cannot encode, left out: " + leftOut,
                       unowned.empty() ? "" : "left out, no longer owned: " + unowned,
                       damagedGraphics});
        return 0;
    }
    cad::DxfWriteOptions opt;
    opt.version = d.version;
    if (auto v = cad::VersionFromTargetWord(cmd.versionWord))
        opt.version = *v;
    cad::DxfWriteReport report;
    const cad::Drawing kinds = RawKindsOf(d);
    if (cad::Status s = cad::WriteDxf(std::move(d), cmd.output, opt, &report); !s) {
        error = s.message;
        return 1;
    }
    // The DXF writer names objects by their kind alone; the note says what they are.
    std::map<std::string, std::size_t> unownedObjects;
    for (const auto& [kind, n] : report.unowned)
        unownedObjects["objects " + kind] += n;
    const std::string unowned = ListByKind(unownedObjects);
    note =
        Joined({DescribeReport(kinds, report, opt.version, notes),
                unowned.empty() ? "" : "left out, no longer owned: " + unowned, damagedGraphics});
    return 0;
}

} // namespace odcopy
