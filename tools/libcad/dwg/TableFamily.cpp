// The table family's objects as field tables (FieldTable.h): TABLESTYLE in the form files
// up to 2007 store, CELLSTYLEMAP with its cell styles, TABLEGEOMETRY. One table each
// serves the reader and the writer.
#include "TableFamily.h"

#include <algorithm>

#include "CellValue.h"
#include "TableFields.h"
#include "TableStyle2010.h"
#include "cad/Handle.h"

namespace cad::dwg {
using namespace tablefields;
namespace {

using enum Op;
constexpr Version k2007 = Version::R2007;

// A border of a row style: lineweight, visibility, colour; codes advance by border.
constexpr Field kRowBorder[] = {
    {BS, 274, 0, "-2"},
    {B, 284, 0, "1"},
    {Color, 64, 422},
};

// The data, title and header rows of a style before 2010.
constexpr Field kRowStyle[] = {
    {StyleName, 7, 5},
    {BD, 140, 0, "0.18"},
    {BS, 170, 0, "1"},
    {Color, 62, 420},
    {Color, 63, 421},
    {B, 283},
    {Repeat, 0, 6, nullptr, Version::R13, Version::R2018, 1},
    {.op = Run, .run = kRowBorder},
    {End},
    {BL, 90, 0, "512", k2007},
    {BL, 91, 0, nullptr, k2007},
    {TV, 1, 0, nullptr, k2007},
};

constexpr Field kTableStyle[] = {
    {RC, 280, 0, nullptr, Version::R2010}, // the form's version, 2010 on
    {TV, 3},
    {BS, 70},
    {BS, 71},
    {BD, 40, 0, "0.06"},
    {BD, 41, 0, "0.06"},
    {B, 280},
    {B, 281},
    {Repeat, 0, 3},
    {.op = Run, .run = kRowStyle},
    {End},
};

// What a cell, a row, a column or a cell style shows: data type, format, alignment,
// colour, text style and height.
constexpr Field kContentFormat[] = {
    {Mark, 300, 0, "CONTENTFORMAT"},
    {Mark, 1, 0, "CONTENTFORMAT_BEGIN"},
    {BL, 90},
    {BL, 91},
    {BL, 92, 0, "512"},
    {BL, 93},
    {TV, 300},
    {BD, 40},
    {BD, 140, 0, "1"},
    {BL, 94, 0, "1"},
    {Color, 62, 420},
    {Handle, 340, 5},
    {BD, 144},
    {Mark, 309, 0, "CONTENTFORMAT_END"},
};

// One edge of a cell style (95: which), its grid line when the edge is named.
constexpr Field kGridFormat[] = {
    {BL, 95},
    {If, 95},
    {Mark, 302, 0, "GRIDFORMAT"},
    {Mark, 1, 0, "GRIDFORMAT_BEGIN"},
    {BL, 90},
    {BL, 91, 0, "1"},
    {Color, 62, 420},
    {BL, 92, 0, "-2"},
    {Handle, 340, 5},
    {BL, 93},
    {BD, 40},
    {Mark, 309, 0, "GRIDFORMAT_END"},
    {End},
};

constexpr Field kCellStyleData[] = {
    {Mark, 1, 0, "TABLEFORMAT_BEGIN"},
    {BL, 90, 0, "1"},
    {BS, 170},
    {If, 170, 1},
    {BL, 91},
    {BL, 92},
    {Color, 62, 420},
    {BL, 93, 0, "1"},
    {.op = Run, .run = kContentFormat},
    {BS, 171},
    {If, 171, 1},
    {Mark, 301, 0, "MARGIN"},
    {Mark, 1, 0, "CELLMARGIN_BEGIN"},
    {Repeat, 0, 6},
    {BD, 40},
    {End},
    {Mark, 309, 0, "CELLMARGIN_END"},
    {End},
    {BL, 94},
    {Repeat, 94},
    {.op = Run, .run = kGridFormat},
    {End},
    {End},
    {Mark, 309, 0, "TABLEFORMAT_END"},
};

// A cell style with its id (1 title, 2 header, 3 data, 4 table, 101.. custom), class and
// name.
constexpr Field kCellStyle[] = {
    {Mark, 300, 0, "CELLSTYLE"},
    {.op = Run, .run = kCellStyleData},
    {Mark, 1, 0, "CELLSTYLE_BEGIN"},
    {BL, 90},
    {BL, 91, 0, "2"},
    {TV, 300},
    {Mark, 309, 0, "CELLSTYLE_END"},
};

constexpr Field kCellStyleMap[] = {
    {BL, 90},
    {Repeat, 90},
    {.op = Run, .run = kCellStyle},
    {End},
};

// The 2010 form: the table's own cell style, then the title, header and data ones.
constexpr Field kTableStyleR24[] = {
    {RC, 280},
    {TV, 3},
    {BL, 90, 0, "8"},
    {BL, 91, 0, "101"},
    {Handle, 340, 3},
    {.op = Run, .run = kCellStyle},
    {BL, 92, 0, "3"},
    {Repeat, 92},
    {BL, 93},
    {.op = Run, .run = kCellStyle},
    {End},
};

// Named values of a column, row or cell.
constexpr Field kDataMap[] = {
    {Mark, 301, 0, "CUSTOMDATA"},
    {Mark, 1, 0, "DATAMAP_BEGIN"},
    {BL, 90},
    {Repeat, 90},
    {TV, 300},
    {Mark, 301, 0, "DATAMAP_VALUE"},
    {.op = Run, .run = kCellValue},
    {End},
    {Mark, 309, 0, "DATAMAP_END"},
};

constexpr Field kColumn[] = {
    {Mark, 300, 0, "COLUMN"},
    {Mark, 1, 0, "LINKEDTABLEDATACOLUMN_BEGIN"},
    {TV, 300},
    {BL, 91},
    {.op = Run, .run = kDataMap},
    {Mark, 309, 0, "LINKEDTABLEDATACOLUMN_END"},
    {Mark, 1, 0, "FORMATTEDTABLEDATACOLUMN_BEGIN"},
    {Mark, 300, 0, "COLUMNTABLEFORMAT"},
    {.op = Run, .run = kCellStyleData},
    {Mark, 309, 0, "FORMATTEDTABLEDATACOLUMN_END"},
    {Mark, 1, 0, "TABLECOLUMN_BEGIN"},
    {BL, 90},
    {BD, 40},
    {Mark, 309, 0, "TABLECOLUMN_END"},
};

// One content of a cell (90: 1 a value, 2 a field, 4 a block), its attributes and its
// own format.
constexpr Field kCellContent[] = {
    {Mark, 302, 0, "CONTENT"},
    {Mark, 1, 0, "CELLCONTENT_BEGIN"},
    {BL, 90},
    {If, 90, 0x1},
    {Mark, 300, 0, "VALUE"},
    {.op = Run, .run = kCellValue},
    {End},
    {If, 90, 0x6},
    {Handle, 340, 5},
    {End},
    {BL, 91},
    {Repeat, 91},
    {Handle, 330, 4},
    {TV, 301},
    {BL, 92},
    {End},
    {Mark, 309, 0, "CELLCONTENT_END"},
    {Mark, 1, 0, "FORMATTEDCELLCONTENT_BEGIN"},
    {BS, 170},
    {If, 170},
    {.op = Run, .run = kContentFormat},
    {End},
    {Mark, 309, 0, "FORMATTEDCELLCONTENT_END"},
};

// Where a cell's content sits, when the cell keeps it.
constexpr Field kContentGeometry[] = {
    {BD3, 10}, {BD3, 11}, {BD, 43}, {BD, 44}, {BD, 45}, {BD, 46}, {BL, 95},
};

constexpr Field kCell[] = {
    {Mark, 300, 0, "CELL"},
    {Mark, 1, 0, "LINKEDTABLEDATACELL_BEGIN"},
    {BL, 90},
    {TV, 300},
    {BL, 91},
    {.op = Run, .run = kDataMap},
    {BL, 92},
    {If, 92},
    {Handle, 340, 5},
    {BL, 93},
    {BL, 94},
    {BL, 96},
    {End},
    {BL, 95},
    {Repeat, 95},
    {.op = Run, .run = kCellContent},
    {End},
    {Mark, 309, 0, "LINKEDTABLEDATACELL_END"},
    {Mark, 1, 0, "FORMATTEDTABLEDATACELL_BEGIN"},
    {Mark, 300, 0, "CELLTABLEFORMAT"},
    {.op = Run, .run = kCellStyleData},
    {Mark, 309, 0, "FORMATTEDTABLEDATACELL_END"},
    {Mark, 1, 0, "TABLECELL_BEGIN"},
    {BL, 90},
    {BL, 91},
    {If, 91},
    {BL, 91},
    {BD, 40},
    {BD, 41},
    {BL, 94},
    {Handle, 330, 4},
    {If, 94},
    {.op = Run, .run = kContentGeometry},
    {End},
    {End},
    {Mark, 309, 0, "TABLECELL_END"},
};

constexpr Field kRow[] = {
    {Mark, 301, 0, "ROW"},
    {Mark, 1, 0, "LINKEDTABLEDATAROW_BEGIN"},
    {BL, 90},
    {Repeat, 90},
    {.op = Run, .run = kCell},
    {End},
    {BL, 91},
    {.op = Run, .run = kDataMap},
    {Mark, 309, 0, "LINKEDTABLEDATAROW_END"},
    {Mark, 1, 0, "FORMATTEDTABLEDATAROW_BEGIN"},
    {Mark, 300, 0, "ROWTABLEFORMAT"},
    {.op = Run, .run = kCellStyleData},
    {Mark, 309, 0, "FORMATTEDTABLEDATAROW_END"},
    {Mark, 1, 0, "TABLEROW_BEGIN"},
    {BL, 90},
    {BD, 40},
    {Mark, 309, 0, "TABLEROW_END"},
};

// A table's content: name and description, columns, rows of cells, the fields its cells
// hold, the table's own cell style, merged ranges and the table style.
constexpr Field kTableContent[] = {
    {TV, 1},
    {TV, 300},
    {Mark, 100, 0, "AcDbLinkedTableData"},
    {BL, 90},
    {Repeat, 90},
    {.op = Run, .run = kColumn},
    {End},
    {BL, 91},
    {Repeat, 91},
    {.op = Run, .run = kRow},
    {End},
    {BL, 92},
    {Repeat, 92},
    {Handle, 360, 3},
    {End},
    {Mark, 100, 0, "AcDbFormattedTableData"},
    {Mark, 300, 0, "TABLEFORMAT"},
    {.op = Run, .run = kCellStyleData},
    {BL, 90},
    {Repeat, 90},
    {BL, 91},
    {BL, 92},
    {BL, 93},
    {BL, 94},
    {End},
    {Mark, 100, 0, "AcDbTableContent"},
    {Handle, 340, 5},
};

// Rows by columns of cells, each with its contents' placement.
constexpr Field kTableGeometry[] = {
    {BL, 90},         {BL, 91}, {BL, 92},     {Repeat, 92}, {BL, 93},  {BD, 40}, {BD, 41},
    {Handle, 330, 4}, {BL, 94}, {Repeat, 94}, {BD3, 10},    {BD3, 11}, {BD, 43}, {BD, 44},
    {BD, 45},         {BD, 46}, {BL, 95},     {End},        {End},
};

// From 2007 a row style stores its data type, unit and format (90 91 1) after its borders;
// a DXF lists them before.
constexpr bool RowTail(int code) {
    return code == 90 || code == 91 || code == 1;
}
void RowsToDxf(Tags& t) {
    for (size_t row = 0; row < t.size(); ++row) {
        if (t[row].code != 7)
            continue;
        size_t end = row + 1;
        while (end < t.size() && t[end].code != 7)
            ++end;
        auto at = std::find_if(t.begin() + long(row), t.begin() + long(end),
                               [](const Tag& g) { return g.code == 283; });
        if (at != t.begin() + long(end))
            std::stable_partition(at + 1, t.begin() + long(end),
                                  [](const Tag& g) { return RowTail(g.code); });
    }
}
void RowsToStored(Tags& t) {
    for (size_t row = 0; row < t.size(); ++row) {
        if (t[row].code != 7)
            continue;
        size_t end = row + 1;
        while (end < t.size() && t[end].code != 7)
            ++end;
        std::stable_partition(t.begin() + long(row), t.begin() + long(end),
                              [](const Tag& g) { return !RowTail(g.code); });
    }
}

// A value of a source before 2007 in the form 2007 files store: the flags a DXF gives its
// kind, unit none, no format, a text also as its value string.
void ValuesTo2007(Tags& t, const EncodeContext& ctx) {
    if (ctx.version < Version::R2007)
        return;
    Tags out;
    for (size_t i = 0; i < t.size(); ++i) {
        out.push_back(t[i]);
        const bool marker = (t[i].code == 300 && t[i].value == "VALUE") ||
                            (t[i].code == 301 && t[i].value == "DATAMAP_VALUE");
        if (!marker || i + 1 >= t.size() || t[i + 1].code != 90)
            continue;
        const long long type = t[++i].AsInt();
        const long long flags = DxfValueFlags(type);
        out.insert(out.end(), {Tag(93, flags), t[i]});
        std::string text;
        // The data of a value with some, as the earlier form gives it.
        if (i + 1 < t.size() && (t[i + 1].code == 1 || t[i + 1].code == 91 ||
                                 t[i + 1].code == 140 || t[i + 1].code == 330)) {
            ++i;
            if (!(flags & 1))
                out.push_back(t[i]);
            if (type == 4)
                text = t[i].value;
        }
        out.insert(out.end(), {Tag(94, 0), Tag(300, ""), Tag(302, text), Tag(304, "ACVALUE_END")});
    }
    t = std::move(out);
}

// The content's values as a DXF gives them (2010+ files store other flags and value
// strings).
void ValuesAsDxfGives(Tags& t, Version v) {
    if (v < Version::R2010)
        return;
    Tags out;
    for (size_t i = 0; i < t.size(); ++i) {
        out.push_back(t[i]);
        const bool marker = (t[i].code == 300 && t[i].value == "VALUE") ||
                            (t[i].code == 301 && t[i].value == "DATAMAP_VALUE");
        if (!marker)
            continue;
        size_t end = i + 1;
        while (end < t.size() && !(t[end].code == 304 && t[end].value == "ACVALUE_END"))
            ++end;
        const Tags value =
            ValueAsDxfGives(std::span<const Tag>(t).subspan(i + 1, end - i - 1), false);
        out.insert(out.end(), value.begin(), value.end());
        i = end - 1;
    }
    t = std::move(out);
}

struct Kind {
    const char* dxf;
    const char* subclass;
    FieldRun fields;
    Version until = Version::R2018; // the last version that stores it in this form
    // Where the stored order or form is not the DXF's: the decoded fields into the DXF
    // groups, and back.
    void (*toDxf)(Tags&, Version) = nullptr;
    void (*toStored)(Tags&, const EncodeContext&) = nullptr;
};

const Kind kKinds[] = {
    {"TABLESTYLE", "AcDbTableStyle", kTableStyle, Version::R2007,
     [](Tags& t, Version) { RowsToDxf(t); },
     [](Tags& t, const EncodeContext&) { RowsToStored(t); }},
    {"TABLESTYLE", "AcDbTableStyle", kTableStyleR24, Version::R2018,
     [](Tags& t, Version) {
         Tags dxf;
         Stored2010ToDxf(t, dxf);
         t = std::move(dxf);
     },
     [](Tags& t, const EncodeContext& ctx) {
         Tags stored;
         DxfToStored2010(
             t,
             [&](std::string_view name) {
                 return FormatHandle(ctx.FindOrStandard(RecordKind::TextStyle, name));
             },
             ctx.version, stored);
         t = std::move(stored);
     }},
    {"CELLSTYLEMAP", "AcDbCellStyleMap", kCellStyleMap},
    {"TABLEGEOMETRY", "AcDbTableGeometry", kTableGeometry},
    {"TABLECONTENT", "AcDbLinkedData", kTableContent, Version::R2018, ValuesAsDxfGives,
     ValuesTo2007},
};

// R13 files store these objects in a form of their own (their colours, at least), which
// the tables do not describe: they stay as stored.
const Kind* KindOf(std::string_view dxf, Version v) {
    for (const Kind& k : kKinds)
        if (dxf == k.dxf && v >= Version::R14 && v <= k.until)
            return &k;
    return nullptr;
}

} // namespace

void DecodeTableContent(Streams& s, uint64_t self, Tags& out) {
    out.push_back(Tag(100, "AcDbLinkedData"));
    DecodeFields(kTableContent, s, self, out);
}

bool ReadTableFamily(Streams& s, DwgObject& o, Version v) {
    const Kind* k = KindOf(o.dxfName, v);
    if (!k)
        return false;
    o.kind = DwgObject::Kind::OtherObject;
    Tags own;
    try {
        DecodeFields(k->fields, s, o.handle, own);
    } catch (const FieldsNotDecoded&) {
        return true; // kept as stored, counted as not decoded
    }
    if (k->toDxf)
        k->toDxf(own, v);
    o.tags = {Tag(100, k->subclass)};
    o.tags.insert(o.tags.end(), own.begin(), own.end());
    o.decoded = true;
    return true;
}

std::string EncodeTableFamily(const Object& o, ObjectWriter& w) {
    const Kind* k = KindOf(o.dxfName, w.version());
    if (!k)
        return o.dxfName + " (not in this version's form)";
    // From the kind's first subclass marker (later ones are fields of its table) up to the
    // extended data.
    auto from = std::find_if(o.tags.begin(), o.tags.end(),
                             [&](const Tag& t) { return t.code == 100 && t.value == k->subclass; });
    from = from == o.tags.end() ? from : from + 1;
    Tags own(from, std::find_if(from, o.tags.end(), [](const Tag& t) { return t.code >= 1000; }));
    if (k->toStored)
        k->toStored(own, w.context());
    return EncodeFields(k->fields, own, w);
}

bool TableFamilyEncodes(const Object& o, Version v) {
    EncodeContext ctx;
    ctx.version = v;
    ObjectWriter w(ctx);
    w.BeginObject(ObjectHead{});
    return EncodeTableFamily(o, w).empty();
}

} // namespace cad::dwg
