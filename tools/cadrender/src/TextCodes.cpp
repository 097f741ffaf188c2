#include "TextCodes.h"
#include <cad/Utf8.h>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace cadrender {

using cad::AppendUtf8;

std::string DecodeTextCodes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size() && s[i + 1] == '%') {
            char c = char(std::tolower((unsigned char)s[i + 2]));
            if (c == 'c') {
                AppendUtf8(out, 0x2300);
                i += 2;
                continue;
            }
            if (c == 'd') {
                AppendUtf8(out, 0x00B0);
                i += 2;
                continue;
            }
            if (c == 'p') {
                AppendUtf8(out, 0x00B1);
                i += 2;
                continue;
            }
            if (c == 'u' || c == 'o' || c == 'k') {
                i += 2;
                continue;
            }
            if (c == '%') {
                out += '%';
                i += 2;
                continue;
            }
            if (std::isdigit((unsigned char)s[i + 2])) {
                size_t j = i + 2;
                unsigned code = 0;
                while (j < s.size() && j < i + 5 && std::isdigit((unsigned char)s[j]))
                    code = code * 10 + (s[j++] - '0');
                if (code >= 32)
                    AppendUtf8(out, code);
                i = j - 1;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

std::vector<MTextParagraph> ParseMText(std::string_view s) {
    std::vector<MTextParagraph> paragraphs(1);
    std::vector<MTextFormat> stack{MTextFormat{}};
    auto put = [&](const std::string& text) {
        MTextParagraph& p = paragraphs.back();
        if (!p.empty() && p.back().format == stack.back())
            p.back().text += text;
        else
            p.push_back({text, stack.back()});
    };
    auto argument = [&](size_t& i) { // after the code letter, up to ';'
        size_t start = i + 1;
        while (i < s.size() && s[i] != ';')
            ++i;
        return std::string(s.substr(start, std::min(i, s.size()) - start));
    };
    auto number = [](const std::string& a, double fallback) {
        char* end = nullptr;
        double v = std::strtod(a.c_str(), &end);
        return end != a.c_str() && std::isfinite(v) && v > 0 ? v : fallback;
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '{') {
            stack.push_back(stack.back());
            continue;
        }
        if (c == '}') {
            if (stack.size() > 1)
                stack.pop_back();
            continue;
        }
        if (c == '\n') {
            paragraphs.emplace_back();
            continue;
        }
        if (c == '\r')
            continue;
        if (c == '^' && i + 1 < s.size() && s[i + 1] == 'I') {
            put("    ");
            ++i;
            continue;
        }
        if (c == '^' && i + 1 < s.size() && s[i + 1] == 'J') {
            paragraphs.emplace_back();
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= s.size()) {
            put(std::string(1, c));
            continue;
        }
        char code = s[++i];
        MTextFormat& f = stack.back();
        switch (code) {
        case 'P':
        case 'X':
            paragraphs.emplace_back();
            break;
        case '~':
            put("\xC2\xA0");
            break;
        case '\\':
        case '{':
        case '}':
            put(std::string(1, code));
            break;
        case 'L':
        case 'l':
        case 'O':
        case 'o':
        case 'K':
        case 'k':
            break;
        case 'f':
        case 'F': {
            std::string a = argument(i);
            f.font = a.substr(0, a.find('|'));
            break;
        }
        case 'H': {
            std::string a = argument(i);
            if (!a.empty() && (a.back() == 'x' || a.back() == 'X'))
                f.scale *= number(a.substr(0, a.size() - 1), 1);
            else {
                f.height = number(a, f.height);
                f.scale = 1;
            }
            break;
        }
        case 'W':
            f.widthFactor = number(argument(i), f.widthFactor);
            break;
        case 'C': {
            long aci = std::strtol(argument(i).c_str(), nullptr, 10);
            if (aci >= 0 && aci <= 256)
                f.color = cad::Color::Index(int(aci));
            break;
        }
        case 'c': {
            long rgb = std::strtol(argument(i).c_str(), nullptr, 10);
            // \c carries its colour as 0xBBGGRR
            cad::Color col;
            col.index = 7;
            col.rgb = std::int32_t(((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF));
            f.color = col;
            break;
        }
        case 'S': {
            std::string a = argument(i), shown;
            for (char sc : a)
                shown += (sc == '^' || sc == '#') ? '/' : sc;
            put(shown);
            break;
        }
        case 'Q':
        case 'T':
        case 'A':
        case 'p':
            argument(i);
            break;
        case 'U': // \U+XXXX left by a reader
            if (i + 1 < s.size() && s[i + 1] == '+') {
                std::uint32_t cp = 0;
                size_t j = i + 2;
                for (; j < s.size() && j < i + 6 && std::isxdigit((unsigned char)s[j]); ++j)
                    cp = cp * 16 + (std::isdigit((unsigned char)s[j])
                                        ? s[j] - '0'
                                        : (std::tolower(s[j]) - 'a' + 10));
                std::string u;
                AppendUtf8(u, cp);
                put(u);
                i = j - 1;
            }
            break;
        default:
            put(std::string(1, code));
            break;
        }
    }
    return paragraphs;
}

} // namespace cadrender
