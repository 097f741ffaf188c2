#pragma once
// Parsing of attribute texts as skins write them ("l,t,r,b", "cx,cy", "true").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

std::optional<int> ParseInt(std::string_view text);
std::optional<Rect> ParseRect(std::string_view text);  // "l,t,r,b"
std::optional<Size> ParseSize(std::string_view text);  // "cx,cy"
bool ParseBool(std::string_view text);                 // "true" (any case) or "1"
std::string FormatRect(const Rect& r);                 // "l,t,r,b"
std::string FormatSize(const Size& s);                 // "cx,cy"

// Splits `attr1="v1" attr2='v2'` (the value of a <Default> or the inner syntax of
// an image attribute) into ordered name/value pairs; malformed tails are dropped.
std::vector<std::pair<std::string, std::string>> ParseAttributeList(std::string_view text);

// An image attribute: a plain file name, or file='' source='' dest='' corner=''
// fade='' hole=''. Empty `file` means no image.
struct ImageSpec {
    std::string file;
    std::optional<Rect> source;  // part of the image; all of it when absent
    std::optional<Rect> dest;    // relative to the control; whole control when absent
    Rect corner;                 // nine-grid borders kept unscaled
    int fade = 255;
    bool hole = false;           // nine-grid without its centre
};
ImageSpec ParseImageSpec(std::string_view text);

}  // namespace ui
