#include "ui/Geometry.h"

#include <cstdio>

namespace ui {

std::optional<Color> ParseColor(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 8 && text.size() != 6) return std::nullopt;
    Color c = 0;
    for (char ch : text) {
        int v;
        if (ch >= '0' && ch <= '9') v = ch - '0';
        else if (ch >= 'a' && ch <= 'f') v = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') v = ch - 'A' + 10;
        else return std::nullopt;
        c = (c << 4) | static_cast<Color>(v);
    }
    if (text.size() == 6) c |= 0xFF000000u;  // no alpha given: opaque
    return c;
}

std::string FormatColor(Color c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%08X", static_cast<unsigned>(c));
    return buf;
}

}  // namespace ui
