#include "acis/SabText.h"

#include <charconv>
#include <cstring>
#include <initializer_list>

#include "acis/AcisFile.h"

namespace cad::acis {
namespace {

// The numbers of a record, in order, as the binary form types them: P a point, V a
// direction (three numbers each), D a real, I an integer. Interval ends ("F" and its bound)
// and keywords are typed wherever they stand.
struct Layout {
    std::string_view type;
    std::string_view numbers;
};
constexpr Layout kLayouts[] = {
    {"body", ""},
    {"lump", ""},
    {"shell", ""},
    {"face", ""},
    {"loop", ""},
    {"coedge", "I"},
    {"edge", "DD"},
    {"vertex", "I"},
    {"point", "P"},
    {"straight-curve", "PV"},
    {"ellipse-curve", "PVVD"},
    {"plane-surface", "PVV"},
    {"transform", "VVVVD"},
    {"asmheader", ""},
};
// Attributes: their numbers are integers.
bool IsAttribute(std::string_view type) {
    return type.size() > 7 && type.substr(type.size() - 7) == "-attrib";
}

constexpr std::pair<std::string_view, bool> kKeywords[] = {
    {"forward", false},    {"reversed", true}, {"single", false},    {"double", true},
    {"out", false},        {"in", true},       {"forward_v", false}, {"reverse_v", true},
    {"I", false},          {"F", true},        {"no_rotate", false}, {"rotate", true},
    {"no_reflect", false}, {"reflect", true},  {"no_shear", false},  {"shear", true},
};

class Out {
  public:
    void Byte(uint8_t b) { m_b += char(b); }
    template <class T> void Raw(T v) {
        char c[sizeof v];
        std::memcpy(c, &v, sizeof v);
        m_b.append(c, sizeof v);
    }
    void Int(int64_t v) { Byte(0x04), Raw(int32_t(v)); }
    void Double(double v) { Byte(0x06), Raw(v); }
    void Text(std::string_view s) {
        if (s.size() < 256)
            Byte(0x07), Byte(uint8_t(s.size()));
        else
            Byte(0x12), Raw(uint32_t(s.size()));
        m_b += s;
    }
    void Name(std::string_view type) {
        for (size_t at = 0;;) {
            size_t dash = type.find('-', at);
            std::string_view part = type.substr(at, dash - at);
            Byte(dash == std::string_view::npos ? 0x0D : 0x0E);
            Byte(uint8_t(std::min<size_t>(part.size(), 255)));
            m_b += part.substr(0, 255);
            if (dash == std::string_view::npos)
                return;
            at = dash + 1;
        }
    }
    std::string& bytes() { return m_b; }

  private:
    std::string m_b;
};

bool Num(const Token& t, double& v) {
    if (t.kind != Token::Word)
        return false;
    auto [p, ec] = std::from_chars(t.s.data(), t.s.data() + t.s.size(), v);
    return ec == std::errc() && p == t.s.data() + t.s.size();
}

bool WriteRecord(const Record& r, int version, Out& out, std::string& error) {
    const Layout* layout = nullptr;
    for (const Layout& l : kLayouts)
        if (l.type == r.type)
            layout = &l;
    bool attribute = IsAttribute(r.type);
    if (!layout && !attribute) {
        error = "no binary layout known for " + r.type;
        return false;
    }
    out.Name(r.type);
    std::string_view numbers = layout ? layout->numbers : "";
    size_t next = 0;
    bool history = version >= 700; // the first number after the attribute is an index
    bool bound = false;            // after an "F": the interval's end
    const auto& f = r.fields;
    for (size_t i = 0; i < f.size(); ++i) {
        const Token& t = f[i];
        double v = 0;
        if (t.kind == Token::Pointer) {
            out.Byte(0x0C), out.Raw(int32_t(t.i));
        } else if (t.kind == Token::Text) {
            out.Text(t.s);
        } else if (t.kind == Token::Begin || t.kind == Token::End) {
            error = "no binary layout known for the subtype of " + r.type;
            return false;
        } else if (!Num(t, v)) {
            const std::pair<std::string_view, bool>* k = nullptr;
            for (const auto& kw : kKeywords)
                if (kw.first == t.s)
                    k = &kw;
            if (!k) {
                error = "no binary form known for '" + t.s + "' in " + r.type;
                return false;
            }
            out.Byte(k->second ? 0x0A : 0x0B);
            bound = t.s == "F";
        } else if (history) {
            out.Int(int64_t(v));
            history = false;
        } else if (bound) {
            out.Double(v);
            bound = false;
        } else if (attribute) {
            out.Int(int64_t(v));
        } else if (next < numbers.size()) {
            char c = numbers[next++];
            if (c == 'I') {
                out.Int(int64_t(v));
            } else if (c == 'D') {
                out.Double(v);
            } else {
                double p[3] = {v, 0, 0};
                for (int k = 1; k < 3; ++k)
                    if (++i >= f.size() || !Num(f[i], p[k])) {
                        error = "a point of " + r.type + " is cut short";
                        return false;
                    }
                out.Byte(c == 'P' ? 0x13 : 0x14);
                for (double c3 : p)
                    out.Raw(c3);
            }
        } else {
            error = "more numbers than known in " + r.type;
            return false;
        }
    }
    out.Byte(0x11);
    return true;
}

} // namespace

SabConversion SatToSab(std::string_view sat) {
    SabConversion c;
    ParseResult p = ParseSat(sat);
    if (!p.file) {
        c.error = p.error;
        return c;
    }
    const AcisFile& f = *p.file;
    Out out;
    out.bytes() = "ACIS BinaryFile";
    for (int v : {f.version, 0, f.bodies, f.flags})
        out.Raw(int32_t(v));
    for (const std::string* s : {&f.product, &f.modeler, &f.date})
        out.Text(*s);
    for (double d : {f.units, f.resabs, f.resnor})
        out.Double(d);
    for (const Record& r : f.records)
        if (!WriteRecord(r, f.version, out, c.error))
            return c;
    out.Name(f.endMarker.empty() ? "End-of-ACIS-data" : f.endMarker);
    c.bytes = std::move(out.bytes());
    return c;
}

} // namespace cad::acis
