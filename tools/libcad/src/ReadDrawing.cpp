#include "cad/ReadDrawing.h"
#include "DamagedValues.h"
#include "cad/DxfReader.h"
#include <cstring>
#include <fstream>
#ifdef CAD_HAVE_DWG_READER
#include "cad/dwg/ReadDwg.h"
#endif

namespace cad {

FileKind DetectFileKind(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    char head[64] = {};
    f.read(head, sizeof head);
    std::size_t n = static_cast<std::size_t>(f.gcount());
    if (n >= 22 && std::memcmp(head, "AutoCAD Binary DXF\r\n\x1a", 21) == 0)
        return FileKind::BinaryDxf;
    // "AC10nn" from R2.5 on; the oldest releases wrote "AC1.40", "AC2.10" ...
    if (n >= 6 && (std::memcmp(head, "AC10", 4) == 0 || std::memcmp(head, "AC1.", 4) == 0 ||
                   std::memcmp(head, "AC2.", 4) == 0))
        return FileKind::Dwg;
    // ASCII DXF: optional BOM / blank lines / 999 comments, then group 0 or 999.
    std::size_t i = 0;
    if (n >= 3 && std::memcmp(head, "\xEF\xBB\xBF", 3) == 0)
        i = 3;
    while (i < n && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n'))
        ++i;
    if (i < n && head[i] == '0')
        return FileKind::Dxf;
    if (i + 2 < n && std::memcmp(head + i, "999", 3) == 0)
        return FileKind::Dxf;
    return FileKind::Unknown;
}

bool HaveDwgReader() {
#ifdef CAD_HAVE_DWG_READER
    return true;
#else
    return false;
#endif
}

std::string DescribeDamage(const ReadNotes& notes) {
    if (!notes.damaged)
        return {};
    std::string s = "input is damaged";
    if (notes.damagedLeftOut.empty())
        return s;
    s += "; damaged, left out:";
    const char* sep = " ";
    for (const auto& [kind, n] : notes.damagedLeftOut) {
        s += sep + kind + " ×" + std::to_string(n);
        sep = ", ";
    }
    return s;
}

Status ReadDrawingFile(const std::string& path, Drawing& out) {
    ReadNotes notes;
    return ReadDrawingFile(path, out, notes);
}

namespace {
Status ReadAnyDrawing(const std::string& path, Drawing& out, ReadNotes& notes) {
    notes = {};
    switch (DetectFileKind(path)) {
    case FileKind::Dxf:
    case FileKind::BinaryDxf: {
        Status s = ReadDxf(path, out, notes.damagedLeftOut);
        notes.damaged = !notes.damagedLeftOut.empty();
        return s;
    }
    case FileKind::Dwg:
#ifdef CAD_HAVE_DWG_READER
    {
        dwg::ReadReport report;
        Status s = dwg::ReadDwg(path, out, report);
        notes.undecodedObjects = std::move(report.undecodedObjects);
        notes.damaged = report.Damaged();
        notes.damagedLeftOut = std::move(report.damagedLeftOut);
        notes.remarks = std::move(report.remarks);
        notes.keptAsProxy = std::move(report.keptAsProxy);
        if (s)
            LeaveOutDamaged(out, notes.damagedLeftOut);
        notes.damaged = notes.damaged || !notes.damagedLeftOut.empty();
        return s;
    }
#else
        return Status::Error("DWG input is not supported by this build");
#endif
    case FileKind::Unknown:
        break;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return Status::Error("cannot open input file: " + path);
    if (f.peek() == std::char_traits<char>::eof())
        return Status::Error("input file is empty: " + path);
    return Status::Error("input is neither DXF nor DWG: " + path);
}

bool HasEntities(const Drawing& d) {
    for (const Block& b : d.blocks)
        if (!b.entities.empty())
            return true;
    return false;
}
} // namespace

Status ReadDrawingFile(const std::string& path, Drawing& out, ReadNotes& notes) {
    Status s = ReadAnyDrawing(path, out, notes);
    // Damage that took every entity leaves nothing to convert.
    if (s && notes.damaged && !notes.damagedLeftOut.empty() && !HasEntities(out))
        return Status::Error("input is damaged and holds nothing usable: " + path);
    return s;
}

} // namespace cad
