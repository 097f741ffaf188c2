#include "FontMap.h"
#include <algorithm>

namespace cadrender {

namespace {
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

bool HasAny(const std::string& s, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return s.find(w) != std::string::npos; });
}

const char* kCjkSans = "Noto Sans CJK SC";
const char* kCjkSerif = "Noto Serif CJK SC";
} // namespace

Font FontForName(const std::string& fontFile) {
    std::string n = Lower(fontFile);
    if (auto slash = n.find_last_of("/\\"); slash != std::string::npos)
        n = n.substr(slash + 1);
    Font f;
    std::string primary;
    std::string cjk = kCjkSans;
    if (HasAny(n, {"simsun", "song", "\xe5\xae\x8b", "fangsong", "\xe4\xbb\xbf\xe5\xae\x8b", "kai",
                   "\xe6\xa5\xb7", "mingli", "fs_gb"})) {
        primary = kCjkSerif;
        cjk = kCjkSerif;
    } else if (HasAny(n, {"simhei", "hei", "\xe9\xbb\x91", "yahei", "msyh",
                          "\xe9\x9b\x85\xe9\xbb\x91", "dengxian", "gothic"})) {
        primary = kCjkSans;
    } else if (HasAny(n, {"cour", "mono", "consol", "lucon"})) {
        primary = "Nimbus Mono PS";
    } else if (HasAny(n, {"times", "romanc", "romand", "romant", "serif", "georgia", "cambria",
                          "garamond", "italicc", "italict"})) {
        primary = "Nimbus Roman";
    } else if (HasAny(n, {"arial", "helv", "swiss", "verdana", "tahoma", "calibri", "segoe",
                          "isocp", "iso"})) {
        primary = "Nimbus Sans";
    } else {
        // txt, simplex, romans, gbenor, tssdeng ... : single-stroke drafting faces.
        primary = "DejaVu Sans";
    }
    f.family = primary == cjk ? primary : primary + "," + cjk;
    if (HasAny(n, {"bd", "bold", "black"}) && n.find(".ttf") != std::string::npos)
        f.bold = true;
    return f;
}

Font FontForStyle(const cad::Drawing& d, const std::string& styleName) {
    const cad::TextStyle* s = d.tables.styles.Find(styleName);
    if (!s)
        return FontForName("txt");
    // A style with only a big font (Chinese SHX) reads best in a CJK face.
    if (s->font.empty() && !s->bigFont.empty())
        return FontForName("simhei");
    return FontForName(s->font);
}

} // namespace cadrender
