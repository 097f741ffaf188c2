#include "ui/Attributes.h"

#include <charconv>
#include <cstdio>

namespace ui {

namespace {
std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\n' || t.front() == '\r'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\n' || t.back() == '\r'))
        t.remove_suffix(1);
    return t;
}

std::vector<int> ParseInts(std::string_view text) {
    std::vector<int> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        auto v = ParseInt(text.substr(start, comma - start));
        if (!v) return {};
        out.push_back(*v);
        start = comma + 1;
    }
    return out;
}
}  // namespace

std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

std::optional<Rect> ParseRect(std::string_view text) {
    auto v = ParseInts(text);
    if (v.size() != 4) return std::nullopt;
    return Rect{v[0], v[1], v[2], v[3]};
}

std::optional<Size> ParseSize(std::string_view text) {
    auto v = ParseInts(text);
    if (v.size() != 2) return std::nullopt;
    return Size{v[0], v[1]};
}

bool ParseBool(std::string_view text) {
    text = Trim(text);
    if (text == "1") return true;
    if (text.size() != 4) return false;
    const char* t = "true";
    for (size_t i = 0; i < 4; ++i)
        if ((text[i] | 0x20) != t[i]) return false;
    return true;
}

std::string FormatRect(const Rect& r) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return buf;
}

std::string FormatSize(const Size& s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d,%d", s.cx, s.cy);
    return buf;
}

std::vector<std::pair<std::string, std::string>> ParseAttributeList(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t i = 0;
    auto skipBlank = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
    };
    while (true) {
        skipBlank();
        if (i >= text.size()) break;
        size_t nameStart = i;
        while (i < text.size() && text[i] != '=' && text[i] != ' ' && text[i] != '\t') ++i;
        std::string name(text.substr(nameStart, i - nameStart));
        skipBlank();
        if (i >= text.size() || text[i] != '=') break;
        ++i;
        skipBlank();
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) break;
        char quote = text[i++];
        size_t valueStart = i;
        while (i < text.size() && text[i] != quote) ++i;
        if (i >= text.size()) break;
        out.emplace_back(std::move(name), std::string(text.substr(valueStart, i - valueStart)));
        ++i;
    }
    return out;
}

ImageSpec ParseImageSpec(std::string_view text) {
    ImageSpec spec;
    text = Trim(text);
    if (text.empty()) return spec;
    if (text.find('=') == std::string_view::npos) {
        spec.file = std::string(text);
        return spec;
    }
    for (auto& [name, value] : ParseAttributeList(text)) {
        if (name == "file" || name == "res") spec.file = value;
        else if (name == "source") spec.source = ParseRect(value);
        else if (name == "dest") spec.dest = ParseRect(value);
        else if (name == "corner") spec.corner = ParseRect(value).value_or(Rect{});
        else if (name == "fade") spec.fade = ParseInt(value).value_or(255);
        else if (name == "hole") spec.hole = ParseBool(value);
    }
    return spec;
}

}  // namespace ui
