#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace mudraw {

// 256 colours: the 216 of a 6x6x6 cube, then 40 greys between the cube's own.
// Nearest() looks the colour up in a table indexed by 6 bits a channel.
class FixedPalette {
  public:
    static const FixedPalette& Instance();

    std::uint8_t Red(int i) const { return m_rgb[size_t(i)][0]; }
    std::uint8_t Green(int i) const { return m_rgb[size_t(i)][1]; }
    std::uint8_t Blue(int i) const { return m_rgb[size_t(i)][2]; }
    std::uint8_t Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return m_lookup[(size_t(r >> 2) << 12) | (size_t(g >> 2) << 6) | size_t(b >> 2)];
    }

  private:
    FixedPalette();
    std::uint8_t Search(int r, int g, int b) const;

    std::array<std::array<std::uint8_t, 3>, 256> m_rgb{};
    std::vector<std::uint8_t> m_lookup;
};

} // namespace mudraw
