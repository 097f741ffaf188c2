#include "TextCodes.h"
#include <cctype>
#include <cstdint>

namespace cadrender {

namespace {
void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) out += char(cp);
    else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
    else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
    }
}
} // namespace

std::string DecodeTextCodes(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && s[i + 1] == '%') {
            char c = char(std::tolower((unsigned char)s[i + 2]));
            if (c == 'c') { AppendUtf8(out, 0x2300); i += 2; continue; }
            if (c == 'd') { AppendUtf8(out, 0x00B0); i += 2; continue; }
            if (c == 'p') { AppendUtf8(out, 0x00B1); i += 2; continue; }
            if (c == 'u' || c == 'o' || c == 'k') { i += 2; continue; }
            if (c == '%') { out += '%'; i += 2; continue; }
            if (std::isdigit((unsigned char)s[i + 2])) {
                size_t j = i + 2;
                unsigned code = 0;
                while (j < s.size() && j < i + 5 && std::isdigit((unsigned char)s[j])) code = code * 10 + (s[j++] - '0');
                if (code >= 32) AppendUtf8(out, code);
                i = j - 1;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::vector<std::string> MTextParagraphs(std::string_view s, std::string* fontHint)
{
    std::vector<std::string> lines(1);
    auto skipTo = [&](size_t& i, char end) {
        while (i < s.size() && s[i] != end) ++i;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '{' || c == '}') continue;
        if (c == '\n') { lines.emplace_back(); continue; }
        if (c == '\r') continue;
        if (c == '^' && i + 1 < s.size() && s[i + 1] == 'I') { lines.back() += "    "; ++i; continue; }
        if (c == '^' && i + 1 < s.size() && s[i + 1] == 'J') { lines.emplace_back(); ++i; continue; }
        if (c != '\\' || i + 1 >= s.size()) { lines.back() += c; continue; }
        char code = s[++i];
        switch (code) {
        case 'P': lines.emplace_back(); break;
        case 'X': lines.emplace_back(); break;
        case '~': lines.back() += "\xC2\xA0"; break;
        case '\\': case '{': case '}': lines.back() += code; break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
        case 'f': case 'F': {
            size_t start = i + 1;
            skipTo(i, ';');
            if (fontHint && fontHint->empty()) {
                std::string_view spec = s.substr(start, i - start);
                *fontHint = std::string(spec.substr(0, spec.find('|')));
            }
            break;
        }
        case 'S': {
            size_t start = i + 1;
            skipTo(i, ';');
            for (char sc : s.substr(start, i - start)) lines.back() += (sc == '^' || sc == '#') ? '/' : sc;
            break;
        }
        case 'H': case 'W': case 'Q': case 'T': case 'A': case 'C': case 'c': case 'p':
            skipTo(i, ';');
            break;
        case 'U': // \U+XXXX left by a reader
            if (i + 5 < s.size() + 0 && s[i + 1] == '+') {
                std::uint32_t cp = 0;
                size_t j = i + 2;
                for (; j < s.size() && j < i + 6 && std::isxdigit((unsigned char)s[j]); ++j)
                    cp = cp * 16 + (std::isdigit((unsigned char)s[j]) ? s[j] - '0' : (std::tolower(s[j]) - 'a' + 10));
                AppendUtf8(lines.back(), cp);
                i = j - 1;
            }
            break;
        default: lines.back() += code; break;
        }
    }
    return lines;
}

} // namespace cadrender
