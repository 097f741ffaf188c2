#include "TableCells.h"

#include <algorithm>
#include <array>

#include "CellValue.h"
#include "TableFields.h"
#include "KindGroups.h"
#include "TableFamily.h"
#include "cad/Handle.h"

namespace cad::dwg {
using namespace tablefields;
namespace {

using enum Op;

// A cell's overrides: which of its properties (177) and edges (178, virtual ones) it sets
// itself, each present when its bit is.
constexpr Field kCellOverrides[] = {
    {BL, 177},        {RC, 178}, {If, 177, 0x1},     {RS, 170},         {End}, {If, 177, 0x2},
    {B, 283},         {End},     {If, 177, 0x4},     {Color, 63, 421},  {End}, {If, 177, 0x8},
    {Color, 64, 422}, {End},     {If, 177, 0x10},    {StyleName, 7, 5}, {End}, {If, 177, 0x20},
    {BD, 140},        {End},     {If, 177, 0x40},    {Color, 69, 427},  {End}, {If, 177, 0x400},
    {BS, 279},        {End},     {If, 177, 0x4000},  {BS, 289},         {End}, {If, 177, 0x80},
    {Color, 65, 423}, {End},     {If, 177, 0x800},   {BS, 275},         {End}, {If, 177, 0x8000},
    {BS, 285},        {End},     {If, 177, 0x100},   {Color, 66, 424},  {End}, {If, 177, 0x1000},
    {BS, 276},        {End},     {If, 177, 0x10000}, {BS, 286},         {End}, {If, 177, 0x200},
    {Color, 68, 426}, {End},     {If, 177, 0x2000},  {BS, 278},         {End}, {If, 177, 0x20000},
    {BS, 288},        {End},
};

// The table's overrides of its style: title suppressed, flow, margins, then per row kind
// (title, header, data) colour, fill, fill colour, alignment, text style and height.
constexpr Field kTableOverrides[] = {
    {BL, 93}, {If, 93, 0x1},      {B, 280},          {End}, {If, 93, 0x4},      {BS, 70},
    {End},    {If, 93, 0x8},      {BD, 40},          {End}, {If, 93, 0x10},     {BD, 41},
    {End},    {If, 93, 0x20},     {Color, 64},       {End}, {If, 93, 0x40},     {Color, 64},
    {End},    {If, 93, 0x80},     {Color, 64},       {End}, {If, 93, 0x100},    {B, 283},
    {End},    {If, 93, 0x200},    {B, 283},          {End}, {If, 93, 0x400},    {B, 283},
    {End},    {If, 93, 0x800},    {Color, 63},       {End}, {If, 93, 0x1000},   {Color, 63},
    {End},    {If, 93, 0x2000},   {Color, 63},       {End}, {If, 93, 0x4000},   {BS, 170},
    {End},    {If, 93, 0x8000},   {BS, 170},         {End}, {If, 93, 0x10000},  {BS, 170},
    {End},    {If, 93, 0x20000},  {StyleName, 7, 5}, {End}, {If, 93, 0x40000},  {StyleName, 7, 5},
    {End},    {If, 93, 0x80000},  {StyleName, 7, 5}, {End}, {If, 93, 0x100000}, {BD, 140},
    {End},    {If, 93, 0x200000}, {BD, 140},         {End}, {If, 93, 0x400000}, {BD, 140},
    {End},
};

// The borders of the title, header and data rows (top, inside horizontal, bottom, left,
// inside vertical, right each): colours (94), lineweights (95), visibility (96), one bit
// each in that order.
template <Op op, int flag, int first> struct BorderOverrides {
    static constexpr auto Make() {
        std::array<Field, 1 + 18 * 3> f{};
        f[0] = {BL, flag};
        constexpr int kColorCodes[] = {64, 65, 66, 63, 68, 69};
        for (int i = 0; i < 18; ++i) {
            const int code = op == Color ? kColorCodes[i % 6] : first + i % 6;
            f[size_t(1 + 3 * i)] = {If, flag, 1 << i};
            f[size_t(2 + 3 * i)] = {op, code};
            f[size_t(3 + 3 * i)] = {End};
        }
        return f;
    }
    static constexpr auto kFields = Make();
};
constexpr auto& kBorderColors = BorderOverrides<Color, 94, 0>::kFields;
constexpr auto& kBorderWeights = BorderOverrides<BS, 95, 274>::kFields;
constexpr auto& kBorderVisibility = BorderOverrides<BS, 96, 284>::kFields;

// The override blocks of the table in their stored order, each announced by a bit; a
// DXF lists the flag as 0 when the bit is clear.
const FieldRun kTableBlocks[] = {kTableOverrides, kBorderColors, kBorderWeights, kBorderVisibility};

constexpr int kCellText = 1, kCellBlock = 2;
constexpr long long kCellOverrideBits = 0x3FFFF;

// The groups from `p` up to the first of `code` (or the end).
std::span<const Tag> Until(std::span<const Tag> g, size_t from, int code, size_t& to) {
    to = from;
    while (to < g.size() && g[to].code != code)
        ++to;
    return g.subspan(from, to - from);
}

// The cells as a DXF of 2007 or later lists them — the form's version (280) first, a cell's
// flags as 91 and its content as a value (301 CELL_VALUE … 304 ACVALUE_END) — in the form
// of earlier ones, which these files store: the flags' documented bits, the value's text.
Tags EarlierForm(std::span<const Tag> g) {
    Tags out;
    size_t i = !g.empty() && g[0].code == 280 ? 1 : 0;
    bool inCells = false;
    for (; i < g.size(); ++i) {
        const Tag& t = g[i];
        inCells = inCells || t.code == 171;
        if (!inCells) {
            out.push_back(t);
        } else if (t.code == 91) {
            out.push_back(Tag(177, t.AsInt() & kCellOverrideBits));
        } else if (t.code == 92 && i > 0 && g[i - 1].code == 145) {
            // unknown, not stored before 2007
        } else if (t.code == 301 && t.value == "CELL_VALUE") {
            std::string text;
            for (++i; i < g.size() && !(g[i].code == 304 && g[i].value == "ACVALUE_END"); ++i)
                if (g[i].code == 1)
                    text = g[i].value;
            out.push_back(Tag(1, text));
        } else {
            out.push_back(t);
        }
    }
    return out;
}

// The cells of an earlier DXF in the form 2007 files store: the text as the cell's value
// (a string, or none when empty), flagged 0x40000 as the writing program flags a cell
// with text.
Tags LaterForm(std::span<const Tag> g) {
    Tags out = {Tag(280, 0)};
    size_t i = 0;
    for (; i < g.size() && g[i].code != 171; ++i)
        out.push_back(g[i]);
    while (i < g.size()) {
        size_t end = i + 1;
        while (end < g.size() && g[end].code != 171)
            ++end;
        const std::span<const Tag> cell = g.subspan(i, end - i);
        const bool isText = cell.front().AsInt() == kCellText;
        std::string text;
        for (size_t k = 0; isText && k + 1 < cell.size(); ++k)
            if (cell[k].code == 145 && cell[k + 1].code == 1)
                text = cell[k + 1].value;
        for (size_t k = 0; k < cell.size(); ++k) {
            const Tag& t = cell[k];
            if (t.code == 177) {
                out.push_back(Tag(91, t.AsInt() | (text.empty() ? 0 : 0x40000)));
            } else if (t.code == 1 && isText && k > 0 && cell[k - 1].code == 145) {
                // now the value's
            } else if (t.code == 145) {
                out.push_back(t);
                out.push_back(Tag(92, 0));
                const bool empty = text.empty();
                out.insert(out.end(), {Tag(301, "CELL_VALUE"), Tag(93, empty ? 7 : 6),
                                       Tag(90, empty ? 0 : 4)});
                if (!empty)
                    out.push_back(Tag(1, text));
                out.insert(out.end(),
                           {Tag(94, 0), Tag(300, ""), Tag(302, text), Tag(304, "ACVALUE_END")});
            } else {
                out.push_back(t);
            }
        }
        i = end;
    }
    return out;
}

bool HoldsValues(std::span<const Tag> g) {
    return std::any_of(g.begin(), g.end(),
                       [](const Tag& t) { return t.code == 301 && t.value == "CELL_VALUE"; });
}

} // namespace

void ReadTableCells(Streams& s, DwgObject& o, Tags& out) {
    BitReader& r = s.dat;
    const bool later = r.version() >= Version::R2007; // cells hold values
    const int flags = r.BS();
    const Point3 direction = r.BD3();
    const uint32_t columns = Count(r, uint32_t(r.BL()), 2);
    const uint32_t rows = Count(r, uint32_t(r.BL()), 2);
    Tags sizes;
    std::vector<double> widths, heights;
    for (uint32_t i = 0; i < columns; ++i)
        widths.push_back(r.BD());
    for (uint32_t i = 0; i < rows; ++i)
        heights.push_back(r.BD());
    o.blockH = s.Hd().Resolve(o.handle);
    if (later)
        out.push_back(Tag(280, 0)); // the version of the form a DXF of 2007 on lists
    PushHandle(out, 342, s.Hd().Resolve(o.handle), true);
    PushHandle(out, 343, o.blockH, true);
    PushPoint(out, 11, direction);
    out.push_back(Tag(90, flags));
    out.push_back(Tag(91, int(rows)));
    out.push_back(Tag(92, int(columns)));

    Tags cells;
    const uint64_t n = uint64_t(rows) * columns;
    Count(r, uint32_t(std::min<uint64_t>(n, UINT32_MAX)), 16);
    for (uint64_t c = 0; c < n; ++c) {
        const int type = r.BS();
        cells.push_back(Tag(171, type));
        cells.push_back(Tag(172, r.RC()));
        cells.push_back(Tag(173, int(r.B())));
        cells.push_back(Tag(174, int(r.B())));
        cells.push_back(Tag(175, r.BL()));
        cells.push_back(Tag(176, r.BL()));
        const double rotation = r.BD();
        // The content's handles (the text's field or the block, the attribute definitions)
        // come before those of the overrides.
        Tags content;
        if (type == kCellText) {
            // From 2007 the text is the cell's value.
            if (!later)
                content.push_back(Tag(1, s.TV()));
            PushHandle(content, 344, s.Hd().Resolve(o.handle));
        } else if (type == kCellBlock) {
            const double scale = r.BD();
            std::vector<std::string> attributes;
            if (r.B()) {
                const uint32_t count = Count(r, uint32_t(std::max<int>(r.BS(), 0)), 4);
                for (uint32_t a = 0; a < count; ++a) {
                    r.BS(); // its index: the place in the list
                    attributes.push_back(s.TV());
                }
            }
            PushHandle(content, 340, s.Hd().Resolve(o.handle), true);
            content.push_back(Tag(144, scale));
            if (!attributes.empty())
                content.push_back(Tag(179, int(attributes.size())));
            for (const std::string& text : attributes) {
                PushHandle(content, 331, s.Hd().Resolve(o.handle), true);
                content.push_back(Tag(300, text));
            }
        }
        const size_t flagsAt = cells.size();
        if (r.B()) {
            DecodeFields(kCellOverrides, s, o.handle, cells);
            // A DXF before 2007 gives the documented bits only: 0x40000, set on most cells
            // of the writing program's saves, is not among them.
            if (!later)
                cells[flagsAt] = Tag(177, cells[flagsAt].AsInt() & kCellOverrideBits);
        } else {
            cells.insert(cells.end(), {Tag(177, 0), Tag(178, 0)});
        }
        if (later)
            cells[flagsAt].code = 91; // as a DXF of 2007 on names them
        cells.push_back(Tag(145, rotation));
        if (later) {
            cells.push_back(Tag(92, r.BL()));
            cells.push_back(Tag(301, "CELL_VALUE"));
            DecodeFields(kCellValue, s, o.handle, cells);
        }
        cells.insert(cells.end(), content.begin(), content.end());
    }
    for (FieldRun block : kTableBlocks) {
        if (r.B())
            DecodeFields(block, s, o.handle, out);
        else
            out.push_back(Tag(block.front().code, 0));
    }
    for (double h : heights)
        out.push_back(Tag(141, h));
    for (double w : widths)
        out.push_back(Tag(142, w));
    out.insert(out.end(), cells.begin(), cells.end());
}

std::string WriteTableCells(std::span<const Tag> source, uint64_t block, ObjectWriter& w) {
    // The groups in the form of the file's version.
    const bool later = w.version() >= Version::R2007;
    const bool converted = HoldsValues(source) != later;
    const Tags form = !converted ? Tags() : later ? LaterForm(source) : EarlierForm(source);
    const std::span<const Tag> g = converted ? std::span<const Tag>(form) : source;
    BitWriter& d = w.dat();
    size_t at = 0;
    auto take = [&](int code) -> const Tag* {
        return at < g.size() && g[at].code == code ? &g[at++] : nullptr;
    };
    auto integer = [&](int code, long long def) {
        const Tag* t = take(code);
        return t ? t->AsInt() : def;
    };
    auto real = [&](int code, double def) {
        const Tag* t = take(code);
        return t ? t->AsDouble() : def;
    };
    take(280); // the form's version
    const Tag* style = take(342);
    take(343); // the block is the one named by group 2
    Point3 direction{1, 0, 0};
    direction.x = real(11, 1);
    direction.y = real(21, 0);
    direction.z = real(31, 0);
    const long long flags = integer(90, 6);
    const long long rows = integer(91, 0), columns = integer(92, 0);
    if (rows <= 0 || columns <= 0 || rows * columns > static_cast<long long>(g.size()))
        return "ACAD_TABLE (no cells)";
    // The override blocks, written after the cells.
    std::vector<std::span<const Tag>> blocks;
    for (size_t b = 0; b < std::size(kTableBlocks); ++b) {
        const int next = b + 1 < std::size(kTableBlocks) ? kTableBlocks[b + 1].front().code : 141;
        size_t to = 0;
        blocks.push_back(Until(g, at, next, to));
        at = to;
    }
    std::vector<double> heights, widths;
    while (const Tag* t = take(141))
        heights.push_back(t->AsDouble());
    while (const Tag* t = take(142))
        widths.push_back(t->AsDouble());
    if (static_cast<long long>(heights.size()) != rows ||
        static_cast<long long>(widths.size()) != columns)
        return "ACAD_TABLE (row heights or column widths do not match the table)";

    d.WriteBS(int(flags));
    d.WriteBD3(direction);
    d.WriteBL(int32_t(columns));
    d.WriteBL(int32_t(rows));
    for (double x : widths)
        d.WriteBD(x);
    for (double x : heights)
        d.WriteBD(x);
    w.Hd(5, block);
    w.Hd(5,
         style && w.context().Written(ParseHandle(style->value)) ? ParseHandle(style->value) : 0);
    for (long long c = 0; c < rows * columns; ++c) {
        const Tag* first = take(171);
        if (!first)
            return "ACAD_TABLE (cell groups out of order)";
        const long long type = first->AsInt();
        d.WriteBS(int(type));
        d.WriteRC(uint8_t(integer(172, 0)));
        d.WriteB(integer(173, 0) != 0);
        d.WriteB(integer(174, 0) != 0);
        d.WriteBL(int32_t(integer(175, 1)));
        d.WriteBL(int32_t(integer(176, 1)));
        size_t to = 0;
        const std::span<const Tag> flagged = Until(g, at, 145, to);
        Tags overrides(flagged.begin(), flagged.end());
        at = to;
        if (later && !overrides.empty() && overrides.front().code == 91)
            overrides.front().code = 177; // the flags, as a DXF of 2007 on names them
        d.WriteBD(real(145, 0));
        long long unknown = 0;
        std::span<const Tag> value;
        if (later) {
            unknown = integer(92, 0);
            if (!take(301))
                return "ACAD_TABLE (a cell without its value)";
            const size_t from = at;
            while (at < g.size() && !(g[at].code == 304 && g[at].value == "ACVALUE_END"))
                ++at;
            if (at < g.size())
                ++at;
            value = g.subspan(from, at - from);
        }
        const Tag* text = type == kCellText && !later ? take(1) : nullptr;
        const Tag* handle = take(type == kCellBlock ? 340 : 344);
        if (type == kCellText && !later)
            w.TV(text ? std::string_view(text->value) : "");
        std::vector<std::pair<uint64_t, std::string>> attributes;
        if (type == kCellBlock) {
            d.WriteBD(real(144, 1));
            const long long count = integer(179, 0);
            for (long long a = 0; a < count; ++a) {
                const Tag* def = take(331);
                const Tag* value = take(300);
                attributes.emplace_back(def ? ParseHandle(def->value) : 0,
                                        value ? value->value : std::string());
            }
            d.WriteB(!attributes.empty());
            if (!attributes.empty()) {
                d.WriteBS(int(attributes.size()));
                for (size_t a = 0; a < attributes.size(); ++a) {
                    d.WriteBS(int(a + 1));
                    w.TV(attributes[a].second);
                }
            }
        }
        const bool overridden = std::any_of(overrides.begin(), overrides.end(),
                                            [](const Tag& t) { return t.AsInt() != 0; });
        d.WriteB(overridden);
        // The cell's own handles follow the style's in the handle stream.
        if (type == kCellText || type == kCellBlock) {
            const uint64_t h = handle ? ParseHandle(handle->value) : 0;
            w.Hd(5, w.context().Written(h) ? h : 0);
        }
        for (const auto& [def, value] : attributes)
            w.Hd(4, w.context().Written(def) ? def : 0);
        if (overridden)
            if (std::string why = EncodeFields(kCellOverrides, overrides, w); !why.empty())
                return "ACAD_TABLE (cell overrides: " + why + ")";
        if (later) {
            d.WriteBL(int32_t(unknown));
            if (std::string why = EncodeFields(kCellValue, value, w); !why.empty())
                return "ACAD_TABLE (cell value: " + why + ")";
        }
    }
    if (at != g.size())
        return "ACAD_TABLE (groups after the cells)";
    for (size_t b = 0; b < blocks.size(); ++b) {
        const bool present = !blocks[b].empty() && blocks[b].front().AsInt() != 0;
        d.WriteB(present);
        if (present)
            if (std::string why = EncodeFields(kTableBlocks[b], blocks[b], w); !why.empty())
                return "ACAD_TABLE (table overrides: " + why + ")";
    }
    return {};
}

} // namespace cad::dwg

namespace cad::dwg {
namespace {

// What the legacy groups of a table take from its content.
struct ContentCells {
    std::vector<double> widths, heights;
    std::vector<Tags> values;        // each cell's value groups (93 … 302), row by row
    std::vector<long long> contents; // each cell's first content kind (0 none)
    std::vector<std::array<long long, 4>> merged; // top, left, bottom, right
    std::string style = "0";
};

// Reads the content's groups by their markers.
ContentCells Gather(const Tags& g) {
    ContentCells c;
    for (size_t i = 0; i < g.size(); ++i) {
        const Tag& t = g[i];
        if (t.code == 1 && (t.value == "TABLECOLUMN_BEGIN" || t.value == "TABLEROW_BEGIN") &&
            i + 2 < g.size())
            (t.value == "TABLEROW_BEGIN" ? c.heights : c.widths).push_back(g[i + 2].AsDouble());
        else if (t.code == 300 && t.value == "CELL") {
            c.values.emplace_back();
            c.contents.push_back(0);
        } else if (t.code == 1 && t.value == "CELLCONTENT_BEGIN" && i + 1 < g.size() &&
                   !c.contents.empty() && c.contents.back() == 0) {
            c.contents.back() = g[i + 1].AsInt();
        } else if (t.code == 300 && t.value == "VALUE" && !c.values.empty() &&
                   c.values.back().empty()) {
            for (size_t k = i + 1; k < g.size() && g[k].code != 304; ++k)
                c.values.back().push_back(g[k]);
        } else if (t.code == 100 && t.value == "AcDbTableContent" && i + 1 < g.size()) {
            c.style = g[i + 1].value;
        }
    }
    // The merged ranges close the formatted data: a count, then four indices each.
    for (size_t i = g.size(); i-- > 0;)
        if (g[i].code == 100 && g[i].value == "AcDbTableContent") {
            size_t at = i;
            while (at > 0 && g[at - 1].code >= 91 && g[at - 1].code <= 94)
                --at;
            for (size_t k = at; k + 3 < i; k += 4)
                c.merged.push_back(
                    {g[k].AsInt(), g[k + 1].AsInt(), g[k + 2].AsInt(), g[k + 3].AsInt()});
            break;
        }
    return c;
}

} // namespace

void ReadTableContentCells(Streams& s, DwgObject& o, Tags& out) {
    auto ll = [](size_t x) { return static_cast<long long>(x); };
    BitReader& r = s.dat;
    const Version v = r.version();
    r.RC();
    s.Hd();
    r.BL();
    if (v == Version::R2010)
        r.B();
    if (v >= Version::R2013)
        r.BL();
    Tags content;
    DecodeTableContent(s, o.handle, content);
    r.BS();
    const Point3 direction = r.BD3();
    if (r.BL()) {
        r.BL();
        r.BL();
        r.BD();
        r.BL();
        r.BL();
        const uint32_t n = Count(r, uint32_t(r.BL()), 8);
        for (uint32_t i = 0; i < n; ++i) {
            r.BD3();
            r.BD();
            r.BL();
        }
    }
    const uint32_t ranges = Count(r, uint32_t(r.BL()), 8);
    for (uint32_t i = 0; i < ranges; ++i) {
        r.BD3();
        r.BL();
        r.BL();
    }
    const ContentCells c = Gather(content);
    const size_t rows = c.heights.size(), columns = c.widths.size();
    if (rows * columns != c.values.size())
        throw DwgError("table content of other sizes than its rows and columns");
    out.push_back(Tag(280, 0));
    out.push_back(Tag(342, c.style));
    PushHandle(out, 343, o.blockH, true);
    PushPoint(out, 11, direction);
    out.push_back(Tag(90, 22));
    out.push_back(Tag(91, int(rows)));
    out.push_back(Tag(92, int(columns)));
    for (int code : {93, 94, 95, 96})
        out.push_back(Tag(code, 0));
    for (double h : c.heights)
        out.push_back(Tag(141, h));
    for (double w : c.widths)
        out.push_back(Tag(142, w));
    for (size_t row = 0; row < rows; ++row)
        for (size_t col = 0; col < columns; ++col) {
            const size_t at = row * columns + col;
            long long width = 1, height = 1;
            bool inside = false;
            for (const auto& m : c.merged) {
                const bool in =
                    ll(row) >= m[0] && ll(row) <= m[2] && ll(col) >= m[1] && ll(col) <= m[3];
                if (in && ll(row) == m[0] && ll(col) == m[1]) {
                    height = m[2] - m[0] + 1;
                    width = m[3] - m[1] + 1;
                } else if (in) {
                    inside = true;
                }
            }
            const Tags& value = c.values[at];
            std::string text;
            for (size_t k = 0; k + 1 < value.size(); ++k)
                if (value[k].code == 90 && value[k].AsInt() == 4 && value[k + 1].code == 1)
                    text = value[k + 1].value;
            out.push_back(Tag(171, c.contents[at] == 4 ? kCellBlock : kCellText));
            out.push_back(Tag(172, 0));
            out.push_back(Tag(173, inside ? 1 : 0));
            out.push_back(Tag(174, 0));
            out.push_back(Tag(175, int(width)));
            out.push_back(Tag(176, int(height)));
            out.push_back(Tag(91, text.empty() ? 0 : 0x40000));
            out.push_back(Tag(178, 0));
            out.push_back(Tag(145, 0.0));
            out.push_back(Tag(92, 0));
            out.push_back(Tag(301, "CELL_VALUE"));
            const Tags dxf = ValueAsDxfGives(value, true);
            out.insert(out.end(), dxf.begin(), dxf.end());
            out.push_back(Tag(304, "ACVALUE_END"));
        }
}

} // namespace cad::dwg
