#pragma once
#include "cad/Name.h"
#include <cstdint>
#include <string>

namespace cad {

// Colour of an entity or layer: an AutoCAD Colour Index (group 62) and,
// optionally, a true colour (group 420, 0x00RRGGBB) and a colour-book name
// (group 430). The true colour wins where the target version can hold it.
struct Color {
    static constexpr int ByBlock = 0;
    static constexpr int ByLayer = 256;

    int index = ByLayer;   // 0 ByBlock, 1..255, 256 ByLayer; layers: negative = layer off
    std::int32_t rgb = -1; // -1: no true colour
    Name bookName;         // empty: none

    bool IsByLayer() const { return rgb < 0 && index == ByLayer; }
    bool IsByBlock() const { return rgb < 0 && index == ByBlock; }
    bool HasTrueColor() const { return rgb >= 0; }
    static Color Index(int aci) {
        Color c;
        c.index = aci;
        return c;
    }
    static Color Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b);
    friend bool operator==(const Color&, const Color&) = default;
};

// Nearest ACI (1..255) for an RGB colour, used when a version cannot hold
// true colours.
int NearestAci(std::int32_t rgb);
// RGB of an ACI (1..255); other values give white.
std::int32_t AciToRgb(int aci);

// Lineweight (group 370) in 1/100 mm, or one of these.
namespace lineweight {
constexpr int ByLayer = -1;
constexpr int ByBlock = -2;
constexpr int Default = -3;
} // namespace lineweight

} // namespace cad
