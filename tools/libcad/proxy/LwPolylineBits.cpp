// The few bit codes an embedded LWPOLYLINE uses, most significant bit first. The
// DWG reader has a full bit reader of its own; the graphics decoder serves the DXF
// path too and stays free of it.
#include "LwPolylineBits.h"
#include <bit>
#include <cmath>
#include <cstring>

namespace cad::proxy {
namespace {

struct End {};

class Bits {
  public:
    explicit Bits(std::span<const std::uint8_t> d) : m_d(d) {}
    std::size_t Left() const { return m_d.size() * 8 - m_bit; }
    std::uint64_t Take(int n) {
        if (std::size_t(n) > Left())
            throw End{};
        std::uint64_t v = 0;
        for (int i = 0; i < n; ++i, ++m_bit)
            v = v << 1 | (m_d[m_bit / 8] >> (7 - m_bit % 8) & 1);
        return v;
    }
    std::uint64_t LittleEndian(int bytes) {
        std::uint64_t v = 0;
        for (int i = 0; i < bytes; ++i)
            v |= Take(8) << (8 * i);
        return v;
    }
    double RD() { return std::bit_cast<double>(LittleEndian(8)); }
    int BS() {
        switch (Take(2)) {
        case 0:
            return int(std::int16_t(LittleEndian(2)));
        case 1:
            return int(Take(8));
        case 2:
            return 0;
        default:
            return 256;
        }
    }
    std::uint32_t BL() {
        switch (Take(2)) {
        case 0:
            return std::uint32_t(LittleEndian(4));
        case 1:
            return std::uint32_t(Take(8));
        default:
            return 0;
        }
    }
    double BD() {
        switch (Take(2)) {
        case 0:
            return RD();
        case 1:
            return 1.0;
        default:
            return 0.0;
        }
    }
    // A real stored as the bytes that differ from `def`.
    double DD(double def) {
        std::uint64_t v = std::bit_cast<std::uint64_t>(def);
        switch (Take(2)) {
        case 0:
            return def;
        case 1:
            v = (v & ~0xFFFFFFFFull) | LittleEndian(4);
            break;
        case 2: {
            const std::uint64_t hi = LittleEndian(2), lo = LittleEndian(4);
            v = (v & 0xFFFF000000000000ull) | hi << 32 | lo;
            break;
        }
        default:
            return RD();
        }
        return std::bit_cast<double>(v);
    }

  private:
    std::span<const std::uint8_t> m_d;
    std::size_t m_bit = 0;
};

} // namespace

bool DecodeLwPolyline(std::span<const std::uint8_t> data, LwPolylineBits& out,
                      std::string& problem) {
    Bits b(data);
    try {
        out.flags = b.BS();
        if (out.flags & 4)
            b.BD(); // constant width
        if (out.flags & 8)
            out.elevation = b.BD();
        if (out.flags & 2)
            b.BD(); // thickness
        if (out.flags & 1) {
            const double x = b.BD(), y = b.BD();
            out.normal = {x, y, b.BD()};
        }
        const std::uint32_t n = b.BL();
        const std::uint32_t nb = out.flags & 16 ? b.BL() : 0;
        const std::uint32_t ids = out.flags & 1024 ? b.BL() : 0;
        const std::uint32_t nw = out.flags & 32 ? b.BL() : 0;
        // Every vertex takes two bits at least, every bulge, id and width too.
        if (std::uint64_t(n) + nb + ids + nw > b.Left() / 2) {
            problem = "an embedded polyline's counts beyond its data";
            return false;
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            Vec3 p{0, 0, out.elevation};
            if (i == 0) {
                p.x = b.RD();
                p.y = b.RD();
            } else {
                p.x = b.DD(out.points.back().x);
                p.y = b.DD(out.points.back().y);
            }
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
                problem = "an embedded polyline's vertex that is not a number";
                return false;
            }
            out.points.push_back(p);
        }
        for (std::uint32_t i = 0; i < nb; ++i) {
            const double bulge = b.BD();
            out.bulges.push_back(std::isfinite(bulge) ? bulge : 0);
        }
    } catch (const End&) {
        problem = "an embedded polyline shorter than its fields";
        return false;
    }
    return true;
}

} // namespace cad::proxy
