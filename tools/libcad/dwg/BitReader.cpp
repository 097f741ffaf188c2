#include "BitReader.h"

#include <cstring>

#include "TextCodec.h"

namespace cad::dwg {

uint64_t HandleRef::Resolve(uint64_t base) const {
    switch (code) {
    case 0x6:
        return base + 1;
    case 0x8:
        return base - 1;
    case 0xA:
        return base + value;
    case 0xC:
        return base - value;
    default:
        return value;
    }
}

BitReader::BitReader(const uint8_t* data, size_t sizeBytes, Version v)
    : m_data(data), m_bit(0), m_end(sizeBytes * 8), m_version(v) {}

void BitReader::setBitPos(size_t bit) {
    if (bit > m_end)
        throw DwgError("bit position beyond data");
    m_bit = bit;
}

void BitReader::setBitEnd(size_t bit) {
    if (bit < m_bit)
        throw DwgError("bit end before position");
    m_end = bit;
}

void BitReader::Need(size_t bits) const {
    if (m_bit + bits > m_end)
        throw DwgError("read past end of data");
}

uint32_t BitReader::Bits(int n) {
    Need(size_t(n));
    uint32_t v = 0;
    while (n > 0) {
        size_t byte = m_bit >> 3;
        int off = int(m_bit & 7);
        int take = 8 - off;
        if (take > n)
            take = n;
        uint32_t bits = (uint32_t(m_data[byte]) >> (8 - off - take)) & ((1u << take) - 1);
        v = (v << take) | bits;
        m_bit += size_t(take);
        n -= take;
    }
    return v;
}

void BitReader::Bytes(void* out, size_t n) {
    if (n == 0)
        return;
    Need(n * 8);
    auto* o = static_cast<uint8_t*>(out);
    if ((m_bit & 7) == 0) {
        std::memcpy(o, m_data + (m_bit >> 3), n);
        m_bit += n * 8;
        return;
    }
    for (size_t i = 0; i < n; ++i)
        o[i] = uint8_t(Bits(8));
}

void BitReader::SkipBits(size_t n) {
    Need(n);
    m_bit += n;
}

uint8_t BitReader::B3() {
    uint8_t v = 0;
    for (int i = 0; i < 3; ++i) {
        v = uint8_t(v << 1);
        if (!B())
            return v;
        v |= 1;
    }
    return v;
}

int16_t BitReader::RS() {
    uint8_t b[2];
    Bytes(b, 2);
    return int16_t(uint16_t(b[0] | (b[1] << 8)));
}

int32_t BitReader::RL() {
    uint8_t b[4];
    Bytes(b, 4);
    return int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) |
                   (uint32_t(b[3]) << 24));
}

uint64_t BitReader::RLL() {
    uint64_t lo = uint32_t(RL());
    uint64_t hi = uint32_t(RL());
    return lo | (hi << 32);
}

double BitReader::RD() {
    uint8_t b[8];
    Bytes(b, 8);
    double d;
    std::memcpy(&d, b, 8);
    return d;
}

int16_t BitReader::BS() {
    switch (BB()) {
    case 0:
        return RS();
    case 1:
        return int16_t(RC());
    case 2:
        return 0;
    default:
        return 256;
    }
}

int32_t BitReader::BL() {
    switch (BB()) {
    case 0:
        return RL();
    case 1:
        return int32_t(RC());
    case 2:
        return 0;
    default:
        throw DwgError("invalid bitlong code");
    }
}

uint64_t BitReader::BLL() {
    // The byte count is a plain 3-bit number here, as files show.
    int len = int(Bits(3));
    uint64_t v = 0;
    for (int i = 0; i < len; ++i)
        v |= uint64_t(RC()) << (8 * i);
    return v;
}

double BitReader::BD() {
    switch (BB()) {
    case 0:
        return RD();
    case 1:
        return 1.0;
    case 2:
        return 0.0;
    default:
        throw DwgError("invalid bitdouble code");
    }
}

double BitReader::DD(double def) {
    uint8_t b[8];
    std::memcpy(b, &def, 8);
    switch (BB()) {
    case 0:
        return def;
    case 1:
        Bytes(b, 4);
        break;
    case 2:
        Bytes(b + 4, 2);
        Bytes(b, 4);
        break;
    default:
        return RD();
    }
    double d;
    std::memcpy(&d, b, 8);
    return d;
}

double BitReader::BT() {
    if (m_version >= Version::R2000 && B())
        return 0.0;
    return BD();
}

Point3 BitReader::BE() {
    if (m_version >= Version::R2000 && B())
        return Point3{0, 0, 1};
    return BD3();
}

int64_t BitReader::MC() {
    uint64_t v = 0;
    int shift = 0;
    for (int i = 0; i < 9; ++i) {
        uint8_t b = RC();
        if (!(b & 0x80)) {
            bool neg = (b & 0x40) != 0;
            v |= uint64_t(b & 0x3F) << shift;
            return neg ? -int64_t(v) : int64_t(v);
        }
        v |= uint64_t(b & 0x7F) << shift;
        shift += 7;
    }
    throw DwgError("modular char too long");
}

uint64_t BitReader::UMC() {
    uint64_t v = 0;
    int shift = 0;
    for (int i = 0; i < 10; ++i) {
        uint8_t b = RC();
        v |= uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return v;
        shift += 7;
    }
    throw DwgError("modular char too long");
}

uint32_t BitReader::MS() {
    uint32_t v = 0;
    int shift = 0;
    for (int i = 0; i < 3; ++i) {
        uint16_t w = uint16_t(RS());
        v |= uint32_t(w & 0x7FFF) << shift;
        if (!(w & 0x8000))
            return v;
        shift += 15;
    }
    throw DwgError("modular short too long");
}

HandleRef BitReader::H() {
    HandleRef h;
    uint8_t cc = RC();
    h.code = uint8_t(cc >> 4);
    int n = cc & 0x0F;
    if (n > 8)
        throw DwgError("handle longer than 8 bytes");
    for (int i = 0; i < n; ++i)
        h.value = (h.value << 8) | RC();
    return h;
}

int BitReader::OT() {
    if (m_version < Version::R2010)
        return uint16_t(BS());
    switch (BB()) {
    case 0:
        return RC();
    case 1:
        return RC() + 0x1F0;
    default:
        return uint16_t(RS());
    }
}

std::string BitReader::T8() {
    int len = uint16_t(BS());
    if (size_t(len) * 8 > bitsLeft())
        throw DwgError("text longer than object");
    std::string s(size_t(len), '\0');
    Bytes(s.data(), s.size());
    // Some writers include the terminating zero in the length.
    while (!s.empty() && s.back() == '\0')
        s.pop_back();
    return CodePageToUtf8(s, m_codePage);
}

std::string BitReader::TU() {
    int len = uint16_t(BS());
    if (size_t(len) * 16 > bitsLeft())
        throw DwgError("text longer than object");
    std::string raw(size_t(len) * 2, '\0');
    Bytes(raw.data(), raw.size());
    size_t units = size_t(len);
    while (units > 0 && raw[2 * units - 2] == 0 && raw[2 * units - 1] == 0)
        --units;
    return Utf16ToUtf8(reinterpret_cast<const uint8_t*>(raw.data()), units);
}

Color BitReader::CMC(BitReader* strings) {
    Color c;
    c.index = BS();
    if (m_version >= Version::R2004) {
        uint32_t rgb = uint32_t(BL());
        uint8_t flags = RC();
        // The high byte tells the colour method; 0xC2 means a true colour.
        if ((rgb >> 24) == 0xC2)
            c.rgb = int32_t(rgb & 0xFFFFFF);
        else if ((rgb >> 24) == 0xC3)
            c.index = int(rgb & 0xFF);
        else if ((rgb >> 24) == 0xC0)
            c.index = 256;
        else if ((rgb >> 24) == 0xC1)
            c.index = 0;
        BitReader& s = strings ? *strings : *this;
        if (flags & 1)
            c.name = (m_version >= Version::R2007) ? s.TU() : T8();
        if (flags & 2) {
            std::string book = (m_version >= Version::R2007) ? s.TU() : T8();
            if (!book.empty())
                c.name = book + "$" + c.name;
        }
    }
    return c;
}

Color BitReader::ENC() {
    Color c;
    if (m_version < Version::R2004) {
        c.index = BS();
        return c;
    }
    uint16_t v = uint16_t(BS());
    c.index = v & 0x1FF;
    if (v & 0x8000) {
        uint32_t rgb = uint32_t(BL());
        if ((rgb >> 24) == 0xC2)
            c.rgb = int32_t(rgb & 0xFFFFFF);
        else if ((rgb >> 24) == 0xC3)
            c.index = int(rgb & 0xFF);
        else if ((rgb >> 24) == 0xC1)
            c.index = 0;
        else if ((rgb >> 24) == 0xC0)
            c.index = 256;
    }
    if (v & 0x4000)
        c.hasBookHandle = true;
    if (v & 0x2000)
        c.transparency = BL();
    return c;
}

} // namespace cad::dwg
