#include "acis/AcisFile.h"

#include <charconv>
#include <cstring>

namespace cad::acis {
namespace {

// Far more than any drawing's body holds; a count beyond is damage.
constexpr size_t kMaxRecords = 1u << 22;
constexpr std::string_view kSabSignatures[] = {"ACIS BinaryFile", "ASM BinaryFile"};

bool IsEndMarker(std::string_view type) {
    return type.rfind("End-of-", 0) == 0 || type.rfind("Begin-of-ACIS-History", 0) == 0;
}

// Only these separate words; any other byte (a NUL too) belongs to a word.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class SatLexer {
  public:
    explicit SatLexer(std::string_view t) : m_t(t) {}
    void SkipSpace() {
        while (m_p < m_t.size() && IsSpace(m_t[m_p]))
            ++m_p;
    }
    bool AtEnd() {
        SkipSpace();
        return m_p >= m_t.size();
    }
    std::string_view Word() {
        SkipSpace();
        size_t b = m_p;
        while (m_p < m_t.size() && !IsSpace(m_t[m_p]))
            ++m_p;
        return m_t.substr(b, m_p - b);
    }
    // The n characters after one separating space; false when the text ends first.
    bool Counted(size_t n, std::string& out) {
        if (m_p < m_t.size() && m_t[m_p] == ' ')
            ++m_p;
        if (n > m_t.size() - m_p)
            return false;
        out.assign(m_t.substr(m_p, n));
        m_p += n;
        return true;
    }
    std::string_view RestOfLine() {
        size_t b = m_p, e = m_t.find('\n', m_p);
        if (e == std::string_view::npos)
            e = m_t.size();
        m_p = e;
        return m_t.substr(b, e - b);
    }

  private:
    std::string_view m_t;
    size_t m_p = 0;
};

template <class T> bool ToNumber(std::string_view w, T& out) {
    if (!w.empty() && w[0] == '+')
        w.remove_prefix(1);
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && p == w.data() + w.size();
}

bool IsIndex(std::string_view w) {
    int64_t n;
    return w.size() > 1 && w[0] == '-' && ToNumber(w.substr(1), n);
}

// Product, modeler and date: each a count (with '@' from version 7) and that many characters.
bool SatHeaderStrings(SatLexer& lx, AcisFile& f) {
    std::string* parts[] = {&f.product, &f.modeler, &f.date};
    for (std::string* s : parts) {
        std::string_view w = lx.Word();
        if (!w.empty() && w[0] == '@')
            w.remove_prefix(1);
        size_t n = 0;
        if (!ToNumber(w, n) || !lx.Counted(n, *s))
            return false;
    }
    lx.RestOfLine();
    return true;
}

} // namespace

bool IsSab(std::string_view data) {
    for (std::string_view s : kSabSignatures)
        if (data.substr(0, s.size()) == s)
            return true;
    return false;
}

ParseResult ParseSat(std::string_view text) {
    ParseResult r;
    AcisFile f;
    SatLexer lx(text);
    int* head[] = {&f.version, nullptr, &f.bodies, &f.flags};
    for (int* h : head) {
        int v = 0;
        if (!ToNumber(lx.Word(), v)) {
            r.error = "modeler data: no SAT header";
            return r;
        }
        if (h)
            *h = v;
    }
    lx.RestOfLine();
    // Files of the first releases (1.x) start their records on the next line.
    if (f.version < 200) {
        // nothing more in the header
    } else if (!SatHeaderStrings(lx, f)) {
        r.error = "modeler data: damaged SAT header";
        return r;
    }
    double* tol[] = {&f.units, &f.resabs, &f.resnor};
    for (double* t : tol)
        if (f.version >= 200 && !ToNumber(lx.Word(), *t)) {
            r.error = "modeler data: damaged SAT header";
            return r;
        }
    while (!lx.AtEnd()) {
        std::string_view w = lx.Word();
        if (IsIndex(w))
            w = lx.Word();
        if (IsEndMarker(w)) {
            f.endMarker = w;
            break;
        }
        if (f.records.size() >= kMaxRecords) {
            r.error = "modeler data: too many records";
            return r;
        }
        Record rec;
        rec.type = w;
        for (;;) {
            if (lx.AtEnd()) {
                r.error = "modeler data: record " + rec.type + " is cut short";
                return r;
            }
            w = lx.Word();
            if (w == "#")
                break;
            Token t;
            if (w == "{") {
                t.kind = Token::Begin;
            } else if (w == "}") {
                t.kind = Token::End;
            } else if (w.size() > 1 && w[0] == '$' && ToNumber(w.substr(1), t.i)) {
                t.kind = Token::Pointer;
            } else if (size_t n = 0; w.size() > 1 && w[0] == '@' && ToNumber(w.substr(1), n)) {
                t.kind = Token::Text;
                if (!lx.Counted(n, t.s)) {
                    r.error = "modeler data: string runs past the end";
                    return r;
                }
            } else {
                t.s = w;
            }
            rec.fields.push_back(std::move(t));
        }
        f.records.push_back(std::move(rec));
    }
    r.file = std::move(f);
    return r;
}

namespace {

class SabReader {
  public:
    explicit SabReader(std::string_view b) : m_b(b) {}
    bool Has(size_t n) const { return n <= m_b.size() - m_p; }
    size_t Left() const { return m_b.size() - m_p; }
    template <class T> T Get() {
        T v;
        if (!Has(sizeof v))
            throw "cut short";
        std::memcpy(&v, m_b.data() + m_p, sizeof v);
        m_p += sizeof v;
        return v;
    }
    std::string Bytes(size_t n) {
        if (!Has(n))
            throw "string runs past the end";
        std::string s(m_b.substr(m_p, n));
        m_p += n;
        return s;
    }
    bool AtEnd() const { return m_p >= m_b.size(); }
    void Skip(size_t n) { m_p = n < Left() ? m_p + n : m_b.size(); }

  private:
    std::string_view m_b;
    size_t m_p = 0;
};

// One tagged value; false at the record's end (0x11).
bool SabToken(SabReader& in, Token& t) {
    uint8_t tag = in.Get<uint8_t>();
    switch (tag) {
    case 0x11:
        return false;
    case 0x04:
        t.kind = Token::Int, t.i = in.Get<int32_t>();
        break;
    case 0x06:
    case 0x17:
        t.kind = Token::Double, t.v[0] = in.Get<double>();
        break;
    case 0x07:
    case 0x0D:
    case 0x0E:
        t.kind = tag == 0x07 ? Token::Text : Token::Word, t.s = in.Bytes(in.Get<uint8_t>());
        t.i = tag == 0x0E; // a name part joined to the next one by '-'
        break;
    case 0x08:
        t.kind = Token::Text, t.s = in.Bytes(in.Get<uint16_t>());
        break;
    case 0x12:
        t.kind = Token::Text, t.s = in.Bytes(in.Get<uint32_t>());
        break;
    case 0x0A:
        t.kind = Token::True;
        break;
    case 0x0B:
        t.kind = Token::False;
        break;
    case 0x0C:
        t.kind = Token::Pointer, t.i = in.Get<int32_t>();
        break;
    case 0x0F:
        t.kind = Token::Begin;
        break;
    case 0x10:
        t.kind = Token::End;
        break;
    case 0x13:
    case 0x14:
    case 0x16:
        t.kind = tag == 0x13 ? Token::Position : Token::Vector;
        for (double& c : t.v)
            c = in.Get<double>();
        break;
    case 0x15:
        t.kind = Token::Enum, t.i = in.Get<int32_t>();
        break;
    default:
        throw "unknown value tag";
    }
    return true;
}

// A record's type: parts tagged 0x0E joined by '-', the last one tagged 0x0D.
std::string SabType(SabReader& in) {
    std::string type;
    for (;;) {
        uint8_t tag = in.Get<uint8_t>();
        if (tag != 0x0D && tag != 0x0E)
            throw "record without a type";
        if (!type.empty())
            type += '-';
        type += in.Bytes(in.Get<uint8_t>());
        if (tag == 0x0D)
            return type;
    }
}

} // namespace

ParseResult ParseSab(std::string_view bytes) {
    ParseResult r;
    if (!IsSab(bytes)) {
        r.error = "modeler data: no binary signature";
        return r;
    }
    AcisFile f;
    f.binary = true;
    SabReader in(bytes);
    in.Skip(15);
    try {
        f.version = in.Get<int32_t>();
        in.Get<int32_t>(); // record count, not kept up to date by writers
        f.bodies = in.Get<int32_t>();
        f.flags = in.Get<int32_t>();
        Token t;
        std::string* parts[] = {&f.product, &f.modeler, &f.date};
        for (std::string* s : parts) {
            if (!SabToken(in, t) || t.kind != Token::Text)
                throw "damaged header";
            *s = t.s;
        }
        double* tol[] = {&f.units, &f.resabs, &f.resnor};
        for (double* d : tol) {
            if (!SabToken(in, t) || t.kind != Token::Double)
                throw "damaged header";
            *d = t.v[0];
        }
        while (!in.AtEnd()) {
            std::string type = SabType(in);
            if (IsEndMarker(type)) {
                f.endMarker = type;
                break;
            }
            if (f.records.size() >= kMaxRecords)
                throw "too many records";
            Record rec;
            rec.type = std::move(type);
            for (Token v; SabToken(in, v); v = Token{})
                rec.fields.push_back(std::move(v));
            f.records.push_back(std::move(rec));
        }
    } catch (const char* what) {
        r.error = std::string("modeler data: ") + what;
        return r;
    }
    r.file = std::move(f);
    return r;
}

ParseResult ParseModelerData(std::string_view data) {
    return IsSab(data) ? ParseSab(data) : ParseSat(data);
}

std::optional<double> Cursor::Number() {
    const Token* t = Peek();
    if (!t)
        return std::nullopt;
    double v = 0;
    if (t->kind == Token::Double)
        v = t->v[0];
    else if (t->kind == Token::Int || t->kind == Token::Enum)
        v = double(t->i);
    else if (t->kind != Token::Word || !ToNumber(std::string_view(t->s), v))
        return std::nullopt;
    ++m_at;
    return v;
}

std::optional<int64_t> Cursor::Pointer() {
    const Token* t = Peek();
    if (!t || t->kind != Token::Pointer)
        return std::nullopt;
    ++m_at;
    return t->i;
}

std::optional<std::string> Cursor::Keyword() {
    const Token* t = Peek();
    if (!t || (t->kind != Token::Word && t->kind != Token::Text && t->kind != Token::Enum &&
               t->kind != Token::True && t->kind != Token::False))
        return std::nullopt;
    ++m_at;
    return t->s;
}

std::optional<bool> Cursor::Flag() {
    const Token* t = Peek();
    if (!t)
        return std::nullopt;
    bool v;
    if (t->kind == Token::True || t->kind == Token::False)
        v = t->kind == Token::True;
    else if (t->kind == Token::Word)
        // Releases before 2 write the keywords as 0 / 1.
        v = t->s == "reversed" || t->s == "reverse_v" || t->s == "double" || t->s == "in" ||
            t->s == "1";
    else
        return std::nullopt;
    ++m_at;
    return v;
}

bool Cursor::Triple(double out[3]) {
    const Token* t = Peek();
    if (t && (t->kind == Token::Position || t->kind == Token::Vector)) {
        std::memcpy(out, t->v, sizeof t->v);
        ++m_at;
        return true;
    }
    size_t at = m_at;
    for (int k = 0; k < 3; ++k) {
        std::optional<double> v = Number();
        if (!v) {
            m_at = at;
            return false;
        }
        out[k] = *v;
    }
    return true;
}

} // namespace cad::acis
