#include "Lz77Compressor.h"

#include "Lz77Matcher.h"

namespace cad::dwg {
namespace {

// Distances reachable with 14 bits. The opcodes for farther matches (0x10-0x1F) are read
// differently by readers in the field, so they are never written.
constexpr std::size_t kWindow = 0x4000;
constexpr std::size_t kMaxMatch = 0x10000;

using Match = Lz77Match;

// Lengths that do not fit the opcode: zero bytes worth 0xFF each, then the rest (1..0xFF).
void PutLongCount(std::vector<uint8_t>& out, std::size_t v) {
    while (v > 0xFF) {
        out.push_back(0);
        v -= 0xFF;
    }
    out.push_back(uint8_t(v));
}

// A literal run of four or more bytes, announced by its length.
void PutLiteralLength(std::vector<uint8_t>& out, std::size_t n) {
    if (n <= 0x12) {
        out.push_back(uint8_t(n - 3));
        return;
    }
    out.push_back(0);
    PutLongCount(out, n - 0x12);
}

// A back reference and the count of literals that follow it (0..3 ride in the opcode).
void PutMatch(std::vector<uint8_t>& out, const Match& m, std::size_t literals) {
    std::size_t lit = literals <= 3 ? literals : 0;
    std::size_t o = m.distance - 1;
    if (m.length <= 14 && o <= 0x3FF) {
        out.push_back(uint8_t(((m.length + 1) << 4) | ((o & 3) << 2) | lit));
        out.push_back(uint8_t(o >> 2));
        return;
    }
    if (m.length <= 33) {
        out.push_back(uint8_t(m.length + 0x1E));
    } else {
        out.push_back(0x20);
        PutLongCount(out, m.length - 0x21);
    }
    out.push_back(uint8_t(((o & 0x3F) << 2) | lit));
    out.push_back(uint8_t(o >> 6));
}

} // namespace

std::vector<uint8_t> CompressR2004(const uint8_t* data, std::size_t size) {
    std::vector<uint8_t> padded;
    if (size > 0 && size < 4) {
        padded.assign(data, data + size);
        padded.resize(4, 0);
        data = padded.data();
        size = 4;
    }
    std::vector<uint8_t> out;
    out.reserve(size / 2 + 16);
    Lz77Matcher matcher(data, size, kWindow, kMaxMatch);
    // Literals since the last match; the stream's first run must be four bytes or more.
    std::size_t litStart = 0;
    bool havePending = false; // a match written whose literal count is still open
    Match pending;
    std::size_t i = 0;
    auto flush = [&](std::size_t litEnd) {
        std::size_t n = litEnd - litStart;
        if (havePending) {
            PutMatch(out, pending, n);
            if (n > 3)
                PutLiteralLength(out, n);
        } else if (n > 0) {
            PutLiteralLength(out, n);
        }
        out.insert(out.end(), data + litStart, data + litEnd);
    };
    while (i < size) {
        Match m = i >= 4 || havePending ? matcher.Find(i) : Match{};
        if (m.length == 0) {
            matcher.Insert(i);
            ++i;
            continue;
        }
        flush(i);
        pending = m;
        havePending = true;
        for (std::size_t k = 0; k < m.length; ++k)
            matcher.Insert(i + k);
        i += m.length;
        litStart = i;
    }
    flush(size);
    out.push_back(0x11);
    return out;
}

} // namespace cad::dwg
