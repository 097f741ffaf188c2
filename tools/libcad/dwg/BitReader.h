#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "DwgError.h"
#include "DwgVersion.h"

namespace cad::dwg {

struct Point2 {
    double x = 0, y = 0;
};
struct Point3 {
    double x = 0, y = 0, z = 0;
};

// A handle as stored: the 4-bit code tells how to resolve it against the
// referencing object's own handle.
struct HandleRef {
    uint8_t code = 0;
    uint64_t value = 0;
    uint64_t Resolve(uint64_t base) const;
};

// Colour of a table record or an entity, decoded into index / true colour.
struct Color {
    int index = 256;           // ACI: 0 ByBlock, 256 ByLayer
    int32_t rgb = -1;          // 0xRRGGBB when a true colour is set
    int32_t transparency = -1; // raw transparency value when present
    std::string name;          // colour-book name, if any
    bool hasBookHandle = false;
};

// Reads the bit-coded values of the format, most significant bit first.
// Every read is bounded by the end given at construction; reading past it
// throws DwgError, so a damaged object fails alone.
class BitReader {
  public:
    BitReader() = default;
    BitReader(const uint8_t* data, size_t sizeBytes, Version v);

    Version version() const { return m_version; }
    size_t bitPos() const { return m_bit; }
    size_t bitEnd() const { return m_end; }
    size_t bitsLeft() const { return m_bit < m_end ? m_end - m_bit : 0; }
    void setBitPos(size_t bit);
    void setBitEnd(size_t bit);
    const uint8_t* data() const { return m_data; }
    void alignByte() { m_bit = (m_bit + 7) & ~size_t(7); }

    uint32_t Bits(int n);
    bool B() { return Bits(1) != 0; }
    uint8_t BB() { return uint8_t(Bits(2)); }
    uint8_t B3();
    int16_t BS();
    int32_t BL();
    uint64_t BLL();
    double BD();
    double DD(double def);
    double BT();
    Point3 BE();
    uint8_t RC() { return uint8_t(Bits(8)); }
    int16_t RS();
    int32_t RL();
    uint64_t RLL();
    double RD();
    Point2 RD2() {
        Point2 p;
        p.x = RD();
        p.y = RD();
        return p;
    }
    Point3 RD3() {
        Point3 p;
        p.x = RD();
        p.y = RD();
        p.z = RD();
        return p;
    }
    Point2 BD2() {
        Point2 p;
        p.x = BD();
        p.y = BD();
        return p;
    }
    Point3 BD3() {
        Point3 p;
        p.x = BD();
        p.y = BD();
        p.z = BD();
        return p;
    }
    int64_t MC();   // signed modular char
    uint64_t UMC(); // unsigned modular char
    uint32_t MS();
    HandleRef H();
    int OT();
    void Bytes(void* out, size_t n);
    void SkipBits(size_t n);

    // Length-prefixed 8-bit text (converted from the drawing's code page).
    std::string T8();
    // Length-prefixed UTF-16 text.
    std::string TU();
    // Colour of table records and header (CMC); entities use Enc().
    Color CMC(BitReader* strings);
    Color ENC();

    void setCodePage(int cp) { m_codePage = cp; }
    int codePage() const { return m_codePage; }

  private:
    void Need(size_t bits) const;
    const uint8_t* m_data = nullptr;
    size_t m_bit = 0;
    size_t m_end = 0;
    Version m_version = Version::R2000;
    int m_codePage = 30;
};

} // namespace cad::dwg
