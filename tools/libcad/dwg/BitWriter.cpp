#include "BitWriter.h"

#include <cmath>
#include <cstring>

#include "../src/TextCodec.h"
#include "Checksums.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

// Bytes needed for the significant part of v (0 for 0).
int ByteLength(uint64_t v) {
    int n = 0;
    while (v != 0) {
        ++n;
        v >>= 8;
    }
    return n;
}

bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The colour word of CMC and ENC: the method in the high byte, then RGB or the index.
uint32_t ColorWord(const Color& c) {
    if (c.rgb >= 0)
        return 0xC2000000u | (uint32_t(c.rgb) & 0xFFFFFFu);
    if (c.index == 256)
        return 0xC0000000u;
    if (c.index == 0)
        return 0xC1000000u;
    return 0xC3000000u | (uint32_t(c.index) & 0xFFu);
}

} // namespace

std::vector<uint8_t> BitWriter::TakeBytes() {
    std::vector<uint8_t> out = std::move(m_buf);
    Clear();
    return out;
}

void BitWriter::Clear() {
    m_buf.clear();
    m_bit = 0;
    m_cutTexts = 0;
}

void BitWriter::WriteBits(uint64_t value, int n) {
    if (n <= 0)
        return;
    if (n > 56) { // one 64-bit window holds at most 56 bits past a partial byte
        WriteBits(value >> 32, n - 32);
        WriteBits(value, 32);
        return;
    }
    // Bits past m_bit are always zero, so or-ing them in is enough; the bits go to the
    // top of a 64-bit window that starts at the current byte, which is new when aligned.
    const int off = int(m_bit & 7);
    uint64_t window = (value & ((uint64_t(1) << n) - 1)) << (64 - off - n);
    if (off != 0) {
        m_buf.back() = uint8_t(m_buf.back() | uint8_t(window >> 56));
        window <<= 8;
    }
    const int fresh = int((m_bit + size_t(n) + 7) >> 3) - int((m_bit + 7) >> 3);
    for (int i = 0; i < fresh; ++i, window <<= 8)
        m_buf.push_back(uint8_t(window >> 56));
    m_bit += size_t(n);
}

void BitWriter::WriteB3(uint8_t v) {
    // B3 reads up to three bits and stops at the first zero: 0, 10, 110, 111.
    switch (v) {
    case 0:
        WriteBits(0, 1);
        break;
    case 2:
        WriteBits(2, 2);
        break;
    case 6:
        WriteBits(6, 3);
        break;
    default:
        WriteBits(7, 3);
    }
}

void BitWriter::WriteBS(int v) {
    if (v == 0) {
        WriteBB(2);
    } else if (v == 256) {
        WriteBB(3);
    } else if (v > 0 && v < 256) {
        WriteBB(1);
        WriteRC(uint8_t(v));
    } else {
        WriteBB(0);
        WriteRS(v);
    }
}

void BitWriter::WriteBL(int32_t v) {
    if (v == 0) {
        WriteBB(2);
    } else if (v > 0 && v < 256) {
        WriteBB(1);
        WriteRC(uint8_t(v));
    } else {
        WriteBB(0);
        WriteRL(uint32_t(v));
    }
}

void BitWriter::WriteBLL(uint64_t v) {
    // The count is three bits: values beyond 56 bits keep their low seven bytes.
    int n = ByteLength(v);
    if (n > 7)
        n = 7;
    WriteBits(uint64_t(n), 3);
    for (int i = 0; i < n; ++i)
        WriteRC(uint8_t(v >> (8 * i)));
}

void BitWriter::WriteBD(double v) {
    if (SameBits(v, 1.0)) {
        WriteBB(1);
    } else if (SameBits(v, 0.0)) {
        WriteBB(2);
    } else {
        WriteBB(0);
        WriteRD(v);
    }
}

void BitWriter::WriteDD(double v, double def) {
    uint8_t a[8], d[8];
    std::memcpy(a, &v, 8);
    std::memcpy(d, &def, 8);
    if (std::memcmp(a, d, 8) == 0) {
        WriteBB(0);
    } else if (std::memcmp(a + 4, d + 4, 4) == 0) {
        WriteBB(1);
        WriteBytes(a, 4);
    } else if (std::memcmp(a + 6, d + 6, 2) == 0) {
        WriteBB(2);
        WriteBytes(a + 4, 2);
        WriteBytes(a, 4);
    } else {
        WriteBB(3);
        WriteRD(v);
    }
}

void BitWriter::WriteBT(double v) {
    if (m_version >= Version::R2000) {
        bool zero = SameBits(v, 0.0);
        WriteB(zero);
        if (zero)
            return;
    }
    WriteBD(v);
}

void BitWriter::WriteBE(const Point3& p) {
    if (m_version >= Version::R2000) {
        bool z = SameBits(p.x, 0.0) && SameBits(p.y, 0.0) && SameBits(p.z, 1.0);
        WriteB(z);
        if (z)
            return;
    }
    WriteBD3(p);
}

// Raw values go low byte first, each byte's bits high first: the byte-swapped value.
void BitWriter::WriteRS(int v) {
    WriteBits(__builtin_bswap16(uint16_t(v)), 16);
}

void BitWriter::WriteRL(uint32_t v) {
    WriteBits(__builtin_bswap32(v), 32);
}

void BitWriter::WriteRLL(uint64_t v) {
    WriteRL(uint32_t(v));
    WriteRL(uint32_t(v >> 32));
}

void BitWriter::WriteRD(double v) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    WriteBytes(b, 8);
}

void BitWriter::WriteRD2(const Point2& p) {
    WriteRD(p.x);
    WriteRD(p.y);
}

void BitWriter::WriteRD3(const Point3& p) {
    WriteRD(p.x);
    WriteRD(p.y);
    WriteRD(p.z);
}

void BitWriter::WriteBD2(const Point2& p) {
    WriteBD(p.x);
    WriteBD(p.y);
}

void BitWriter::WriteBD3(const Point3& p) {
    WriteBD(p.x);
    WriteBD(p.y);
    WriteBD(p.z);
}

void BitWriter::WriteMC(int64_t v) {
    bool neg = v < 0;
    uint64_t u = neg ? uint64_t(0) - uint64_t(v) : uint64_t(v);
    // Seven bits a byte, least significant first; the last byte has six and the sign.
    while (u >= 0x40) {
        WriteRC(uint8_t(0x80 | (u & 0x7F)));
        u >>= 7;
    }
    WriteRC(uint8_t(u | (neg ? 0x40 : 0)));
}

void BitWriter::WriteUMC(uint64_t v) {
    while (v >= 0x80) {
        WriteRC(uint8_t(0x80 | (v & 0x7F)));
        v >>= 7;
    }
    WriteRC(uint8_t(v));
}

void BitWriter::WriteMS(uint32_t v) {
    while (v >= 0x8000) {
        WriteRS(int(0x8000 | (v & 0x7FFF)));
        v >>= 15;
    }
    WriteRS(int(v));
}

void BitWriter::WriteH(const HandleRef& h) {
    // The value's significant bytes, high first: its own low 8n bits.
    int n = ByteLength(h.value);
    WriteRC(uint8_t((h.code << 4) | n));
    WriteBits(h.value, 8 * n);
}

void BitWriter::WriteOT(int type) {
    if (m_version < Version::R2010) {
        WriteBS(type);
    } else if (type >= 0 && type < 256) {
        WriteBB(0);
        WriteRC(uint8_t(type));
    } else if (type >= 0x1F0 && type < 0x1F0 + 256) {
        WriteBB(1);
        WriteRC(uint8_t(type - 0x1F0));
    } else {
        WriteBB(2);
        WriteRS(type);
    }
}

void BitWriter::WriteBytes(const void* p, size_t n) {
    if (n == 0)
        return;
    const auto* b = static_cast<const uint8_t*>(p);
    if ((m_bit & 7) == 0) {
        m_buf.resize(m_bit >> 3);
        m_buf.insert(m_buf.end(), b, b + n);
        m_bit += n * 8;
        return;
    }
    // Off a byte boundary every byte is shifted: seven at a time through the bit window.
    size_t i = 0;
    for (; i + 7 <= n; i += 7) {
        uint64_t v = 0;
        for (size_t k = 0; k < 7; ++k)
            v = (v << 8) | b[i + k];
        WriteBits(v, 56);
    }
    for (; i < n; ++i)
        WriteRC(b[i]);
}

void BitWriter::WriteT8(std::string_view utf8) {
    std::string bytes = m_text ? m_text->Encode(utf8) : cad::EscapeNonAscii(utf8);
    // The length is a bit short: longer texts keep their first 65534 bytes. A text that is
    // not empty counts and stores its terminating zero, as the writing program's files do.
    if (bytes.size() > 0xFFFE) {
        bytes.resize(0xFFFE);
        ++m_cutTexts;
    }
    if (!bytes.empty())
        bytes.push_back('\0');
    WriteBS(int(bytes.size()));
    WriteBytes(bytes.data(), bytes.size());
}

void BitWriter::WriteTU(std::string_view utf8) {
    std::u16string units = Utf8ToUtf16(utf8);
    if (units.size() > 0xFFFE) {
        units.resize(0xFFFE);
        ++m_cutTexts;
    }
    if (units.empty()) {
        WriteBS(0);
        return;
    }
    WriteBS(int(units.size() + 1));
    for (char16_t u : units)
        WriteRS(int(u));
    WriteRS(0);
}

void BitWriter::WriteCMC(const Color& c, BitWriter* strings) {
    // From 2004 on the colour word carries the index and the short before it stays 0, as
    // the writing program has it; a true colour keeps its index there for readers.
    WriteBS(m_version < Version::R2004 || c.rgb >= 0 ? c.index : 0);
    if (m_version < Version::R2004)
        return;
    WriteBL(int32_t(ColorWord(c)));
    // The reader joins a book name and a colour name as "book$colour".
    std::string_view name = c.name, book;
    if (size_t cut = name.find('$'); cut != std::string_view::npos) {
        book = name.substr(0, cut);
        name = name.substr(cut + 1);
    }
    uint8_t flags = uint8_t((name.empty() ? 0 : 1) | (book.empty() ? 0 : 2));
    WriteRC(flags);
    BitWriter& s = strings ? *strings : *this;
    auto text = [&](std::string_view t) {
        if (m_version >= Version::R2007)
            s.WriteTU(t);
        else
            WriteT8(t);
    };
    if (flags & 1)
        text(name);
    if (flags & 2)
        text(book);
}

void BitWriter::WriteENC(const Color& c) {
    if (m_version < Version::R2004) {
        WriteBS(c.index);
        return;
    }
    int v = c.index & 0x1FF;
    if (c.rgb >= 0)
        v |= 0x8000;
    if (c.rgb >= 0 && c.hasBookHandle)
        v |= 0x4000;
    if (c.transparency >= 0)
        v |= 0x2000;
    WriteBS(int(int16_t(uint16_t(v))));
    if (c.rgb >= 0)
        WriteBL(int32_t(ColorWord(c)));
    if (c.transparency >= 0)
        WriteBL(c.transparency);
}

void BitWriter::Append(const BitWriter& other) {
    if ((m_bit & 7) == 0) {
        m_buf.resize(m_bit >> 3);
        m_buf.insert(m_buf.end(), other.m_buf.begin(), other.m_buf.end());
        m_bit += other.m_bit;
        m_buf.resize(bytePos());
        return;
    }
    size_t whole = other.m_bit >> 3;
    WriteBytes(other.m_buf.data(), whole);
    int rest = int(other.m_bit & 7);
    if (rest)
        WriteBits(uint64_t(other.m_buf[whole] >> (8 - rest)), rest);
}

void BitWriter::PatchBits(size_t bitPos, uint64_t value, int n) {
    if (n == 8 && bitPos + 8 <= m_bit) {
        // A byte over two: the masks keep the neighbouring bits.
        const int off = int(bitPos & 7);
        const size_t at = bitPos >> 3;
        const auto v = uint8_t(value);
        m_buf[at] = uint8_t((m_buf[at] & ~(0xFF >> off)) | (v >> off));
        if (off != 0)
            m_buf[at + 1] = uint8_t((m_buf[at + 1] & (0xFF >> off)) | (v << (8 - off)));
        return;
    }
    for (int i = 0; i < n; ++i) {
        size_t bit = bitPos + size_t(i);
        if (bit >= m_bit)
            return;
        auto mask = uint8_t(0x80 >> (bit & 7));
        bool on = (value >> (n - 1 - i)) & 1;
        m_buf[bit >> 3] = uint8_t(on ? (m_buf[bit >> 3] | mask) : (m_buf[bit >> 3] & ~mask));
    }
}

void BitWriter::PatchRL(size_t bitPos, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        PatchBits(bitPos + size_t(8 * i), (v >> (8 * i)) & 0xFF, 8);
}

void BitWriter::WriteCrc16(uint16_t seed, size_t fromByte) {
    alignByte();
    m_buf.resize(bytePos());
    size_t end = m_buf.size();
    uint16_t crc = fromByte < end ? Crc16(seed, m_buf.data() + fromByte, end - fromByte) : seed;
    WriteRS(crc);
}

} // namespace cad::dwg
