#include "DxfTagReader.h"
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace cad {

namespace {

constexpr char kSentinel[] = "AutoCAD Binary DXF\r\n\x1a";
constexpr std::size_t kSentinelSize = 22;
// Codes beyond this cannot occur in DXF; a larger one means garbage.
constexpr int kMaxCode = 1071;

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

class BinaryCursor {
  public:
    BinaryCursor(const char* d, std::size_t n, std::size_t p) : m_d(d), m_n(n), m_p(p) {}
    bool AtEnd() const { return m_p >= m_n; }
    std::size_t Pos() const { return m_p; }
    bool Bytes(std::size_t k, const char*& at) {
        if (m_n - m_p < k)
            return false;
        at = m_d + m_p;
        m_p += k;
        return true;
    }
    template <class T> bool Get(T& v) {
        const char* at;
        if (!Bytes(sizeof(T), at))
            return false;
        std::memcpy(&v, at, sizeof(T)); // little-endian host (x86/ARM Linux)
        return true;
    }
    bool CString(std::string& s) {
        const void* z = std::memchr(m_d + m_p, 0, m_n - m_p);
        if (!z)
            return false;
        std::size_t len = static_cast<const char*>(z) - (m_d + m_p);
        s.assign(m_d + m_p, len);
        m_p += len + 1;
        return true;
    }

  private:
    const char* m_d;
    std::size_t m_n, m_p;
};

} // namespace

DxfTagCursor::DxfTagCursor(const char* data, std::size_t size)
    : m_data(data), m_size(size),
      m_binary(size >= kSentinelSize && std::memcmp(data, kSentinel, kSentinelSize - 1) == 0) {
    if (m_binary) {
        // R12 and older use one-byte codes (255 escapes a two-byte one); later
        // versions two-byte codes. The first group is 0 "SECTION" either way.
        if (size < kSentinelSize + 2) {
            m_status = Status::Error("binary DXF is truncated");
            m_done = true;
            return;
        }
        m_shortCodes = data[kSentinelSize] == 0 && data[kSentinelSize + 1] != 0;
        m_pos = kSentinelSize;
        return;
    }
    if (size >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0)
        m_pos = 3;
    // Lines end in LF or CR LF; files from old Macs end them in CR alone.
    std::size_t probe = std::min<std::size_t>(size, 4096);
    m_eol = (!std::memchr(data, '\n', probe) && std::memchr(data, '\r', probe)) ? '\r' : '\n';
}

bool DxfTagCursor::Next(Tag& t) {
    while (!m_done) {
        const bool got = m_binary ? NextBinary(t) : NextAscii(t);
        if (!got) {
            m_done = true;
            break;
        }
        if (t.code == 999)
            continue;
        if (t.code == 0 && t.value == "EOF")
            m_done = true;
        return true;
    }
    return false;
}

bool DxfTagCursor::Fail(Status s) {
    m_status = std::move(s);
    return false;
}

bool DxfTagCursor::NextAscii(Tag& t) {
    auto nextLine = [&](std::string_view& s) {
        if (m_pos >= m_size)
            return false;
        const char* b = m_data + m_pos;
        const void* nl = std::memchr(b, m_eol, m_size - m_pos);
        std::size_t len = nl ? static_cast<const char*>(nl) - b : m_size - m_pos;
        m_pos += len + (nl ? 1 : 0);
        ++m_line;
        s = std::string_view(b, len);
        if (!s.empty() && s.back() == '\r')
            s.remove_suffix(1);
        return true;
    };
    std::string_view codeLine, valueLine;
    if (!nextLine(codeLine))
        return false;
    std::string_view c = Trim(codeLine);
    if (c.empty() && m_pos >= m_size)
        return false; // trailing blank line
    int code = 0;
    auto r = std::from_chars(c.data(), c.data() + c.size(), code);
    if (r.ec != std::errc() || r.ptr != c.data() + c.size() || code < -10 || code > kMaxCode)
        return Fail(Status::Error("line " + std::to_string(m_line) + ": invalid group code"));
    if (!nextLine(valueLine))
        return Fail(
            Status::Error("line " + std::to_string(m_line) + ": file ends after a group code"));
    std::string_view v = valueLine;
    // Numbers and names may be padded; free text keeps its blanks.
    TagType type = TypeOfCode(code);
    if (type != TagType::String || code == 0 || code == 2 || code == 9 || code == 100)
        v = Trim(v);
    t.code = code;
    t.value.assign(v);
    return true;
}

bool DxfTagCursor::NextBinary(Tag& tag) {
    BinaryCursor cur(m_data, m_size, m_pos);
    const bool got = BinaryGroup(cur, tag);
    m_pos = cur.Pos();
    return got;
}

template <class Cursor> bool DxfTagCursor::BinaryGroup(Cursor& cur, Tag& tag) {
    static const char* hex = "0123456789ABCDEF";
    auto fail = [&](const char* what) {
        return Fail(Status::Error(std::string("binary DXF: ") + what + " at byte " +
                                  std::to_string(cur.Pos())));
    };
    if (cur.AtEnd())
        return false;
    int code;
    if (m_shortCodes) {
        std::uint8_t b;
        if (!cur.Get(b))
            return fail("truncated group code");
        if (b == 255) {
            std::int16_t c2;
            if (!cur.Get(c2))
                return fail("truncated group code");
            code = c2;
        } else {
            code = b;
        }
    } else {
        std::int16_t c2;
        if (!cur.Get(c2))
            return fail("truncated group code");
        code = c2;
    }
    if (code < -10 || code > kMaxCode)
        return fail("invalid group code");
    tag.code = code;
    switch (TypeOfCode(code)) {
    case TagType::String:
    case TagType::Handle:
        if (!cur.CString(tag.value))
            return fail("unterminated string");
        break;
    case TagType::Double: {
        double v;
        if (!cur.Get(v))
            return fail("truncated real");
        tag.value = FormatDouble(v);
        break;
    }
    case TagType::Int16: {
        std::int16_t v;
        if (!cur.Get(v))
            return fail("truncated integer");
        tag.value = std::to_string(v);
        break;
    }
    case TagType::Int32: {
        std::int32_t v;
        if (!cur.Get(v))
            return fail("truncated integer");
        tag.value = std::to_string(v);
        break;
    }
    case TagType::Int64: {
        std::int64_t v;
        if (!cur.Get(v))
            return fail("truncated integer");
        tag.value = std::to_string(v);
        break;
    }
    case TagType::Bool: {
        std::uint8_t v;
        if (!cur.Get(v))
            return fail("truncated flag");
        tag.value = std::to_string(v);
        break;
    }
    case TagType::Binary: {
        std::uint8_t len;
        const char* at;
        if (!cur.Get(len) || !cur.Bytes(len, at))
            return fail("truncated binary chunk");
        tag.value.resize(std::size_t(len) * 2);
        for (std::size_t i = 0; i < len; ++i) {
            tag.value[2 * i] = hex[(static_cast<unsigned char>(at[i]) >> 4) & 15];
            tag.value[2 * i + 1] = hex[static_cast<unsigned char>(at[i]) & 15];
        }
        break;
    }
    }
    return true;
}

} // namespace cad
