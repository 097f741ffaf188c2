#include "Pre13Writer.h"

#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <strings.h>
#include <unordered_set>

#include "../src/PrepareForWrite.h"
#include "../src/TextCodec.h"
#include "Pre13EntitiesWriter.h"
#include "Pre13Format.h"
#include "Pre13HeaderVars.h"
#include "Pre13RecordFields.h"
#include "Pre13Sink.h"
#include "TextCodec.h"
#include "WritePlan.h"

namespace cad::dwg {
namespace {

constexpr double kRadians = std::numbers::pi / 180;
// The entity list follows the header variables, their CRC and its sentinel.
constexpr uint32_t kListStart = kPre13HeaderEnd + 2 + 16;
// Where the code page is stored (0 in files of the releases that made the corpus).
constexpr size_t kCodePageAt = 0x3f9;

bool IsNamed(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// A record's value from its raw groups, or the default.
double Group(const Tags& t, int code, double def) {
    for (const Tag& g : t)
        if (g.code == code)
            return g.AsDouble();
    return def;
}
std::string Text(const Tags& t, int code) {
    for (const Tag& g : t)
        if (g.code == code)
            return g.value;
    return {};
}

// Anonymous blocks are stored by their prefix ("*D") and read back named with their
// table index ("*D2"): they are named so here, and what refers to them follows.
void NameAnonymousBlocks(Drawing& d) {
    std::map<std::string, std::string> renamed;
    size_t index = 0;
    for (Block& b : d.blocks) {
        if (b.IsLayout())
            continue;
        if (b.flags & 1) {
            std::string prefix = Pre13StoredBlockName(b);
            std::string name = prefix + std::to_string(index);
            if (name != b.name)
                renamed[b.name] = name;
            b.name = name;
        }
        ++index;
    }
    if (renamed.empty())
        return;
    for (Block& b : d.blocks)
        for (Entity& e : b.entities) {
            std::string* ref = nullptr;
            if (auto* i = e.As<Insert>())
                ref = &i->blockName;
            else if (auto* dim = e.As<Dimension>())
                ref = &dim->blockName;
            if (auto it = ref ? renamed.find(*ref) : renamed.end(); it != renamed.end())
                *ref = it->second;
        }
}

class FileWriter {
  public:
    FileWriter(Drawing& d, WriteNote& note, Handle seed)
        : d_(d), note_(note), encoder_(d.codepage), nextHandle_(seed) {
        for (const cad::Linetype& l : d.tables.linetypes.records)
            if (!IsNamed(l.name, "BYLAYER") && !IsNamed(l.name, "BYBLOCK"))
                linetypes_.push_back(&l);
        for (const cad::Linetype* l : linetypes_)
            names_.linetypes.push_back(l->name);
        for (const Layer& l : d.tables.layers.records)
            names_.layers.push_back(l.name);
        for (const TextStyle& s : d.tables.styles.records)
            names_.styles.push_back(s.name);
        for (const GenericRecord& u : d.tables.ucss.records)
            names_.ucss.push_back(u.name);
        for (const GenericRecord& a : d.tables.appids.records)
            names_.appids.push_back(a.name);
        for (const DimStyle& s : d.tables.dimstyles.records)
            names_.dimstyles.push_back(s.name);
        for (const Block& b : d.blocks)
            if (!b.IsLayout()) {
                blocks_.push_back(&b);
                blockNames_.push_back(b.name);
            }
    }

    std::vector<uint8_t> Write(bool handles) {
        Pre13WriteContext ctx{names_, blockNames_,
                              [this](std::string_view s) { return encoder_.Encode(s); },
                              [this](const std::string& what) { ++note_.leftOut[what]; }};
        if (handles)
            ctx.handle = [this](Handle h) { return UniqueHandle(h); };
        std::vector<uint8_t> list, blocks;
        // Paper space entities follow those of model space in the one list, marked.
        Entities(d_.ModelSpace().entities, ctx, kListStart, list);
        Pre13WriteContext paper = ctx;
        paper.paperSpace = true;
        Entities(d_.PaperSpace().entities, paper, kListStart, list);
        std::vector<uint32_t> blockAddress;
        for (const Block* b : blocks_) {
            blockAddress.push_back(kPre13InBlocks | uint32_t(blocks.size()));
            WritePre13BlockStart(*b, ctx, blocks);
            Entities(b->entities, ctx, kPre13InBlocks, blocks);
            WritePre13BlockEnd(*b, ctx, blocks);
        }

        if (handles)
            d_.SetHeader("$HANDSEED", {Tag(5, FormatHandle(nextHandle_))});
        std::vector<uint8_t> file(kPre13HeaderEnd, 0);
        Pre13Sink out(file);
        std::copy_n("AC1009", 6, file.begin());
        WritePre13Header(d_, names_, file);
        file[kCodePageAt] = uint8_t(CodePageNumber(d_.codepage));
        out.U16(0); // the header's CRC, once the sections are placed
        out.Sentinel(kPre13EntitiesSentinel);
        const uint32_t listStart = uint32_t(out.Pos());
        out.Bytes(list.data(), list.size());
        const uint32_t listEnd = uint32_t(out.Pos());
        out.SentinelEnd(kPre13EntitiesSentinel);

        std::array<std::pair<uint16_t, uint32_t>, size_t(Pre13TableId::Count)> tables{};
        for (const Pre13TableRow& row : kPre13Tables) {
            out.Sentinel(row.sentinel);
            uint32_t at = uint32_t(out.Pos());
            size_t n = Records(row.id, blockAddress, out);
            tables[size_t(row.id)] = {uint16_t(n), at};
            out.SentinelEnd(row.sentinel);
        }
        out.Sentinel(kPre13BlocksSentinel);
        const uint32_t blocksStart = uint32_t(out.Pos());
        out.Bytes(blocks.data(), blocks.size());
        out.SentinelEnd(kPre13BlocksSentinel);
        out.Sentinel(kPre13ExtrasSentinel);
        const uint32_t extrasStart = uint32_t(out.Pos());
        out.SentinelEnd(kPre13ExtrasSentinel);

        // The sections and the table descriptors in the file header.
        for (auto [at, v] :
             {std::pair{0x14u, listStart}, std::pair{0x18u, listEnd}, std::pair{0x1cu, blocksStart},
              std::pair{0x20u, kPre13InBlocks | uint32_t(blocks.size())},
              std::pair{0x24u, extrasStart}, std::pair{0x28u, kPre13InExtras}})
            out.PatchU32(at, v);
        for (const Pre13TableRow& row : kPre13Tables) {
            out.PatchU16(row.r11, row.recordSize);
            out.PatchU16(row.r11 + 2, tables[size_t(row.id)].first);
            out.PatchU16(row.r11 + 4, 0);
            out.PatchU32(row.r11 + 6, tables[size_t(row.id)].second);
        }
        std::vector<uint8_t> head(file.begin(), file.begin() + kPre13HeaderEnd);
        out.PatchU16(kPre13HeaderEnd, Crc16(kPre13CrcSeed, head.data(), head.size()));

        // The aux header repeats where everything lies.
        const uint32_t auxAt = uint32_t(out.Pos());
        out.Sentinel(kPre13AuxSentinel);
        const size_t auxStart = out.Pos();
        out.U16(16);
        out.U16(0); // its size, once known
        for (uint32_t v : {listStart, listEnd, blocksStart, extrasStart})
            out.U32(v);
        out.U16(handles ? 1 : 0);
        for (int i = 0; i < 8; ++i)
            out.U8(0);
        out.U16(unsigned(kPre13Tables.size()));
        for (const Pre13TableRow& row : kPre13Tables) {
            out.U16(row.auxId);
            out.U16(row.recordSize);
            out.U16(tables[size_t(row.id)].first);
            out.U32(tables[size_t(row.id)].second);
        }
        out.U32(auxAt);
        out.PatchU16(auxStart + 2, unsigned(out.Pos() - auxStart + 2));
        out.Crc(auxStart);
        out.SentinelEnd(kPre13AuxSentinel);
        return file;
    }

  private:
    // A record's own handle, or a new one where it has none or shares another's (an entity
    // the preparation turned into several).
    Handle UniqueHandle(Handle h) {
        if (h == 0 || !usedHandles_.insert(h).second) {
            while (!usedHandles_.insert(nextHandle_).second)
                ++nextHandle_;
            h = nextHandle_++;
        }
        nextHandle_ = std::max(nextHandle_, h + 1);
        return h;
    }

    void Entities(const std::vector<Entity>& entities, const Pre13WriteContext& ctx,
                  uint32_t address, std::vector<uint8_t>& list) {
        for (const Entity& e : entities) {
            if (!WritePre13Entity(e, ctx, address, list)) {
                ++note_.leftOut[e.DxfName()];
                continue;
            }
            ++note_.written[e.DxfName()];
        }
    }

    // The part every record starts with.
    void Head(Pre13Sink& out, int flags, std::string_view name) {
        out.U8(unsigned(flags & ~kPre13RecordErased) & 0xff);
        const std::string stored = encoder_.Encode(name);
        if (stored.size() >= kPre13NameSize) // a record holds 31 bytes of its name
            ++note_.converted["table record names cut to 31 bytes"];
        out.Fixed(stored, kPre13NameSize);
        out.I16(-1); // use count
    }

    int Linetype(std::string_view name) const { return Pre13IndexOf(names_.linetypes, name, 0); }

    // The records of one table; returns how many.
    size_t Records(Pre13TableId id, const std::vector<uint32_t>& blockAddress, Pre13Sink& out) {
        auto each = [&](auto& records, auto fields) {
            for (const auto& r : records) {
                size_t start = out.Pos();
                fields(r);
                out.Crc(start);
            }
            return records.size();
        };
        auto P = [&](const Tags& t, int code, std::initializer_list<double> def) {
            int k = 0;
            for (double v : def)
                out.D(Group(t, code + 10 * k++, v));
        };
        const Tables& t = d_.tables;
        switch (id) {
        case Pre13TableId::Block: {
            size_t i = 0;
            return each(blocks_, [&](const Block* b) {
                Head(out, b->flags, Pre13StoredBlockName(*b));
                out.U32(blockAddress[i++]);
                out.U32(0xffffffff);
            });
        }
        case Pre13TableId::Layer:
            return each(t.layers.records, [&](const Layer& l) {
                Head(out, l.flags, l.name);
                out.I16(l.color.index);
                out.I16(Linetype(l.linetype));
            });
        case Pre13TableId::Style:
            return each(t.styles.records, [&](const TextStyle& s) {
                Head(out, s.flags, s.name);
                out.D(s.height);
                out.D(s.widthFactor);
                out.D(s.oblique * kRadians);
                out.U8(unsigned(s.generation));
                out.D(s.lastHeight);
                out.Fixed(encoder_.Encode(s.font), 64);
                out.Fixed(encoder_.Encode(s.bigFont), 64);
            });
        case Pre13TableId::Linetype:
            return each(linetypes_, [&](const cad::Linetype* l) {
                Head(out, l->flags, l->name);
                out.Fixed(encoder_.Encode(l->description), 48);
                out.U8('A');
                size_t n = std::min<size_t>(l->elements.size(), 12);
                if (n < l->elements.size())
                    ++note_.converted["LTYPE of more than 12 dashes"];
                out.U8(unsigned(n));
                out.D(l->patternLength);
                for (size_t k = 0; k < 12; ++k)
                    out.D(k < n ? l->elements[k].length : 0);
            });
        case Pre13TableId::Ucs:
            return each(t.ucss.records, [&](const GenericRecord& u) {
                Head(out, u.flags, u.name);
                P(u.extra, 10, {0, 0, 0});
                P(u.extra, 11, {1, 0, 0});
                P(u.extra, 12, {0, 1, 0});
            });
        case Pre13TableId::Vport:
            return each(t.vports.records, [&](const GenericRecord& v) {
                const Tags& g = v.extra;
                Head(out, v.flags, v.name);
                P(g, 10, {0, 0});
                P(g, 11, {1, 1});
                P(g, 17, {0, 0, 0});
                P(g, 16, {0, 0, 1});
                out.D(Group(g, 51, 0) * kRadians);
                out.D(Group(g, 40, 9));
                P(g, 12, {6, 4.5});
                for (auto [code, def] : {std::pair{41, 1.38}, std::pair{42, 50.0},
                                         std::pair{43, 0.0}, std::pair{44, 0.0}})
                    out.D(Group(g, code, def));
                for (auto [code, def] :
                     {std::pair{71, 0}, std::pair{72, 100}, std::pair{73, 1}, std::pair{74, 3},
                      std::pair{75, 0}, std::pair{76, 0}, std::pair{77, 0}, std::pair{78, 0}})
                    out.I16(int(Group(g, code, def)));
                out.D(Group(g, 50, 0) * kRadians);
                P(g, 13, {0, 0});
                P(g, 14, {1, 1});
                P(g, 15, {0, 0});
            });
        case Pre13TableId::Appid:
            return each(t.appids.records,
                        [&](const GenericRecord& a) { Head(out, a.flags, a.name); });
        case Pre13TableId::View:
            return each(t.views.records, [&](const GenericRecord& v) {
                Head(out, v.flags, v.name);
                Fields(kPre13ViewFields, v, out);
            });
        case Pre13TableId::DimStyle:
            return each(t.dimstyles.records, [&](const DimStyle& s) {
                Head(out, s.flags, s.name);
                Fields(kPre13DimStyleFields, s, out);
            });
        default:
            return 0; // VX holds nothing
        }
    }

    // The fields a row table describes, from the record's groups.
    template <size_t N>
    void Fields(const Pre13FieldRow (&rows)[N], const TableRecord& r, Pre13Sink& out) {
        for (const Pre13FieldRow& row : rows) {
            const double v = Group(r.extra, row.code, row.def);
            switch (row.form) {
            case Pre13Field::Real:
                out.D(v);
                break;
            case Pre13Field::Angle:
                out.D(v * kRadians);
                break;
            case Pre13Field::Point2:
            case Pre13Field::Point3:
                out.D(v);
                out.D(Group(r.extra, row.code + 10, row.def));
                if (row.form == Pre13Field::Point3)
                    out.D(Group(r.extra, row.code + 20, row.code == 11 ? 1 : row.def));
                break;
            case Pre13Field::Short:
                out.I16(int(std::lround(v)));
                break;
            case Pre13Field::Byte:
                out.U8(unsigned(std::lround(v)) & 0xff);
                break;
            case Pre13Field::Text: {
                const std::string text = encoder_.Encode(Text(r.extra, row.code));
                if (text.size() >= row.size)
                    ++note_.converted["texts of table records cut to their field"];
                out.Fixed(text, row.size);
                break;
            }
            case Pre13Field::Unused:
                for (size_t k = 0; k < row.size; ++k)
                    out.U8(0);
                break;
            }
        }
    }

    Drawing& d_;
    WriteNote& note_;
    TextEncoder encoder_;
    Pre13RecordNames names_;
    std::vector<const cad::Linetype*> linetypes_;
    std::vector<const Block*> blocks_;
    std::vector<std::string> blockNames_;
    Handle nextHandle_;
    std::unordered_set<Handle> usedHandles_;
};

} // namespace

cad::Status WritePre13Buffer(const cad::Drawing& src, std::vector<uint8_t>& file, WriteNote& note) {
    Prepared p = PrepareForWrite(src, cad::Version::AC1009);
    Drawing& d = p.drawing;
    for (const std::string& k : p.converted)
        ++note.converted[k];
    for (const std::string& k : p.dropped)
        ++note.dropped[k];
    for (const std::string& k : p.hollow)
        ++note.hollow[k];
    for (const Object& o : d.objects)
        ++note.dropped[ObjectNoteName(o.dxfName)];
    NameAnonymousBlocks(d);
    // Every record carries its handle unless the source says it has none.
    const HeaderVar* handling = src.FindHeader("$HANDLING");
    const bool handles = !handling || handling->values.empty() || handling->values[0].AsInt() != 0;
    d.SetHeader("$HANDLING", {Tag(70, handles ? 1 : 0)});
    d.SetHeader("$HANDSEED", {Tag(5, "0")});
    file = FileWriter(d, note, std::max<Handle>(p.handseed, 1)).Write(handles);
    return cad::Status::Ok();
}

} // namespace cad::dwg
