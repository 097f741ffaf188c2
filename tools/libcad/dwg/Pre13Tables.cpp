#include "Pre13Tables.h"

#include <cmath>
#include <numbers>

#include "Pre13Cursor.h"
#include "Pre13RecordFields.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

constexpr int kErased = kPre13RecordErased;
constexpr size_t kNameSize = kPre13NameSize;

// Reads the part every record shares: flags, name and (from R11) a use count.
struct RecordReader {
    std::span<const uint8_t> file;
    const Pre13Layout& layout;
    int codePage;
    size_t& crcErrors;

    std::string Text(Pre13Cursor& c, size_t n) const {
        return CodePageToUtf8(c.Fixed(n), codePage);
    }
    // Calls body(cursor, record) for record i of table t; the cursor ends
    // before the record's CRC.
    template <class Body> void Each(Pre13TableId id, Body body) const {
        const Pre13Table& t = layout.Table(id);
        size_t crc = layout.version == Pre13Version::R11 ? 2 : 0;
        for (size_t i = 0; i < t.count; ++i) {
            size_t at = t.offset + i * t.recordSize;
            Pre13Cursor c(file, at, at + t.recordSize - std::min<size_t>(crc, t.recordSize));
            if (crc && !Pre13CrcOk(file.subspan(at, t.recordSize)))
                ++crcErrors;
            TableRecord r;
            r.flags = c.U8();
            r.name = Text(c, kNameSize);
            if (layout.version == Pre13Version::R11)
                c.Skip(2);
            body(c, r, i);
        }
    }
};

std::string NameAt(const std::vector<std::string>& names, int i, const char* table) {
    if (i < 0 || size_t(i) >= names.size())
        throw DwgError(std::string("a record names a missing ") + table);
    return names[size_t(i)];
}

template <class R> void Keep(Table<R>& table, TableRecord&& r, R&& rec) {
    if (r.flags & kErased)
        return;
    static_cast<TableRecord&>(rec) = std::move(r);
    table.records.push_back(std::move(rec));
}

void Point2(Tags& t, int code, Pre13Cursor& c) {
    t.emplace_back(code, c.D());
    t.emplace_back(code + 10, c.D());
}
void Point3(Tags& t, int code, Pre13Cursor& c) {
    Point2(t, code, c);
    t.emplace_back(code + 20, c.D());
}

void ReadLinetypes(const RecordReader& rr, Drawing& out, Pre13Names& names) {
    rr.Each(Pre13TableId::Linetype, [&](Pre13Cursor& c, TableRecord& r, size_t) {
        names.linetypes.push_back(r.name);
        Linetype lt;
        lt.description = rr.Text(c, 48);
        c.Skip(1); // alignment, always 'A'
        size_t n = c.U8();
        lt.patternLength = c.D();
        if (n > 12)
            throw DwgError("a linetype with more than 12 dashes");
        lt.elements.resize(n);
        for (LinetypeElement& dash : lt.elements)
            dash.length = c.D();
        Keep(out.tables.linetypes, std::move(r), std::move(lt));
    });
}

void ReadLayers(const RecordReader& rr, Drawing& out, Pre13Names& names) {
    rr.Each(Pre13TableId::Layer, [&](Pre13Cursor& c, TableRecord& r, size_t) {
        names.layers.push_back(r.name);
        Layer l;
        l.color = Color::Index(c.I16());
        l.linetype = NameAt(names.linetypes, c.I16(), "linetype");
        Keep(out.tables.layers, std::move(r), std::move(l));
    });
}

void ReadStyles(const RecordReader& rr, Drawing& out, Pre13Names& names) {
    rr.Each(Pre13TableId::Style, [&](Pre13Cursor& c, TableRecord& r, size_t) {
        names.styles.push_back(r.name);
        TextStyle s;
        s.height = c.D();
        s.widthFactor = c.D();
        s.oblique = c.D() * 180 / std::numbers::pi;
        s.generation = c.U8();
        s.lastHeight = c.D();
        s.font = rr.Text(c, 64);
        s.bigFont = rr.Text(c, 64);
        Keep(out.tables.styles, std::move(r), std::move(s));
    });
}

void ReadBlocks(const RecordReader& rr, Pre13Names& names) {
    rr.Each(Pre13TableId::Block, [&](Pre13Cursor& c, TableRecord& r, size_t i) {
        Pre13BlockRecord b;
        b.erased = r.flags & kErased;
        b.flags = r.flags & ~kErased;
        // Anonymous blocks are stored as "*D", "*X" …; their name goes on with
        // the record's index.
        b.name = (b.flags & 1) ? r.name + std::to_string(i) : r.name;
        b.address = c.U32();
        names.blocks.push_back(std::move(b));
    });
}

// VPORT, VIEW, UCS, APPID, DIMSTYLE: their fields as DXF groups in `extra`.
template <class R, class F>
void ReadGeneric(const RecordReader& rr, Pre13TableId id, Table<R>& table, F fields,
                 std::vector<std::string>* names = nullptr) {
    rr.Each(id, [&](Pre13Cursor& c, TableRecord& r, size_t) {
        if (names)
            names->push_back(r.name);
        fields(c, r.extra);
        Keep(table, std::move(r), R{});
    });
}

void NoFields(Pre13Cursor&, Tags&) {}

// The fields a row table describes.
template <size_t N> auto RowFields(const Pre13FieldRow (&rows)[N], const RecordReader& rr) {
    return [&rows, &rr](Pre13Cursor& c, Tags& t) {
        for (const Pre13FieldRow& row : rows)
            switch (row.form) {
            case Pre13Field::Real:
                t.emplace_back(row.code, c.D());
                break;
            case Pre13Field::Angle:
                t.emplace_back(row.code, c.D() * 180 / std::numbers::pi);
                break;
            case Pre13Field::Point2:
                Point2(t, row.code, c);
                break;
            case Pre13Field::Point3:
                Point3(t, row.code, c);
                break;
            case Pre13Field::Short:
                t.emplace_back(row.code, int(c.I16()));
                break;
            case Pre13Field::Byte:
                t.emplace_back(row.code, int(c.U8()));
                break;
            case Pre13Field::Text: {
                // Group 5 is a handle's code as well: an empty DIMBLK is not given.
                std::string text = rr.Text(c, row.size);
                if (row.code != 5 || !text.empty())
                    t.emplace_back(row.code, std::move(text));
                break;
            }
            case Pre13Field::Unused:
                c.Skip(row.size);
                break;
            }
    };
}

void UcsFields(Pre13Cursor& c, Tags& t) {
    Point3(t, 10, c);
    Point3(t, 11, c);
    Point3(t, 12, c);
}

void VportFields(Pre13Cursor& c, Tags& t) {
    Point2(t, 10, c);
    Point2(t, 11, c);
    Point3(t, 17, c);
    Point3(t, 16, c);
    t.emplace_back(51, c.D() * 180 / std::numbers::pi);
    t.emplace_back(40, c.D());
    Point2(t, 12, c);
    for (int code : {41, 42, 43, 44})
        t.emplace_back(code, c.D());
    for (int code = 71; code <= 78; ++code)
        t.emplace_back(code, int(c.I16()));
    t.emplace_back(50, c.D() * 180 / std::numbers::pi);
    Point2(t, 13, c);
    Point2(t, 14, c);
    Point2(t, 15, c);
}

// Reads one table, turning damage into a warning that names it.
template <class F> void Guarded(const char* table, std::vector<std::string>& warnings, F f) {
    try {
        f();
    } catch (const DwgError& e) {
        warnings.push_back(std::string("table ") + table + " is damaged: " + e.what());
    }
}

} // namespace

void ReadPre13Tables(std::span<const uint8_t> file, const Pre13Layout& layout, int codePage,
                     Drawing& out, Pre13Names& names, std::vector<std::string>& warnings,
                     size_t& crcErrors) {
    RecordReader rr{file, layout, codePage, crcErrors};
    Tables& t = out.tables;
    Guarded("LTYPE", warnings, [&] { ReadLinetypes(rr, out, names); });
    Guarded("LAYER", warnings, [&] { ReadLayers(rr, out, names); });
    Guarded("STYLE", warnings, [&] { ReadStyles(rr, out, names); });
    Guarded("BLOCK", warnings, [&] { ReadBlocks(rr, names); });
    Guarded("UCS", warnings,
            [&] { ReadGeneric(rr, Pre13TableId::Ucs, t.ucss, UcsFields, &names.ucss); });
    Guarded("VPORT", warnings,
            [&] { ReadGeneric(rr, Pre13TableId::Vport, t.vports, VportFields); });
    Guarded("APPID", warnings,
            [&] { ReadGeneric(rr, Pre13TableId::Appid, t.appids, NoFields, &names.appids); });
    Guarded("VIEW", warnings,
            [&] { ReadGeneric(rr, Pre13TableId::View, t.views, RowFields(kPre13ViewFields, rr)); });
    Guarded("DIMSTYLE", warnings, [&] {
        ReadGeneric(rr, Pre13TableId::DimStyle, t.dimstyles, RowFields(kPre13DimStyleFields, rr),
                    &names.dimstyles);
    });
}

} // namespace cad::dwg
