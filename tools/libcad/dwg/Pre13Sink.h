#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "Checksums.h"
#include "Pre13Format.h"

namespace cad::dwg {

// Little-endian fields of a DWG file older than R13 appended to a buffer: the mirror
// of Pre13Cursor.
class Pre13Sink {
  public:
    explicit Pre13Sink(std::vector<uint8_t>& out) : out_(out) {}
    size_t Pos() const { return out_.size(); }
    void U8(unsigned v) { out_.push_back(uint8_t(v)); }
    void U16(unsigned v) { U8(v & 0xff), U8(v >> 8 & 0xff); }
    void I16(int v) { U16(unsigned(uint16_t(int16_t(v)))); }
    void U32(uint32_t v) { U16(v & 0xffff), U16(v >> 16); }
    void D(double v) {
        uint8_t b[8];
        std::memcpy(b, &v, 8);
        out_.insert(out_.end(), b, b + 8);
    }
    void Bytes(const uint8_t* p, size_t n) { out_.insert(out_.end(), p, p + n); }
    // Text in a fixed field of n bytes, cut to leave room for its NUL.
    void Fixed(std::string_view s, size_t n) {
        size_t k = s.size() < n ? s.size() : n - 1;
        Bytes(reinterpret_cast<const uint8_t*>(s.data()), k);
        out_.insert(out_.end(), n - k, 0);
    }
    // Text preceded by its byte count (16 bits).
    void Counted(std::string_view s) {
        U16(unsigned(s.size()));
        Bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    }
    // The low n bytes of v, the most significant first (handles).
    void BigEndian(uint64_t v, size_t n) {
        for (size_t k = n; k-- > 0;)
            U8(unsigned(v >> (8 * k)) & 0xff);
    }
    void Sentinel(const Pre13Sentinel& s) { Bytes(s.data(), s.size()); }
    void SentinelEnd(const Pre13Sentinel& s) {
        for (uint8_t b : s)
            U8(uint8_t(~b));
    }
    // The CRC of the bytes from `from` on.
    void Crc(size_t from) { U16(Crc16(kPre13CrcSeed, out_.data() + from, out_.size() - from)); }
    void PatchU16(size_t at, unsigned v) {
        out_[at] = uint8_t(v & 0xff);
        out_[at + 1] = uint8_t(v >> 8 & 0xff);
    }
    void PatchU32(size_t at, uint32_t v) {
        PatchU16(at, v & 0xffff);
        PatchU16(at + 2, v >> 16);
    }

  private:
    std::vector<uint8_t>& out_;
};

} // namespace cad::dwg
