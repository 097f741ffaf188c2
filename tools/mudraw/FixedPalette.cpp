#include "FixedPalette.h"

#include <climits>

namespace mudraw {

const FixedPalette& FixedPalette::Instance() {
    static const FixedPalette palette;
    return palette;
}

FixedPalette::FixedPalette() {
    int i = 0;
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b, ++i)
                m_rgb[size_t(i)] = {std::uint8_t(r * 51), std::uint8_t(g * 51),
                                    std::uint8_t(b * 51)};
    // The greys fill the gaps of the cube's six: 8 steps inside each of 5 gaps.
    for (int gap = 0; gap < 5; ++gap)
        for (int step = 1; step <= 8; ++step, ++i) {
            const auto v = std::uint8_t(gap * 51 + (step * 51) / 9);
            m_rgb[size_t(i)] = {v, v, v};
        }
    m_lookup.resize(size_t(1) << 18);
    for (int r = 0; r < 64; ++r)
        for (int g = 0; g < 64; ++g)
            for (int b = 0; b < 64; ++b)
                // The cell's colours are r*4 .. r*4+3: its extremes 0 and 255
                // must map to exact black and white.
                m_lookup[(size_t(r) << 12) | (size_t(g) << 6) | size_t(b)] =
                    Search(r * 4 + (r * 3) / 63, g * 4 + (g * 3) / 63, b * 4 + (b * 3) / 63);
}

std::uint8_t FixedPalette::Search(int r, int g, int b) const {
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < 256; ++i) {
        const int dr = r - m_rgb[size_t(i)][0];
        const int dg = g - m_rgb[size_t(i)][1];
        const int db = b - m_rgb[size_t(i)][2];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return std::uint8_t(best);
}

} // namespace mudraw
