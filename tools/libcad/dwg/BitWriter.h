#pragma once
// Writes the bit-coded values of the format, most significant bit first: the mirror of
// BitReader. Every `X()` read there has a `WriteX(...)` here that BitReader reads back
// unchanged (DD against the same default, T8 in the same code page).
//
// Use: one BitWriter per stream of an object (data, strings, handles) or section; sizes
// that are known only at the end are written as placeholders and patched (PatchRL), or
// the streams are concatenated bit-exactly with Append. bytes() pads the last byte with
// zero bits. Nothing here throws; values that do not fit their code are truncated as the
// code defines (RS takes the low 16 bits, ...), callers keep to the ranges.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "BitReader.h"

namespace cad {
class TextEncoder;
}

namespace cad::dwg {

class BitWriter {
  public:
    explicit BitWriter(Version v = Version::R2000) : m_version(v) {}

    Version version() const { return m_version; }
    size_t bitPos() const { return m_bit; }
    size_t bytePos() const { return (m_bit + 7) >> 3; }
    const std::vector<uint8_t>& bytes() const { return m_buf; }
    std::vector<uint8_t> TakeBytes();
    void alignByte() { m_bit = bytePos() * 8; }
    void Clear();
    void Reserve(size_t bytes) { m_buf.reserve(bytes); }
    // Texts cut to what their length code can say since the last Clear (callers name them).
    int cutTexts() const { return m_cutTexts; }

    // UTF-8 -> the drawing's code page for T8; without an encoder, characters outside
    // ASCII become \U+XXXX escapes. The encoder is not owned and may be shared.
    void setTextEncoder(cad::TextEncoder* e) { m_text = e; }
    cad::TextEncoder* textEncoder() const { return m_text; }

    void WriteBits(uint64_t value, int n); // the low n bits (n <= 64)
    void WriteB(bool v) { WriteBits(v ? 1 : 0, 1); }
    void WriteBB(uint8_t v) { WriteBits(v & 3u, 2); }
    void WriteB3(uint8_t v); // 0..7 as the 1-3 bit code B3 reads
    void WriteBS(int v);
    void WriteBL(int32_t v);
    void WriteBLL(uint64_t v);
    void WriteBD(double v);
    void WriteDD(double v, double def);
    void WriteBT(double v);
    void WriteBE(const Point3& p);
    void WriteRC(uint8_t v) { WriteBits(v, 8); }
    void WriteRS(int v);
    void WriteRL(uint32_t v);
    void WriteRLL(uint64_t v);
    void WriteRD(double v);
    void WriteRD2(const Point2& p);
    void WriteRD3(const Point3& p);
    void WriteBD2(const Point2& p);
    void WriteBD3(const Point3& p);
    void WriteMC(int64_t v);
    void WriteUMC(uint64_t v);
    void WriteMS(uint32_t v);
    void WriteH(const HandleRef& h);
    void WriteH(uint8_t code, uint64_t value) { WriteH(HandleRef{code, value}); }
    void WriteOT(int type);
    void WriteBytes(const void* p, size_t n);

    // Length-prefixed texts: T8 in the code page, TU as UTF-16 (with its terminating zero
    // unit counted, as the AC1021+ files do). Both take UTF-8.
    void WriteT8(std::string_view utf8);
    void WriteTU(std::string_view utf8);
    // Colour of records and header (CMC); R2004+ texts go to `strings` when given
    // (AC1021+), else here. Entities use WriteENC.
    void WriteCMC(const Color& c, BitWriter* strings);
    void WriteENC(const Color& c);

    // Appends all bits of `other` at the current position.
    void Append(const BitWriter& other);
    // Overwrites n bits at an earlier position (placeholders for sizes).
    void PatchBits(size_t bitPos, uint64_t value, int n);
    void PatchRL(size_t bitPos, uint32_t v);
    // Byte-aligns, then appends the CRC16 of the bytes from `fromByte` to here.
    void WriteCrc16(uint16_t seed, size_t fromByte);

  private:
    std::vector<uint8_t> m_buf;
    size_t m_bit = 0;
    Version m_version;
    cad::TextEncoder* m_text = nullptr;
    int m_cutTexts = 0;
};

} // namespace cad::dwg
