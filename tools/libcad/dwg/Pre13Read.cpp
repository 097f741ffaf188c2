#include "Pre13Read.h"

#include <array>
#include <numbers>
#include <set>

#include "Pre13Cursor.h"
#include "Pre13Entities.h"
#include "Pre13Tables.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

// The drawings of the corpus give no sign of a stored code page: their texts
// are taken as the one DXF exports of those releases name.
constexpr int kCodePage = 30;

// Header variables at fixed offsets, in the form their DXF groups take.
// The extents hold a z in both versions, which R10 does not export.
enum class HeaderKind {
    Real,
    Angle,
    Point2,
    Point3,
    Extents,
    Int,
    Layer,
    Style,
    Linetype,
    Color,
    Date
};
struct HeaderRow {
    const char* name;
    size_t offset;
    HeaderKind kind;
};
constexpr std::array<HeaderRow, 48> kHeader{{
    {"$INSBASE", 0x60, HeaderKind::Point3},   {"$EXTMIN", 0x78, HeaderKind::Extents},
    {"$EXTMAX", 0x90, HeaderKind::Extents},   {"$LIMMIN", 0xa8, HeaderKind::Point2},
    {"$LIMMAX", 0xb8, HeaderKind::Point2},    {"$ORTHOMODE", 0x128, HeaderKind::Int},
    {"$REGENMODE", 0x12a, HeaderKind::Int},   {"$FILLMODE", 0x12c, HeaderKind::Int},
    {"$QTEXTMODE", 0x12e, HeaderKind::Int},   {"$DRAGMODE", 0x130, HeaderKind::Int},
    {"$LTSCALE", 0x132, HeaderKind::Real},    {"$TEXTSIZE", 0x13a, HeaderKind::Real},
    {"$TRACEWID", 0x142, HeaderKind::Real},   {"$CLAYER", 0x14a, HeaderKind::Layer},
    {"$LUNITS", 0x164, HeaderKind::Int},      {"$LUPREC", 0x166, HeaderKind::Int},
    {"$AXISMODE", 0x168, HeaderKind::Int},    {"$AXISUNIT", 0x16a, HeaderKind::Point2},
    {"$SKETCHINC", 0x17a, HeaderKind::Real},  {"$FILLETRAD", 0x182, HeaderKind::Real},
    {"$AUNITS", 0x18a, HeaderKind::Int},      {"$AUPREC", 0x18c, HeaderKind::Int},
    {"$TEXTSTYLE", 0x18e, HeaderKind::Style}, {"$OSMODE", 0x190, HeaderKind::Int},
    {"$ATTMODE", 0x192, HeaderKind::Int},     {"$DIMSCALE", 0x1a3, HeaderKind::Real},
    {"$DIMASZ", 0x1ab, HeaderKind::Real},     {"$DIMEXO", 0x1b3, HeaderKind::Real},
    {"$DIMDLI", 0x1bb, HeaderKind::Real},     {"$DIMEXE", 0x1c3, HeaderKind::Real},
    {"$DIMTP", 0x1cb, HeaderKind::Real},      {"$DIMTM", 0x1d3, HeaderKind::Real},
    {"$DIMTXT", 0x1db, HeaderKind::Real},     {"$DIMCEN", 0x1e3, HeaderKind::Real},
    {"$DIMTSZ", 0x1eb, HeaderKind::Real},     {"$LIMCHECK", 0x1fa, HeaderKind::Int},
    {"$ELEVATION", 0x229, HeaderKind::Real},  {"$THICKNESS", 0x231, HeaderKind::Real},
    {"$BLIPMODE", 0x2e3, HeaderKind::Int},    {"$DIMRND", 0x2e6, HeaderKind::Real},
    {"$DIMDLE", 0x2ee, HeaderKind::Real},     {"$COORDS", 0x319, HeaderKind::Int},
    {"$CECOLOR", 0x31b, HeaderKind::Color},   {"$CELTYPE", 0x31d, HeaderKind::Linetype},
    {"$TDCREATE", 0x31f, HeaderKind::Date},   {"$TDUPDATE", 0x327, HeaderKind::Date},
    {"$ANGBASE", 0x353, HeaderKind::Angle},   {"$ANGDIR", 0x35b, HeaderKind::Int},
}};

// The current linetype stores these for no record.
constexpr int kCurrentByBlock = 255, kCurrentByLayer = 256;

std::string Named(const std::vector<std::string>& names, int i) {
    if (i < 0 || size_t(i) >= names.size())
        throw DwgError("a header variable names a missing record");
    return names[size_t(i)];
}

Tags HeaderValue(Pre13Cursor& c, HeaderKind kind, Pre13Version v, const Pre13Names& names) {
    Tags t;
    switch (kind) {
    case HeaderKind::Real:
        t.emplace_back(40, c.D());
        break;
    case HeaderKind::Angle:
        t.emplace_back(50, c.D() * 180 / std::numbers::pi);
        break;
    case HeaderKind::Point2:
    case HeaderKind::Point3:
    case HeaderKind::Extents: {
        Vec3 p;
        p.x = c.D();
        p.y = c.D();
        bool z = kind != HeaderKind::Point2;
        if (z)
            p.z = c.D();
        AppendPoint(t, 10, p, z && !(kind == HeaderKind::Extents && v == Pre13Version::R10));
        break;
    }
    case HeaderKind::Int:
        t.emplace_back(70, int(c.I16()));
        break;
    case HeaderKind::Layer:
        t.emplace_back(8, Named(names.layers, c.I16()));
        break;
    case HeaderKind::Style:
        t.emplace_back(7, Named(names.styles, c.I16()));
        break;
    case HeaderKind::Linetype: {
        int i = c.I16();
        // R10 stores ByLayer and ByBlock in a byte's terms, R11 in 16 bits.
        const bool byLayer = i == kCurrentByLayer || i == 0x7fff;
        const bool byBlock = i == kCurrentByBlock || i == 0x7ffe;
        t.emplace_back(6, byLayer   ? std::string("BYLAYER")
                          : byBlock ? std::string("BYBLOCK")
                                    : Named(names.linetypes, i));
        break;
    }
    case HeaderKind::Color:
        t.emplace_back(62, int(c.I16()));
        break;
    case HeaderKind::Date: {
        double days = c.U32();
        t.emplace_back(40, days + c.U32() / 86400000.0);
        break;
    }
    }
    return t;
}

// A variable that cannot be read is left out with a warning.
void ReadHeader(std::span<const uint8_t> file, Pre13Version v, std::string_view magic,
                const Pre13Names& names, Drawing& out, std::vector<std::string>& warnings) {
    out.SetHeader("$ACADVER", {Tag(1, std::string(magic))});
    for (const HeaderRow& h : kHeader) {
        try {
            Pre13Cursor c(file, h.offset, file.size());
            out.SetHeader(h.name, HeaderValue(c, h.kind, v, names));
        } catch (const DwgError& e) {
            warnings.push_back(std::string("header variable ") + h.name + ": " + e.what());
        }
    }
}

class ListReader {
  public:
    ListReader(std::span<const uint8_t> file, const Pre13Layout& layout, const Pre13Context& ctx,
               ReadReport& report)
        : file_(file), layout_(layout), ctx_(ctx), report_(report) {}

    // The records of a list from `pos` on, following its JUMPs, up to the end
    // of the section it ends in (or its ENDBLK). Erased records are left out.
    std::vector<Pre13Item> Walk(size_t pos, bool untilEndBlk) {
        std::vector<Pre13Item> items;
        std::set<size_t> jumpedTo;
        while (true) {
            size_t end = SectionEnd(pos);
            if (pos >= end)
                break;
            Pre13Item item;
            try {
                item = ReadPre13Item(file_, pos, end, ctx_);
            } catch (const DwgError& e) {
                report_.warnings.push_back("entity list damaged at offset " + std::to_string(pos) +
                                           ": " + e.what());
                break;
            }
            if (item.type == pre13::kJump) {
                std::optional<size_t> to = layout_.Resolve(item.jump);
                if (!to || !jumpedTo.insert(*to).second) {
                    report_.warnings.push_back("entity list jumps to a bad address at offset " +
                                               std::to_string(pos));
                    break;
                }
                pos = *to;
                continue;
            }
            pos += item.size;
            if (!item.crcOk)
                ++report_.crcErrors;
            if (item.erased)
                continue;
            bool last = untilEndBlk && item.type == pre13::kEndBlk;
            items.push_back(std::move(item));
            if (last)
                break;
        }
        return items;
    }

    // Entities of a list into a block: vertices into their polyline,
    // attributes into their insert.
    void Place(std::vector<Pre13Item>& items, Block& into) {
        for (size_t i = 0; i < items.size(); ++i) {
            Pre13Item& it = items[i];
            if (it.type == pre13::kBlock || it.type == pre13::kEndBlk || it.type == pre13::kSeqEnd)
                continue;
            if (it.type == pre13::kVertex || it.type == pre13::kAttrib) {
                ++report_.orphanEntities;
                continue;
            }
            Count(it);
            if (it.followers && it.problem.empty())
                i = TakeFollowers(items, i);
            into.entities.push_back(std::move(it.entity));
            ++report_.entities;
        }
    }

  private:
    size_t SectionEnd(size_t pos) const {
        for (const Pre13Section* s : {&layout_.entities, &layout_.blocks, &layout_.extras})
            if (pos >= s->start && pos < s->start + s->size)
                return s->start + s->size;
        return 0;
    }

    void Count(const Pre13Item& it) {
        const auto* u = it.entity.As<UnknownEntity>();
        if (!u)
            return;
        if (!it.problem.empty()) {
            ++report_.unknownEntities[u->dxfName];
            if (it.problem != "not decoded")
                ++report_.damagedObjects;
        } else if (u->dxfName == "SHAPE") {
            ++shapesWithoutName_;
        }
    }

    // The ATTRIBs or VERTEXes after items[i] up to their SEQEND; returns the
    // index of the last one taken.
    size_t TakeFollowers(std::vector<Pre13Item>& items, size_t i) {
        Entity& owner = items[i].entity;
        size_t j = i + 1;
        for (; j < items.size() && items[j].type != pre13::kSeqEnd; ++j) {
            Pre13Item& f = items[j];
            auto* poly = owner.As<Polyline>();
            auto* insert = owner.As<Insert>();
            auto* vertex = f.entity.As<Polyline>();
            if (poly && f.type == pre13::kVertex && vertex) {
                poly->vertices.push_back(vertex->vertices.front());
            } else if (insert && f.type == pre13::kAttrib && f.entity.As<Attrib>()) {
                insert->attribs.push_back(std::move(f.entity));
            } else {
                Count(f);
                ++report_.damagedObjects;
            }
        }
        return j < items.size() ? j : items.size() - 1;
    }

  public:
    size_t shapesWithoutName_ = 0;

  private:
    std::span<const uint8_t> file_;
    const Pre13Layout& layout_;
    const Pre13Context& ctx_;
    ReadReport& report_;
};

void ReadBlocks(ListReader& lists, const Pre13Layout& layout, const Pre13Names& names, Drawing& out,
                ReadReport& report) {
    for (const Pre13BlockRecord& r : names.blocks) {
        if (r.erased)
            continue;
        std::optional<size_t> at = layout.Resolve(r.address);
        if (!at || *at < layout.blocks.start) {
            report.warnings.push_back("block " + r.name + " has no definition");
            continue;
        }
        std::vector<Pre13Item> items = lists.Walk(*at, true);
        Block& b = out.AddBlock(r.name);
        b.flags = r.flags;
        if (!items.empty() && items.front().type == pre13::kBlock)
            if (const auto* base = items.front().entity.As<Point>())
                b.base = base->position;
        if (items.empty() || items.back().type != pre13::kEndBlk)
            report.warnings.push_back("block " + r.name + " ends early");
        lists.Place(items, b);
    }
}

} // namespace

Status ReadPre13(std::span<const uint8_t> file, Pre13Version v, std::string_view magic,
                 Drawing& out, ReadReport& report) {
    Pre13Layout layout;
    std::string err;
    if (!ReadPre13Layout(file, v, layout, err))
        return Status::Error(err);
    out = Drawing{};
    out.version = Version::AC1009;
    out.codepage = CodePageName(kCodePage);
    Pre13Names names;
    ReadPre13Tables(file, layout, kCodePage, out, names, report.warnings, report.remarks,
                    report.crcErrors);
    ReadHeader(file, v, magic, names, out, report.warnings);
    Pre13Context ctx{v, names, kCodePage};
    ListReader lists(file, layout, ctx, report);
    out.ModelSpace();
    out.PaperSpace();
    std::vector<Pre13Item> items = lists.Walk(layout.entities.start, false);
    lists.Place(items, out.ModelSpace());
    ReadBlocks(lists, layout, names, out, report);
    if (lists.shapesWithoutName_)
        report.remarks.push_back(std::to_string(lists.shapesWithoutName_) +
                                  " SHAPE entities lack their name (it lives in the shape file)");
    return Status::Ok();
}

} // namespace cad::dwg
