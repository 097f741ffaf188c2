#include "DxfTagWriter.h"
#include "TextCodec.h"
#include <charconv>
#include <cstdint>
#include <cstring>

#include "cad/Hex.h"

namespace cad {

namespace {
template <class T> void PutLe(std::string& out, T v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
}
} // namespace

DxfTagWriter::DxfTagWriter(std::string& out, Version v, bool binary, const std::string& codepage)
    : m_out(out), m_version(v), m_binary(binary),
      m_codepage(codepage.empty() ? "ANSI_1252" : codepage) {
    if (v < Version::AC1021) {
        m_encoder = std::make_unique<TextEncoder>(m_codepage);
        m_codepage = m_encoder->Codepage();
    }
    if (m_binary)
        m_out.append("AutoCAD Binary DXF\r\n\x1a\0", 22);
}

DxfTagWriter::~DxfTagWriter() = default;

void DxfTagWriter::Flush() {
    if (!m_sink)
        return;
    m_sink->write(m_out.data(), std::streamsize(m_out.size()));
    m_flushed += m_out.size();
    m_out.clear();
}

void DxfTagWriter::Code(int code) {
    constexpr std::size_t kPiece = std::size_t(1) << 20;
    if (m_sink && m_out.size() >= kPiece)
        Flush();
    if (!m_binary) {
        char buf[16];
        auto r = std::to_chars(buf, buf + sizeof buf, code);
        std::size_t len = std::size_t(r.ptr - buf);
        if (len < 3)
            m_out.append(3 - len, ' ');
        m_out.append(buf, len);
        m_out += '\n';
        return;
    }
    if (m_version == Version::AC1009) {
        if (code >= 0 && code < 255) {
            m_out += char(code);
        } else {
            m_out += char(255);
            PutLe(m_out, std::int16_t(code));
        }
    } else {
        PutLe(m_out, std::int16_t(code));
    }
}

// Writes a value given as DXF text in the binary encoding its code demands.
void DxfTagWriter::Value(int code, std::string_view text) {
    if (!m_binary) {
        m_out.append(text);
        m_out += '\n';
        return;
    }
    Tag t(code, std::string(text));
    switch (TypeOfCode(code)) {
    case TagType::String:
    case TagType::Handle:
        m_out.append(text);
        m_out += '\0';
        break;
    case TagType::Double:
        PutLe(m_out, t.AsDouble());
        break;
    case TagType::Int16:
        PutLe(m_out, std::int16_t(t.AsInt()));
        break;
    case TagType::Int32:
        PutLe(m_out, std::int32_t(t.AsInt()));
        break;
    case TagType::Int64:
        PutLe(m_out, std::int64_t(t.AsInt()));
        break;
    case TagType::Bool:
        m_out += char(t.AsInt() != 0);
        break;
    case TagType::Binary: {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
            int h = HexDigit(text[i]), l = HexDigit(text[i + 1]);
            if (h < 0 || l < 0)
                break;
            bytes += char(h * 16 + l);
        }
        if (bytes.size() > 255)
            bytes.resize(255);
        m_out += char(std::uint8_t(bytes.size()));
        m_out += bytes;
        break;
    }
    }
}

void DxfTagWriter::Str(int code, std::string_view s) {
    Code(code);
    // Line breaks inside a value would split the group in ASCII DXF.
    bool clean = s.find_first_of("\r\n") == std::string_view::npos;
    std::string fixed;
    if (!clean) {
        fixed.assign(s);
        for (char& c : fixed)
            if (c == '\r' || c == '\n')
                c = ' ';
        s = fixed;
    }
    if (m_encoder && !IsAscii(s))
        Value(code, m_encoder->Encode(s));
    else
        Value(code, s);
}

void DxfTagWriter::Real(int code, double v) {
    Code(code);
    if (m_binary) {
        PutLe(m_out, v);
        return;
    }
    Value(code, FormatDouble(v));
}

void DxfTagWriter::Int(int code, long long v) {
    Code(code);
    if (m_binary) {
        Value(code, std::to_string(v));
        return;
    }
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    Value(code, std::string_view(buf, std::size_t(r.ptr - buf)));
}

void DxfTagWriter::Hex(int code, Handle h) {
    Code(code);
    Value(code, FormatHandle(h));
}

void DxfTagWriter::Point(int code, const Vec3& p, bool withZ) {
    Real(code, p.x);
    Real(code + 10, p.y);
    if (withZ)
        Real(code + 20, p.z);
}

void DxfTagWriter::Raw(const Tag& t) {
    TagType ty = TypeOfCode(t.code);
    if (ty == TagType::String) {
        Str(t.code, t.value);
        return;
    }
    Code(t.code);
    if (ty == TagType::Double && !m_binary) {
        // Normalise reals: some sources write "1" or " 1.0".
        Value(t.code, FormatDouble(t.AsDouble()));
        return;
    }
    if ((ty == TagType::Int16 || ty == TagType::Int32 || ty == TagType::Int64 ||
         ty == TagType::Bool) &&
        !m_binary) {
        Value(t.code, std::to_string(t.AsInt()));
        return;
    }
    Value(t.code, t.value);
}

namespace {
// Codes that start a point (x); its y comes as code + 10.
bool IsPointX(int c) {
    return (c >= 10 && c <= 18) || (c >= 110 && c <= 112) || c == 210 || (c >= 1010 && c <= 1013);
}
} // namespace

void DxfTagWriter::Raw(const Tags& tags) {
    for (std::size_t i = 0; i < tags.size(); ++i) {
        Raw(tags[i]);
        // Readers refuse a point without its y; raw data from damaged sources
        // may lack it, so give it one rather than write an unreadable file.
        if (IsPointX(tags[i].code) &&
            (i + 1 >= tags.size() || tags[i + 1].code != tags[i].code + 10))
            Real(tags[i].code + 10, 0.0);
    }
}

void DxfTagWriter::Eof() {
    Str(0, "EOF");
}

} // namespace cad
