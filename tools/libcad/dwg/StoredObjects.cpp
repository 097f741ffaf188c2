#include "StoredObjects.h"

#include "BitWriter.h"
#include "DwgError.h"

namespace cad::dwg {
namespace {

// Bits [from, to) of `stored`, appended to `w` as they are.
void CopyBits(BitWriter& w, const std::vector<uint8_t>& stored, Version v, size_t from, size_t to) {
    BitReader c(stored.data(), stored.size(), v);
    c.setBitPos(from);
    size_t left = to - from;
    for (; left >= 32; left -= 32)
        w.WriteBits(c.Bits(32), 32);
    if (left)
        w.WriteBits(c.Bits(int(left)), int(left));
}

// The object's handle and its extended data: blocks of (size, application, bytes).
void SkipHandleAndXdata(BitReader& r) {
    r.H();
    for (int guard = 0; guard < 4096; ++guard) {
        const uint32_t n = uint16_t(r.BS());
        if (n == 0)
            break;
        r.H();
        r.SkipBits(size_t(n) * 8);
    }
}

} // namespace

int StoredType(const std::vector<uint8_t>& stored, Version v) {
    try {
        BitReader r(stored.data(), stored.size(), v);
        r.MS();
        if (v >= Version::R2010)
            r.UMC();
        return r.OT();
    } catch (const DwgError&) {
        return -1;
    }
}

std::vector<uint8_t> WithType(const std::vector<uint8_t>& stored, Version v, int type,
                              bool entity) {
    try {
        BitReader r(stored.data(), stored.size(), v);
        const uint32_t size = r.MS();
        const uint64_t handleBits = v >= Version::R2010 ? r.UMC() : 0;
        const size_t start = r.bitPos();
        const size_t end = start + size_t(size) * 8;
        if (end + 16 > stored.size() * 8 || handleBits > size_t(size) * 8)
            return {};
        const int old = r.OT();
        if (old == type)
            return stored;
        const size_t afterType = r.bitPos();
        // R13-2007 give the start of the handle stream in an RL counted from `start`: after
        // the type from 2000, after handle, extended data and proxy graphics before.
        size_t rlAt = 0;
        if (v >= Version::R2000 && v <= Version::R2007) {
            rlAt = afterType;
        } else if (v <= Version::R14) {
            SkipHandleAndXdata(r);
            if (entity && r.B())
                r.SkipBits(size_t(uint32_t(r.RL())) * 8);
            rlAt = r.bitPos();
        }
        uint32_t handlesAt = 0;
        if (rlAt) {
            r.setBitPos(rlAt);
            handlesAt = uint32_t(r.RL());
        }

        BitWriter body(v);
        body.Reserve(stored.size() + 4);
        body.WriteOT(type);
        const size_t shift = body.bitPos();
        CopyBits(body, stored, v, afterType, end);
        const size_t delta = shift - (afterType - start); // bits the type grew by (wraps)
        if (rlAt)
            body.PatchRL(rlAt - afterType + shift, uint32_t(handlesAt + delta));
        const size_t bits = body.bitPos();
        body.alignByte();
        const size_t pad = body.bitPos() - bits;

        BitWriter out(v);
        out.Reserve(stored.size() + 4);
        out.WriteMS(uint32_t(body.bytePos()));
        if (v >= Version::R2010)
            out.WriteUMC(handleBits + pad);
        out.Append(body);
        out.WriteCrc16(0xC0C1, 0);
        return out.TakeBytes();
    } catch (const DwgError&) {
        return {};
    }
}

std::vector<uint8_t> WithLinks(const std::vector<uint8_t>& stored, Version v, uint64_t prev,
                               uint64_t next) {
    if (v >= Version::R2004)
        return stored;
    try {
        BitReader r(stored.data(), stored.size(), v);
        const uint32_t size = r.MS();
        const size_t start = r.bitPos();
        const size_t end = start + size_t(size) * 8;
        if (end + 16 > stored.size() * 8)
            return {};
        r.OT();
        size_t handlesAt = 0;
        if (v == Version::R2000)
            handlesAt = start + uint32_t(r.RL());
        SkipHandleAndXdata(r);
        if (r.B())
            r.SkipBits(size_t(uint32_t(r.RL())) * 8); // proxy graphics
        if (v <= Version::R14)
            handlesAt = start + uint32_t(r.RL());
        const int entmode = r.BB();
        const uint32_t reactors = uint32_t(r.BL());
        const bool byLayerLt = v <= Version::R14 && r.B();
        const size_t linksBit = r.bitPos();
        const bool noLinks = r.B();
        if (handlesAt <= linksBit || handlesAt > end || reactors > size)
            return {};

        // The handle stream up to the links: owner, reactors, extension dictionary and
        // (R13, R14) layer and linetype.
        BitReader h(stored.data(), stored.size(), v);
        h.setBitPos(handlesAt);
        h.setBitEnd(end);
        if (entmode == 0)
            h.H();
        for (uint32_t i = 0; i < reactors; ++i)
            h.H();
        h.H();
        if (v <= Version::R14) {
            h.H();
            if (!byLayerLt)
                h.H();
        }
        const size_t linksAt = h.bitPos();
        if (!noLinks) {
            h.H();
            h.H();
        }
        const size_t restAt = h.bitPos();

        BitWriter body(v);
        body.Reserve(stored.size() + 16);
        CopyBits(body, stored, v, start, linksBit);
        body.WriteB(false); // links stored
        CopyBits(body, stored, v, linksBit + 1, linksAt);
        body.WriteH(4, prev);
        body.WriteH(4, next);
        CopyBits(body, stored, v, restAt, end);
        body.alignByte();

        BitWriter out(v);
        out.Reserve(body.bytePos() + 4);
        out.WriteMS(uint32_t(body.bytePos()));
        out.Append(body);
        out.WriteCrc16(0xC0C1, 0);
        return out.TakeBytes();
    } catch (const DwgError&) {
        return {};
    }
}

} // namespace cad::dwg
