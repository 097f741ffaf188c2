#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "DwgError.h"

namespace cad::dwg {

// Little-endian fields of a DWG file older than R13, read within [pos, end):
// every read past the end throws DwgError.
class Pre13Cursor {
  public:
    Pre13Cursor(std::span<const uint8_t> file, size_t pos, size_t end)
        : file_(file), pos_(pos), end_(end < file.size() ? end : file.size()) {
        if (pos_ > end_)
            throw DwgError("offset past the end of the file");
    }
    size_t Pos() const { return pos_; }
    size_t Left() const { return end_ - pos_; }
    void Skip(size_t n) { Need(n), pos_ += n; }
    uint8_t U8() { return Need(1), file_[pos_++]; }
    int16_t I16() { return int16_t(U16()); }
    uint16_t U16() {
        Need(2);
        uint16_t v = uint16_t(file_[pos_] | file_[pos_ + 1] << 8);
        pos_ += 2;
        return v;
    }
    uint32_t U32() {
        uint32_t lo = U16();
        return lo | uint32_t(U16()) << 16;
    }
    double D() {
        Need(8);
        double v;
        std::memcpy(&v, file_.data() + pos_, 8);
        pos_ += 8;
        return v;
    }
    // A fixed field of n bytes holding text up to its first NUL.
    std::string Fixed(size_t n) {
        Need(n);
        const char* p = reinterpret_cast<const char*>(file_.data() + pos_);
        pos_ += n;
        return std::string(p, strnlen(p, n));
    }
    // Text preceded by its byte count (16 bits).
    std::string Counted() { return Fixed(U16()); }
    // n bytes, the most significant first (handles).
    uint64_t BigEndian(size_t n) {
        uint64_t v = 0;
        for (size_t k = 0; k < n; ++k)
            v = v << 8 | U8();
        return v;
    }

  private:
    void Need(size_t n) const {
        if (n > end_ - pos_)
            throw DwgError("record runs past its end");
    }
    std::span<const uint8_t> file_;
    size_t pos_, end_;
};

} // namespace cad::dwg
