#include "TextCodec.h"

#include "cad/CodePage.h"
#include "cad/Utf8.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>

namespace cad::dwg {
namespace {

// CP1252's 0x80..0x9F block; the rest of the page equals Latin-1.
constexpr uint16_t kCp1252High[32] = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

std::string Latin(const std::string& in, bool cp1252) {
    std::string out;
    out.reserve(in.size() + 8);
    for (unsigned char c : in) {
        if (c < 0x80)
            out += char(c);
        else if (cp1252 && c < 0xA0)
            AppendUtf8(out, kCp1252High[c - 0x80]);
        else
            AppendUtf8(out, c);
    }
    return out;
}

} // namespace

std::string Utf16ToUtf8(const uint8_t* p, size_t units) {
    std::string out;
    out.reserve(units);
    for (size_t i = 0; i < units; ++i) {
        uint32_t u = uint32_t(p[2 * i]) | (uint32_t(p[2 * i + 1]) << 8);
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
            uint32_t lo = uint32_t(p[2 * i + 2]) | (uint32_t(p[2 * i + 3]) << 8);
            if (lo >= 0xDC00 && lo < 0xE000) {
                AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
                ++i;
                continue;
            }
        }
        if (u >= 0xD800 && u < 0xE000)
            u = 0xFFFD;
        AppendUtf8(out, u);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    size_t i = 0, n = utf8.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        uint32_t cp = len == 1 ? c : len == 2 ? (c & 31u) : len == 3 ? (c & 15u) : (c & 7u);
        bool ok = len > 0 && i + size_t(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            unsigned char t = static_cast<unsigned char>(utf8[i + size_t(k)]);
            ok = (t & 0xC0) == 0x80;
            cp = (cp << 6) | (t & 63u);
        }
        if (!ok) {
            out += char16_t(0xFFFD);
            ++i;
            continue;
        }
        i += size_t(len);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += char16_t(0xD800 + (cp >> 10));
            out += char16_t(0xDC00 + (cp & 0x3FF));
        } else {
            out += char16_t(cp);
        }
    }
    return out;
}

std::string CodePageToUtf8(const std::string& bytes, int codePage) {
    bool ascii = true;
    for (unsigned char c : bytes)
        if (c >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return bytes;
    const CodePage* cp = CodePageByNumber(codePage);
    if (!cp || codePage == 30 || codePage == 0)
        return Latin(bytes, true);
    if (codePage == 2)
        return Latin(bytes, false);
    iconv_t cd = iconv_open("UTF-8", std::string(cp->iconvName).c_str());
    if (cd == iconv_t(-1))
        return Latin(bytes, true);
    std::string out(bytes.size() * 4 + 4, '\0');
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* o = out.data();
    size_t oLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &o, &oLeft) != size_t(-1))
            break;
        if (errno == E2BIG || oLeft < 3)
            break;
        // Undecodable byte: mark it and go on.
        ++in;
        --inLeft;
        *o++ = char(0xEF);
        *o++ = char(0xBF);
        *o++ = char(0xBD);
        oLeft -= 3;
    }
    iconv_close(cd);
    out.resize(out.size() - oLeft);
    return out;
}

const char* CodePageName(int codePage) {
    const CodePage* cp = CodePageByNumber(codePage);
    return cp ? cp->dxfName.data() : "ANSI_1252";
}

int CodePageNumber(std::string_view dxfName) {
    const CodePage* cp = CodePageByName(dxfName);
    return cp ? cp->number : 30; // ANSI_1252
}


} // namespace cad::dwg
