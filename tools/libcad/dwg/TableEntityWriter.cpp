// ACAD_TABLE from its DXF groups: the block reference it is built on, then its cells
// (TableCells.cpp), the inverse of the reader's ReadTable.
#include <algorithm>

#include "EntityWriter.h"
#include "GroupValues.h"
#include "TableCells.h"
#include "TableFamily.h"
#include "cad/Handle.h"
#include "cad/Hex.h"

namespace cad::dwg {
namespace {

// The graphics a DXF gives before the table's first subclass (92 or 160 their size, 310
// the bytes); none when they do not add up to that size.
std::vector<uint8_t> Graphics(const cad::Tags& tags) {
    std::vector<uint8_t> bytes;
    long long size = -1;
    for (const cad::Tag& t : tags) {
        if (t.code == 100)
            break;
        if (t.code == 92 || t.code == 160)
            size = t.AsInt();
        if (t.code != 310)
            continue;
        for (size_t k = 0; k + 1 < t.value.size(); k += 2) {
            const int hi = HexDigit(t.value[k]), lo = HexDigit(t.value[k + 1]);
            if (hi < 0 || lo < 0)
                return {};
            bytes.push_back(uint8_t(hi << 4 | lo));
        }
    }
    return size == static_cast<long long>(bytes.size()) ? bytes : std::vector<uint8_t>();
}

// Whether the groups are those of a DXF of 2007 or later, whose cells hold values.
bool HoldsValues(const cad::UnknownEntity& u) {
    GroupValues table(u.tags, "AcDbTable");
    return std::any_of(table.begin(), table.end(),
                       [](const cad::Tag& t) { return t.code == 301 && t.value == "CELL_VALUE"; });
}

// The handle of the first group `code` after the entry `name` of a dictionary's or
// record's groups (0 when absent).
uint64_t After(const cad::Object* o, int nameCode, std::string_view name, int code) {
    if (!o)
        return 0;
    bool seen = false;
    for (const cad::Tag& t : o->tags) {
        seen = seen || (t.code == nameCode && t.value == name);
        if (seen && t.code == code)
            return ParseHandle(t.value);
    }
    return 0;
}

// The content of a 2010+ table: the TABLECONTENT its extension dictionary names through the
// ACAD_XREC_ROUNDTRIP record, as the writing program keeps it beside the table.
const cad::Object* ContentOf(const EntityJob& j) {
    if (!j.ctx.object)
        return nullptr;
    uint64_t dictionary = 0;
    bool inXdict = false;
    for (const cad::Tag& t : j.e.appData.get()) {
        inXdict = t.code == 102 ? t.value == "{ACAD_XDICTIONARY" : inXdict;
        if (inXdict && t.code == 360)
            dictionary = ParseHandle(t.value);
    }
    const cad::Object* record =
        j.ctx.object(After(j.ctx.object(dictionary), 3, "ACAD_XREC_ROUNDTRIP", 360));
    const cad::Object* content =
        j.ctx.object(After(record, 102, "ACAD_ROUNDTRIP_2008_TABLE_ENTITY", 360));
    return content && content->dxfName == "TABLECONTENT" ? content : nullptr;
}

// The placement: insertion point, scale, rotation, extrusion, no attributes.
void WritePlacement(EntityJob& j, const GroupValues& ref) {
    BitWriter& d = j.d();
    d.WriteBD3(ref.P3(10));
    WriteScale(d, cad::Vec3{ref.Real(41, 1), ref.Real(42, 1), ref.Real(43, 1)});
    d.WriteBD(Rad(ref.Real(50, 0)));
    d.WriteBD3(P3(j.e.extrusion));
    d.WriteB(false);
}

// From 2010: the content inside the table, between fields the writing program gives these
// values, then the direction and one range of rows without breaks.
std::string WriteTable2010(EntityJob& j, const cad::UnknownEntity& u, uint64_t block) {
    const cad::Object* content = ContentOf(j);
    if (!content)
        return "ACAD_TABLE (no table content)";
    GroupValues ref(u.tags, "AcDbBlockReference"), table(u.tags, "AcDbTable");
    BitWriter& d = j.d();
    WritePlacement(j, ref);
    j.w.Hd(5, block);
    d.WriteRC(0);
    j.w.Hd(4, 0);
    d.WriteBL(0);
    if (j.v() == Version::R2010)
        d.WriteB(true);
    if (j.v() >= Version::R2013)
        d.WriteBL(0);
    if (std::string why = EncodeTableFamily(*content, j.w); !why.empty())
        return "ACAD_TABLE (table content: " + why + ")";
    d.WriteBS(6);
    d.WriteBD3(table.P3(11, {1, 0, 0}));
    d.WriteBL(0); // no breaks
    d.WriteBL(1);
    d.WriteBD3(Point3{});
    d.WriteBL(0);
    d.WriteBL(int32_t(std::max<long long>(table.Int(91, 1) - 1, 0)));
    return {};
}

// The table's fields, from its type on.
std::string WriteTable(EntityJob& j, const cad::UnknownEntity& u, uint64_t block) {
    if (j.v() >= Version::R2010)
        return WriteTable2010(j, u, block);
    GroupValues ref(u.tags, "AcDbBlockReference"), table(u.tags, "AcDbTable");
    WritePlacement(j, ref);
    return WriteTableCells({table.begin(), table.end()}, block, j.w);
}

uint64_t BlockOf(const EntityJob& j, const cad::UnknownEntity& u) {
    const std::string name = GroupValues(u.tags, "AcDbBlockReference").Str(2);
    return name.empty() ? 0 : j.ctx.Find(RecordKind::Block, name);
}

int TypeOf(const EntityJob& j) {
    return j.ctx.classType ? j.ctx.classType("ACAD_TABLE") : 0;
}

} // namespace

bool TableEncodesWithCells(const EntityJob& j, const cad::UnknownEntity& u) {
    if (!(TableCellsStored(j.v()) || j.v() >= Version::R2010) || !BlockOf(j, u) ||
        TypeOf(j) < 500 || !GroupValues(u.tags, "AcDbTable").Find(171))
        return false;
    // A trial on a writer of its own: groups that do not describe the cells leave the
    // table to go as the reference to its block.
    ObjectWriter w(j.ctx);
    std::vector<EncodedObject> out;
    EntityEncoding result;
    EntityJob trial{j.ctx, j.e, j.place, w, out, result};
    trial.Begin(TypeOf(j), Graphics(u.tags));
    return WriteTable(trial, u, BlockOf(j, u)).empty();
}

bool EncodeTable(EntityJob& j, const cad::UnknownEntity& u) {
    j.Begin(TypeOf(j), Graphics(u.tags));
    if (std::string why = WriteTable(j, u, BlockOf(j, u)); !why.empty())
        return j.Fail(why);
    // Cells in the form of another version than the file's (values from 2007) are named as
    // converted.
    if (HoldsValues(u) != (j.v() >= Version::R2007))
        j.result.convertedTo = "ACAD_TABLE";
    j.End();
    return true;
}

} // namespace cad::dwg
