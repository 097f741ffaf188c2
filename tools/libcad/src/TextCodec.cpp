#include "TextCodec.h"
#include "cad/CodePage.h"
#include "cad/Hex.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace cad {

namespace {

// iconv names to try for a $DWGCODEPAGE word: the table's, else what the
// word's pattern suggests for code pages the table does not list.
std::vector<std::string> IconvNames(std::string_view cp, bool withFallback = true) {
    std::string up;
    for (char c : cp)
        up += (c >= 'a' && c <= 'z') ? char(c - 32) : c;
    std::vector<std::string> names;
    auto digitsAfter = [&](std::string_view prefix) -> std::string {
        if (up.rfind(prefix, 0) != 0)
            return {};
        return up.substr(prefix.size());
    };
    if (const CodePage* known = CodePageByName(up)) {
        names = {std::string(known->iconvName)};
    } else if (auto n = digitsAfter("ANSI_"); !n.empty()) {
        names = {"CP" + n, "WINDOWS-" + n};
    } else if (auto d = digitsAfter("DOS"); !d.empty()) {
        names = {"CP" + d, "IBM" + d};
    } else if (up.rfind("ISO8859-", 0) == 0 || up.rfind("ISO8859_", 0) == 0) {
        names = {"ISO-8859-" + up.substr(8)};
    }
    if (withFallback)
        names.push_back("CP1252");
    return names;
}

// \M+n: the double-byte code page of the escape.
const char* MbcsName(char n) {
    switch (n) {
    case '1':
        return "CP932";
    case '2':
        return "BIG5";
    case '3':
        return "CP949";
    case '4':
        return "JOHAB";
    case '5':
        return "GBK";
    default:
        return nullptr;
    }
}

bool Hex4(std::string_view s, std::size_t at, unsigned& v) {
    if (at + 4 > s.size())
        return false;
    v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        int h = HexDigit(s[at + i]);
        if (h < 0)
            return false;
        v = v * 16 + unsigned(h);
    }
    return true;
}

} // namespace

bool IsAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0, n = s.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > n)
            return false;
        for (int k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}

TextDecoder::TextDecoder(std::string_view codepage, bool utf8File) : m_utf8File(utf8File) {
    for (const auto& name : IconvNames(codepage)) {
        m_cd = iconv_open("UTF-8", name.c_str());
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            break;
    }
}

TextDecoder::~TextDecoder() {
    if (m_cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(m_cd);
}

std::string TextDecoder::FromCodepage(std::string_view bytes, iconv_t cd) {
    std::string out;
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (unsigned char c : bytes)
            AppendUtf8(out, c); // Latin-1 as last resort
        return out;
    }
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::vector<char> buf(bytes.size() * 4 + 16);
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* o = buf.data();
        std::size_t oLeft = buf.size();
        std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buf.data(), o);
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            // Invalid or truncated byte: show it as U+FFFD and go on.
            AppendUtf8(out, 0xFFFD);
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    return out;
}

bool TextDecoder::Decode(std::string& s) {
    bool high = !IsAscii(s);
    bool escapes = s.find('\\') != std::string::npos &&
                   (s.find("\\U+") != std::string::npos || s.find("\\M+") != std::string::npos ||
                    s.find("\\u+") != std::string::npos || s.find("\\m+") != std::string::npos);
    if (!high && !escapes)
        return false;
    std::string text;
    if (high) {
        if (m_utf8File && IsValidUtf8(s))
            text = s;
        else
            text = FromCodepage(s, m_cd);
    } else {
        text = s;
    }
    if (escapes) {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            unsigned v;
            if (text[i] == '\\' && i + 2 < text.size() && text[i + 2] == '+') {
                char k = text[i + 1];
                if ((k == 'U' || k == 'u') && Hex4(text, i + 3, v)) {
                    AppendUtf8(out, v);
                    i += 6;
                    continue;
                }
                if ((k == 'M' || k == 'm') && i + 3 < text.size() && MbcsName(text[i + 3]) &&
                    Hex4(text, i + 4, v)) {
                    char two[2] = {char(v >> 8), char(v & 255)};
                    iconv_t cd = iconv_open("UTF-8", MbcsName(text[i + 3]));
                    out += FromCodepage(std::string_view(two, 2), cd);
                    if (cd != reinterpret_cast<iconv_t>(-1))
                        iconv_close(cd);
                    i += 7;
                    continue;
                }
            }
            out += text[i];
        }
        text = std::move(out);
    }
    s = std::move(text);
    return true;
}

TextEncoder::TextEncoder(std::string_view codepage) : m_codepage("ANSI_1252") {
    for (const auto& name : IconvNames(codepage, false)) {
        m_cd = iconv_open(name.c_str(), "UTF-8");
        if (m_cd != reinterpret_cast<iconv_t>(-1)) {
            m_codepage = std::string(codepage);
            return;
        }
    }
    m_cd = iconv_open("CP1252", "UTF-8");
}

TextEncoder::~TextEncoder() {
    if (m_cd != reinterpret_cast<iconv_t>(-1))
        iconv_close(m_cd);
}

std::string TextEncoder::Encode(std::string_view utf8) {
    if (m_cd == reinterpret_cast<iconv_t>(-1))
        return EscapeNonAscii(utf8);
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0, n = utf8.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        std::size_t len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        if (i + len > n)
            len = n - i;
        // One character at a time, so that only what the code page lacks is escaped.
        char* in = const_cast<char*>(utf8.data() + i);
        std::size_t inLeft = len;
        char buf[16];
        char* o = buf;
        std::size_t oLeft = sizeof buf;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(m_cd, &in, &inLeft, &o, &oLeft) != static_cast<std::size_t>(-1) && inLeft == 0)
            out.append(buf, o);
        else
            out += EscapeNonAscii(utf8.substr(i, len));
        i += len;
    }
    return out;
}

std::string EscapeNonAscii(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0, n = utf8.size();
    char buf[16];
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        int len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 1;
        unsigned cp = len == 2 ? (c & 31) : len == 3 ? (c & 15) : len == 4 ? (c & 7) : 0xFFFD;
        if (i + len > n) {
            len = 1;
            cp = 0xFFFD;
        }
        for (int k = 1; k < len; ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 63);
        i += len;
        if (cp > 0xFFFF)
            cp = 0xFFFD; // outside what \U+XXXX can say
        std::snprintf(buf, sizeof buf, "\\U+%04X", cp);
        out += buf;
    }
    return out;
}

} // namespace cad
