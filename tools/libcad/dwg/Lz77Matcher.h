#pragma once
// The match finder both LZ77 compressors (2004 and 2007 pages) share: hash chains over three
// bytes, the longest earlier match within a window.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace cad::dwg {

struct Lz77Match {
    std::size_t length = 0, distance = 0;
};

class Lz77Matcher {
  public:
    // Matches reach at most `window` bytes back and are at most `maxLength` long.
    Lz77Matcher(const uint8_t* data, std::size_t size, std::size_t window, std::size_t maxLength)
        : m_data(data), m_size(size), m_window(window), m_maxLength(maxLength),
          m_head(std::size_t(1) << kHashBits, kNone), m_prev(new uint32_t[size]) {}

    // Adds position i to its chain.
    void Insert(std::size_t i) {
        if (i + 3 > m_size)
            return;
        uint32_t h = Hash3(m_data + i);
        m_prev[i] = m_head[h];
        m_head[h] = uint32_t(i);
    }

    // The longest earlier match at i of at least three bytes (length 0: none).
    Lz77Match Find(std::size_t i) const {
        Lz77Match best;
        if (i + kMinMatch > m_size)
            return best;
        std::size_t limit = std::min(m_maxLength, m_size - i);
        uint32_t cand = m_head[Hash3(m_data + i)];
        for (int depth = 0; cand != kNone && depth < kChainDepth; ++depth, cand = m_prev[cand]) {
            std::size_t distance = i - cand;
            if (distance > m_window)
                break;
            // A candidate that differs where the best so far ends cannot beat it.
            if (best.length > 0 &&
                (best.length >= limit || m_data[cand + best.length] != m_data[i + best.length]))
                continue;
            const std::size_t n = CommonLength(m_data + cand, m_data + i, limit);
            if (n >= kMinMatch && n > best.length) {
                best = {n, distance};
                if (n == limit)
                    break;
            }
        }
        return best;
    }

  private:
    static constexpr std::size_t kMinMatch = 3;
    static constexpr int kHashBits = 15;
    static constexpr int kChainDepth = 48;
    // Positions are 32-bit (a DWG file is below 2 GB): the tables a page is compressed with
    // are half the size to clear, and a chain entry is written before it is read.
    static constexpr uint32_t kNone = ~uint32_t(0);

    static uint32_t Hash3(const uint8_t* p) {
        uint32_t v = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16);
        return (v * 2654435761u) >> (32 - kHashBits);
    }

    // How many bytes a and b have in common, up to limit; eight at a time.
    static std::size_t CommonLength(const uint8_t* a, const uint8_t* b, std::size_t limit) {
        std::size_t n = 0;
        while (n + 8 <= limit) {
            uint64_t x, y;
            std::memcpy(&x, a + n, 8);
            std::memcpy(&y, b + n, 8);
            if (x != y)
                return n + std::size_t(std::countr_zero(x ^ y) / 8); // little-endian
            n += 8;
        }
        while (n < limit && a[n] == b[n])
            ++n;
        return n;
    }

    const uint8_t* m_data;
    std::size_t m_size, m_window, m_maxLength;
    std::vector<uint32_t> m_head;
    std::unique_ptr<uint32_t[]> m_prev;
};

} // namespace cad::dwg
