#include "Pre13Layout.h"

#include "Checksums.h"
#include "DwgError.h"
#include "Pre13Cursor.h"

namespace cad::dwg {
namespace {

Pre13Section SectionOf(uint32_t start, uint32_t size, size_t fileSize) {
    size &= kPre13OffsetMask;
    if (start > fileSize || size > fileSize - start)
        throw DwgError("a section of the file lies past its end");
    return {start, size};
}

} // namespace

std::optional<Pre13Version> Pre13VersionFromMagic(std::string_view m) {
    if (m == "AC1006")
        return Pre13Version::R10;
    if (m == "AC1009")
        return Pre13Version::R11;
    return std::nullopt;
}

std::optional<size_t> Pre13Layout::Resolve(uint32_t a) const {
    const Pre13Section* s = (a & kPre13InExtras)   ? &extras
                            : (a & kPre13InBlocks) ? &blocks
                                                   : nullptr;
    size_t off = a & kPre13OffsetMask;
    if (!s)
        return off < entities.start + entities.size ? std::optional<size_t>(off) : std::nullopt;
    if (off >= s->size)
        return std::nullopt;
    return s->start + off;
}

bool Pre13CrcOk(std::span<const uint8_t> r) {
    if (r.size() < 2)
        return false;
    size_t n = r.size() - 2;
    return Crc16(kPre13CrcSeed, r.data(), n) == uint16_t(r[n] | r[n + 1] << 8);
}

bool ReadPre13Layout(std::span<const uint8_t> file, Pre13Version v, Pre13Layout& out,
                     std::string& error) {
    try {
        out = Pre13Layout{};
        out.version = v;
        Pre13Cursor c(file, 0x14, file.size());
        uint32_t es = c.U32(), ee = c.U32(), bs = c.U32(), bz = c.U32(), xs = c.U32(), xz = c.U32();
        if (ee < es)
            throw DwgError("the entity list ends before it begins");
        out.entities = SectionOf(es, ee - es, file.size());
        out.blocks = SectionOf(bs, bz, file.size());
        out.extras = SectionOf(xs, xz, file.size());
        for (const Pre13TableRow& row : kPre13Tables) {
            size_t at = v == Pre13Version::R10 ? row.r10 : row.r11;
            if (!at)
                continue;
            Pre13Cursor d(file, at, file.size());
            Pre13Table t;
            t.recordSize = d.U16();
            t.count = d.U16();
            d.Skip(2);
            t.offset = d.U32();
            if (t.count && (t.recordSize == 0 || t.offset > file.size() ||
                            size_t(t.recordSize) * t.count > file.size() - t.offset))
                throw DwgError("a table lies past the end of the file");
            out.tables[size_t(row.id)] = t;
        }
        return true;
    } catch (const DwgError& e) {
        error = std::string("damaged old DWG file header: ") + e.what();
        return false;
    }
}

} // namespace cad::dwg
