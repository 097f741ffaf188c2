#include "KindGroups.h"

#include "cad/Handle.h"

namespace cad::dwg {

uint32_t Count(BitReader& r, uint32_t n, size_t minBitsEach) {
    if (minBitsEach && uint64_t(n) * minBitsEach > r.bitsLeft())
        throw DwgError("count larger than the object");
    return n;
}

void PushPoint(cad::Tags& t, int code, const Point3& p) {
    t.push_back(cad::Tag(code, p.x));
    t.push_back(cad::Tag(code + 10, p.y));
    t.push_back(cad::Tag(code + 20, p.z));
}

void PushHandle(cad::Tags& t, int code, uint64_t handle, bool always) {
    if (handle != 0 || always)
        t.push_back(cad::Tag(code, cad::FormatHandle(handle)));
}

int RawColor(Streams& s) {
    BitReader& r = s.dat;
    int index = r.BS();
    if (r.version() < Version::R2004)
        return int(index == 256 ? 0xC0000000u
                   : index == 0 ? 0xC1000000u
                                : 0xC3000000u | uint32_t(index & 0xFF));
    uint32_t raw = uint32_t(r.BL());
    uint8_t names = r.RC();
    if (names & 1)
        s.TV();
    if (names & 2)
        s.TV();
    return int(raw);
}

} // namespace cad::dwg
