#pragma once
// Plain geometry and colour values shared by the UI layer and its hosts.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// Edges are left/top inclusive, right/bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// 0xAARRGGBB, as the skin writes it: "#AARRGGBB".
using Color = std::uint32_t;
std::optional<Color> ParseColor(std::string_view text);  // "#AARRGGBB" or "#RRGGBB"
std::string FormatColor(Color c);                        // "#AARRGGBB", upper case

}  // namespace ui
