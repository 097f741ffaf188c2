#include "W2dCursor.h"
#include "dwf/Utf.h"

#include "cad/Hex.h"
#include <charconv>

namespace dwf::w2d {

void Cursor::Seek(std::size_t pos) {
    if (pos > m_bytes.size())
        throw Break{"a length points past the end of the stream"};
    m_pos = pos;
}

void Cursor::Need(std::size_t n) const {
    if (n > Left())
        throw Break{"the stream ends inside an operand"};
}

char Cursor::Peek() const {
    Need(1);
    return m_bytes[m_pos];
}

char Cursor::Get() {
    Need(1);
    return m_bytes[m_pos++];
}

std::string_view Cursor::Take(std::size_t n) {
    Need(n);
    std::string_view s = m_bytes.substr(m_pos, n);
    m_pos += n;
    return s;
}

std::uint8_t Cursor::U8() {
    return std::uint8_t(Get());
}
std::uint16_t Cursor::U16() {
    std::uint16_t lo = U8();
    return std::uint16_t(lo | U8() << 8);
}
std::int16_t Cursor::S16() {
    return std::int16_t(U16());
}
std::uint32_t Cursor::U32() {
    std::uint32_t lo = U16();
    return lo | std::uint32_t(U16()) << 16;
}
std::int32_t Cursor::S32() {
    return std::int32_t(U32());
}
std::uint32_t Cursor::Count() {
    std::uint32_t n = U8();
    return n ? n : 256u + U16();
}

void Cursor::SkipSpace() {
    while (!AtEnd() && IsSpace(m_bytes[m_pos]))
        ++m_pos;
}

bool Cursor::Accept(char c) {
    SkipSpace();
    if (!AtEnd() && m_bytes[m_pos] == c) {
        ++m_pos;
        return true;
    }
    return false;
}

std::int64_t Cursor::Int() {
    SkipSpace();
    std::size_t start = m_pos;
    if (!AtEnd() && (m_bytes[m_pos] == '-' || m_bytes[m_pos] == '+'))
        ++m_pos;
    std::size_t digits = m_pos;
    while (!AtEnd() && m_bytes[m_pos] >= '0' && m_bytes[m_pos] <= '9')
        ++m_pos;
    if (m_pos == digits)
        throw Break{"a number was expected at offset " + std::to_string(start)};
    // More than 18 digits cannot be a coordinate, a count or a colour.
    if (m_pos - digits > 18)
        throw Break{"a number out of range at offset " + std::to_string(start)};
    std::int64_t v = 0;
    std::from_chars(m_bytes.data() + digits, m_bytes.data() + m_pos, v);
    return m_bytes[start] == '-' ? -v : v;
}

double Cursor::Float() {
    SkipSpace();
    std::size_t start = m_pos;
    if (!AtEnd() && m_bytes[m_pos] == '+')
        ++m_pos;
    double v = 0;
    auto r = std::from_chars(m_bytes.data() + m_pos, m_bytes.data() + m_bytes.size(), v);
    if (r.ec != std::errc{})
        throw Break{"a number was expected at offset " + std::to_string(start)};
    m_pos = std::size_t(r.ptr - m_bytes.data());
    return v;
}

std::string Cursor::Text() {
    SkipSpace();
    std::string out;
    char open = Peek();
    if (open == '\'') {
        ++m_pos;
        for (char c; (c = Get()) != '\'';)
            out += c == '\\' ? Get() : c;
    } else if (open == '"') {
        ++m_pos;
        std::u16string units;
        while (Peek() != '"') {
            std::uint32_t unit = 0;
            for (int i = 0; i < 4; ++i) {
                int d = cad::HexDigit(Get());
                if (d < 0)
                    throw Break{"a damaged Unicode string at offset " + std::to_string(m_pos)};
                unit = unit << 4 | std::uint32_t(d);
            }
            units += char16_t(unit);
        }
        ++m_pos;
        out = Utf16ToUtf8(units);
    } else {
        while (!AtEnd() && !IsSpace(m_bytes[m_pos]) && m_bytes[m_pos] != ')' &&
               m_bytes[m_pos] != '(')
            out += m_bytes[m_pos++];
    }
    return out;
}

std::string Cursor::Name() {
    std::string out;
    while (!AtEnd() && !IsSpace(m_bytes[m_pos]) && m_bytes[m_pos] != ')' && m_bytes[m_pos] != '(' &&
           m_bytes[m_pos] != '\'' && m_bytes[m_pos] != '"')
        out += m_bytes[m_pos++];
    return out;
}

void Cursor::SkipToClose(int depth) {
    while (depth > 0) {
        switch (Get()) {
        case '(':
            ++depth;
            break;
        case ')':
            --depth;
            break;
        case '\'':
            for (char c; (c = Get()) != '\'';)
                if (c == '\\')
                    Get();
            break;
        case '"':
            while (Get() != '"') {
            }
            break;
        case '{': {
            std::uint32_t length = U32();
            Need(length);
            m_pos += length;
            break;
        }
        default:
            break;
        }
    }
}

} // namespace dwf::w2d
