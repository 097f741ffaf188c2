#include "cad/Color.h"
#include <array>
#include <cmath>

namespace cad {

Color Color::Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Color c;
    c.rgb = (std::int32_t(r) << 16) | (std::int32_t(g) << 8) | b;
    c.index = NearestAci(c.rgb);
    return c;
}

namespace {

// The standard palette: 1..9 named colours, 10..249 hue wheel in 24 hues x 10
// shades, 250..255 greys.
std::array<std::int32_t, 256> BuildPalette() {
    std::array<std::int32_t, 256> p{};
    const std::int32_t named[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                    0x0000FF, 0xFF00FF, 0xFFFFFF, 0x808080, 0xC0C0C0};
    for (int i = 0; i < 10; ++i)
        p[i] = named[i];
    const double value[5] = {1.0, 0.8, 0.6, 0.5, 0.3};
    for (int i = 10; i < 250; ++i) {
        int hueIdx = (i - 10) / 10;
        int shade = (i - 10) % 10;
        double h = hueIdx * 15.0;
        double v = value[shade / 2];
        double s = (shade % 2) ? 0.5 : 1.0;
        double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60.0, 2) - 1)), m = v - c;
        double r = 0, g = 0, b = 0;
        if (h < 60) {
            r = c;
            g = x;
        } else if (h < 120) {
            r = x;
            g = c;
        } else if (h < 180) {
            g = c;
            b = x;
        } else if (h < 240) {
            g = x;
            b = c;
        } else if (h < 300) {
            r = x;
            b = c;
        } else {
            r = c;
            b = x;
        }
        auto to8 = [](double f) { return std::int32_t(std::lround(f * 255)); };
        p[i] = (to8(r + m) << 16) | (to8(g + m) << 8) | to8(b + m);
    }
    const std::int32_t greys[6] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
    for (int i = 0; i < 6; ++i)
        p[250 + i] = greys[i];
    return p;
}

const std::array<std::int32_t, 256>& Palette() {
    static const auto p = BuildPalette();
    return p;
}

} // namespace

std::int32_t AciToRgb(int aci) {
    if (aci < 1 || aci > 255)
        return 0xFFFFFF;
    return Palette()[aci];
}

int NearestAci(std::int32_t rgb) {
    int r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    int best = 7;
    long bestD = -1;
    for (int i = 1; i < 256; ++i) {
        std::int32_t c = Palette()[i];
        long dr = ((c >> 16) & 255) - r, dg = ((c >> 8) & 255) - g, db = (c & 255) - b;
        long d = dr * dr + dg * dg + db * db;
        if (bestD < 0 || d < bestD) {
            bestD = d;
            best = i;
        }
    }
    return best;
}

} // namespace cad
