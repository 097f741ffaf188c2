#include "Pre13Read.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <set>

#include "Pre13Cursor.h"
#include "Pre13Entities.h"
#include "Pre13HeaderVars.h"
#include "Pre13Tables.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

// The 16 bits after the UCS table's descriptor: 0 in the corpus drawings, whose DXF twins
// name ANSI_1252; a code page number (as R13 numbers them) where our writer stored one.
constexpr size_t kCodePageAt = 0x3f9;
constexpr int kDefaultCodePage = 30;

int CodePageOf(std::span<const uint8_t> file) {
    if (file.size() < kCodePageAt + 2)
        return kDefaultCodePage;
    int n = file[kCodePageAt] | file[kCodePageAt + 1] << 8;
    return n && CodePageNumber(CodePageName(n)) == n ? n : kDefaultCodePage;
}

// R11: the header variables end in a CRC, and an aux header follows the extras, framed by
// its sentinels and with a CRC of its own. A file cut or changed there is told.
void CheckR11Frame(std::span<const uint8_t> file, const Pre13Layout& layout, ReadReport& report) {
    if (!Pre13CrcOk(file.subspan(0, kPre13HeaderEnd + 2)))
        ++report.crcErrors;
    const size_t aux = layout.extras.start + layout.extras.size + 16;
    const size_t auxSize = 138; // the ten tables of an R11 file
    bool sound =
        file.size() >= aux + 16 + auxSize + 16 &&
        std::equal(kPre13AuxSentinel.begin(), kPre13AuxSentinel.end(), file.begin() + long(aux)) &&
        Pre13CrcOk(file.subspan(aux + 16, auxSize));
    if (!sound)
        report.warnings.push_back("the aux header after the extras is missing or damaged");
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
    // attributes into their insert; those of the entity list marked so into paper space.
    void Place(std::vector<Pre13Item>& items, Block& into, Block* paper = nullptr) {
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
            Block& block = paper && it.entity.paperSpace ? *paper : into;
            it.entity.paperSpace = &block == paper;
            block.entities.push_back(std::move(it.entity));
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
                poly->vertices.back().handle = f.entity.handle;
            } else if (insert && f.type == pre13::kAttrib && f.entity.As<Attrib>()) {
                insert->attribs.push_back(std::move(f.entity));
            } else {
                Count(f);
                ++report_.damagedObjects;
            }
        }
        if (j < items.size()) {
            if (auto* poly = owner.As<Polyline>())
                poly->seqendHandle = items[j].entity.handle;
            else if (auto* insert = owner.As<Insert>())
                insert->seqendHandle = items[j].entity.handle;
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
        if (!items.empty() && items.back().type == pre13::kEndBlk)
            b.endHandle = items.back().entity.handle;
        if (!items.empty() && items.front().type == pre13::kBlock) {
            b.beginHandle = items.front().entity.handle;
            b.layer = items.front().entity.layer;
            if (const auto* base = items.front().entity.As<Point>())
                b.base = base->position;
        }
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
    const int codePage = CodePageOf(file);
    out.codepage = CodePageName(codePage);
    if (v == Pre13Version::R11)
        CheckR11Frame(file, layout, report);
    Pre13Names names;
    ReadPre13Tables(file, layout, codePage, out, names, report.warnings, report.crcErrors);
    ReadPre13Header(file, v, magic, names, out, report.warnings);
    Pre13Context ctx{v, names, codePage};
    ListReader lists(file, layout, ctx, report);
    out.ModelSpace();
    out.PaperSpace();
    std::vector<Pre13Item> items = lists.Walk(layout.entities.start, false);
    lists.Place(items, out.ModelSpace(), &out.PaperSpace());
    ReadBlocks(lists, layout, names, out, report);
    if (lists.shapesWithoutName_)
        report.remarks.push_back(std::to_string(lists.shapesWithoutName_) +
                                 " SHAPE entities lack their name (it lives in the shape file)");
    return Status::Ok();
}

} // namespace cad::dwg
