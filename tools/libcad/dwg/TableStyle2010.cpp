// The table style as 2010 and later files store it — the table's own cell style, then the
// title, header and data ones (the groups of kTableStyleR24) — and the groups a DXF gives
// of it: the earlier form's flow, margins and three row styles. One list of a cell style's
// fields (Visit) serves both directions.
#include "TableStyle2010.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace cad::dwg {
namespace {

struct ColorValue {
    long long index = 0;
    std::optional<long long> rgb; // a true colour's group beside the index
};

struct Border {
    long long edge = 0, overrides = 0, type = 1, lineweight = -2, invisible = 0;
    ColorValue color;
    std::string linetype = "0";
    double doubleSpacing = 1.125;
};

struct CellStyle {
    long long type = 5, dataFlags = 1, overrides = 0, merge = 0, layout = 1;
    ColorValue background{257};
    // Content format.
    long long cfOverrides = 0, cfFlags = 0, dataType = 512, unitType = 0, alignment = 1;
    std::string format;
    double rotation = 0, blockScale = 1, textHeight = 0.18;
    ColorValue content;
    std::string textStyle = "0";
    long long marginFlags = 1;
    std::array<double, 6> margins{}; // vertical, horizontal, bottom, right, spacings
    std::vector<Border> borders;
    long long id = 0, cls = 2;
    std::string name;
};

// Reads a cell style's groups in their order.
class FromGroups {
  public:
    FromGroups(const Tag*& p, const Tag* end) : m_p(p), m_end(end) {}
    bool Reading() const { return true; }
    void Int(int code, long long& v) {
        if (const Tag* t = Take(code))
            v = t->AsInt();
    }
    void Real(int code, double& v) {
        if (const Tag* t = Take(code))
            v = t->AsDouble();
    }
    void Str(int code, std::string& v) {
        if (const Tag* t = Take(code))
            v = t->value;
    }
    void Color(int code, ColorValue& c) {
        Int(code, c.index);
        if (const Tag* t = Take(420))
            c.rgb = t->AsInt();
    }
    void Mark(int code, const char*) { Take(code); }

  private:
    const Tag* Take(int code) { return m_p != m_end && m_p->code == code ? m_p++ : nullptr; }
    const Tag*& m_p;
    const Tag* m_end;
};

// Writes them.
class ToGroups {
  public:
    explicit ToGroups(Tags& out) : m_out(out) {}
    bool Reading() const { return false; }
    void Int(int code, long long& v) { m_out.push_back(Tag(code, v)); }
    void Real(int code, double& v) { m_out.push_back(Tag(code, v)); }
    void Str(int code, std::string& v) { m_out.push_back(Tag(code, v)); }
    void Color(int code, ColorValue& c) {
        Int(code, c.index);
        if (c.rgb)
            m_out.push_back(Tag(420, *c.rgb));
    }
    void Mark(int code, const char* text) { m_out.push_back(Tag(code, text)); }

  private:
    Tags& m_out;
};

template <class Side> void Visit(Side& s, CellStyle& c) {
    s.Mark(300, "CELLSTYLE");
    s.Mark(1, "TABLEFORMAT_BEGIN");
    s.Int(90, c.type);
    s.Int(170, c.dataFlags);
    if (c.dataFlags & 1) {
        s.Int(91, c.overrides);
        s.Int(92, c.merge);
        s.Color(62, c.background);
        s.Int(93, c.layout);
        s.Mark(300, "CONTENTFORMAT");
        s.Mark(1, "CONTENTFORMAT_BEGIN");
        s.Int(90, c.cfOverrides);
        s.Int(91, c.cfFlags);
        s.Int(92, c.dataType);
        s.Int(93, c.unitType);
        s.Str(300, c.format);
        s.Real(40, c.rotation);
        s.Real(140, c.blockScale);
        s.Int(94, c.alignment);
        s.Color(62, c.content);
        s.Str(340, c.textStyle);
        s.Real(144, c.textHeight);
        s.Mark(309, "CONTENTFORMAT_END");
        s.Int(171, c.marginFlags);
        if (c.marginFlags & 1) {
            s.Mark(301, "MARGIN");
            s.Mark(1, "CELLMARGIN_BEGIN");
            for (double& m : c.margins)
                s.Real(40, m);
            s.Mark(309, "CELLMARGIN_END");
        }
        long long n = (long long)c.borders.size();
        s.Int(94, n);
        if (s.Reading())
            c.borders.resize(size_t(std::clamp(n, 0LL, 64LL)));
        for (Border& b : c.borders) {
            s.Int(95, b.edge);
            if (!b.edge)
                continue;
            s.Mark(302, "GRIDFORMAT");
            s.Mark(1, "GRIDFORMAT_BEGIN");
            s.Int(90, b.overrides);
            s.Int(91, b.type);
            s.Color(62, b.color);
            s.Int(92, b.lineweight);
            s.Str(340, b.linetype);
            s.Int(93, b.invisible);
            s.Real(40, b.doubleSpacing);
            s.Mark(309, "GRIDFORMAT_END");
        }
    }
    s.Mark(309, "TABLEFORMAT_END");
    s.Mark(1, "CELLSTYLE_BEGIN");
    s.Int(90, c.id);
    s.Int(91, c.cls);
    s.Str(300, c.name);
    s.Mark(309, "CELLSTYLE_END");
}

// The earlier form's rows, in its order, by the id of their cell style; its borders by
// the edge that names them.
constexpr long long kRowIds[] = {3, 1, 2};           // data, title, header
constexpr long long kEdges[] = {1, 32, 4, 8, 16, 2}; // top, inside horizontal, bottom, left,
                                                     // inside vertical, right

// What a 2010 style holds beside the groups of the earlier form.
struct Style {
    long long version = 0, unknown = 8, nextId = 101;
    std::string description, owner = "0";
    CellStyle table;
    std::vector<CellStyle> rows; // title, header, data
};

// A row of the earlier form as a cell style, with the values a style written in that form
// takes in the later one: margins as the table's, spacing of three margins, double lines a
// margin's three quarters apart.
CellStyle RowStyle(long long id, double hMargin, double vMargin) {
    CellStyle c;
    c.id = id;
    c.cls = id == 3 ? 2 : 1;
    c.name = id == 1 ? "_TITLE" : id == 2 ? "_HEADER" : "_DATA";
    c.merge = id == 1 ? 0x8000 : 0;
    c.margins = {vMargin, hMargin, vMargin, hMargin, 3 * hMargin, 3 * vMargin};
    for (long long edge : kEdges) {
        Border b;
        b.edge = edge;
        b.doubleSpacing = 0.75 * vMargin;
        c.borders.push_back(b);
    }
    std::sort(c.borders.begin(), c.borders.end(),
              [](const Border& a, const Border& b) { return a.edge < b.edge; });
    return c;
}

// The first group of each code in a row of the earlier form.
struct GroupsOfRow {
    std::span<const Tag> tags;
    const Tag* Find(int code) const {
        for (const Tag& t : tags)
            if (t.code == code)
                return &t;
        return nullptr;
    }
    long long Int(int code, long long def) const {
        const Tag* t = Find(code);
        return t ? t->AsInt() : def;
    }
    double Real(int code, double def) const {
        const Tag* t = Find(code);
        return t ? t->AsDouble() : def;
    }
    std::string Str(int code, std::string_view def) const {
        const Tag* t = Find(code);
        return t ? t->value : std::string(def);
    }
    std::optional<long long> Optional(int code) const {
        const Tag* t = Find(code);
        return t ? std::optional<long long>(t->AsInt()) : std::nullopt;
    }
};

Border* EdgeOf(CellStyle& c, long long edge) {
    for (Border& b : c.borders)
        if (b.edge == edge)
            return &b;
    return nullptr;
}

} // namespace

void Stored2010ToDxf(const Tags& stored, Tags& dxf) {
    const Tag* p = stored.data();
    const Tag* end = p + stored.size();
    FromGroups in(p, end);
    Style st;
    in.Int(280, st.version);
    in.Str(3, st.description);
    in.Int(90, st.unknown);
    in.Int(91, st.nextId);
    in.Str(340, st.owner);
    Visit(in, st.table);
    long long n = 0;
    in.Int(92, n);
    for (long long i = 0; i < n && i < 64; ++i) {
        long long id = 0;
        in.Int(93, id);
        Visit(in, st.rows.emplace_back());
    }
    dxf.push_back(Tag(280, st.version));
    dxf.push_back(Tag(3, st.description));
    dxf.push_back(Tag(70, (st.table.merge & 0x10000) ? 1 : 0));
    dxf.push_back(Tag(71, 0));
    dxf.push_back(Tag(40, st.table.margins[1]));
    dxf.push_back(Tag(41, st.table.margins[0]));
    dxf.push_back(Tag(280, 0));
    dxf.push_back(Tag(281, 0));
    for (long long id : kRowIds) {
        CellStyle row = RowStyle(id, 0, 0);
        for (const CellStyle& c : st.rows)
            if (c.id == id)
                row = c;
        dxf.push_back(Tag(7, row.textStyle)); // a handle the assembler names
        dxf.push_back(Tag(140, row.textHeight));
        dxf.push_back(Tag(170, row.alignment));
        dxf.push_back(Tag(62, row.content.index));
        if (row.content.rgb)
            dxf.push_back(Tag(420, *row.content.rgb));
        const bool filled = row.background.index != 257;
        dxf.push_back(Tag(63, filled ? row.background.index : 7));
        if (row.background.rgb)
            dxf.push_back(Tag(421, *row.background.rgb));
        dxf.push_back(Tag(283, filled ? 1 : 0));
        dxf.push_back(Tag(90, row.dataType));
        dxf.push_back(Tag(91, row.unitType));
        dxf.push_back(Tag(1, row.format));
        for (int i = 0; i < 6; ++i) {
            Border none;
            const Border* b = EdgeOf(row, kEdges[i]);
            b = b ? b : &none;
            dxf.push_back(Tag(274 + i, b->lineweight));
            dxf.push_back(Tag(284 + i, b->invisible ? 0 : 1));
            dxf.push_back(Tag(64 + i, b->color.index));
            if (b->color.rgb)
                dxf.push_back(Tag(422 + i, *b->color.rgb));
        }
    }
}

void DxfToStored2010(std::span<const Tag> dxf, const StyleHandle& styleHandle, Version v,
                     Tags& stored) {
    auto find = [&](int code, int nth) -> const Tag* {
        for (const Tag& t : dxf)
            if (t.code == code && nth-- == 0)
                return &t;
        return nullptr;
    };
    auto real = [&](int code, double def) {
        const Tag* t = find(code, 0);
        return t ? t->AsDouble() : def;
    };
    Style st;
    const bool startsWithVersion = !dxf.empty() && dxf.front().code == 280;
    if (startsWithVersion)
        st.version = dxf.front().AsInt();
    if (const Tag* t = find(3, 0))
        st.description = t->value;
    const double hMargin = real(40, 0.06), vMargin = real(41, 0.06);
    // The table's own cell style: 2018 gives it the imperial text height and spacing and
    // no borders, 2010 and 2013 those of the data rows.
    if (v >= Version::R2018) {
        st.table.margins = {vMargin, hMargin, vMargin, hMargin, 0.18, 0.18};
    } else {
        st.unknown = 0;
        st.table = RowStyle(3, hMargin, vMargin);
        st.table.textHeight = real(140, 0.18);
        st.table.merge = 0;
    }
    if (const Tag* t = find(70, 0); t && t->AsInt() == 1)
        st.table.merge |= 0x10000;
    st.table.id = 4;
    st.table.cls = 2;
    st.table.name = "Table";
    // The rows, each from its text style group (7) on.
    std::vector<std::span<const Tag>> rows;
    for (size_t i = 0; i < dxf.size(); ++i)
        if (dxf[i].code == 7) {
            size_t j = i + 1;
            while (j < dxf.size() && dxf[j].code != 7)
                ++j;
            rows.push_back(dxf.subspan(i, j - i));
        }
    for (long long id : {1LL, 2LL, 3LL}) {
        CellStyle c = RowStyle(id, hMargin, vMargin);
        const size_t at = id == 3 ? 0 : size_t(id);
        if (at < rows.size()) {
            GroupsOfRow g{rows[at]};
            c.textStyle = styleHandle(g.Str(7, ""));
            c.textHeight = g.Real(140, 0.18);
            c.alignment = g.Int(170, 1);
            c.content = {g.Int(62, 0), g.Optional(420)};
            if (g.Int(283, 0))
                c.background = {g.Int(63, 7), g.Optional(421)};
            c.dataType = g.Int(90, 512);
            c.unitType = g.Int(91, 0);
            c.format = g.Str(1, "");
            for (int i = 0; i < 6; ++i)
                if (Border* b = EdgeOf(c, kEdges[i])) {
                    b->lineweight = g.Int(274 + i, -2);
                    b->invisible = g.Int(284 + i, 1) ? 0 : 1;
                    b->color = {g.Int(64 + i, 0), g.Optional(422 + i)};
                }
        }
        st.rows.push_back(c);
    }
    ToGroups out(stored);
    out.Int(280, st.version);
    out.Str(3, st.description);
    out.Int(90, st.unknown);
    out.Int(91, st.nextId);
    out.Str(340, st.owner);
    Visit(out, st.table);
    long long n = (long long)st.rows.size();
    out.Int(92, n);
    for (CellStyle& c : st.rows) {
        out.Int(93, c.id);
        Visit(out, c);
    }
}

} // namespace cad::dwg
