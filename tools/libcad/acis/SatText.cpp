#include "acis/SatText.h"

#include <cstdio>
#include <span>

namespace cad::acis {
namespace {

// The keywords of a record's true/false values, in the order they occur ("false" word
// first): what the binary form stores as 0x0B / 0x0A.
struct KeywordRow {
    std::string_view type;
    std::initializer_list<std::pair<std::string_view, std::string_view>> words;
    bool intervals; // the rest are interval ends: I (unbounded) or F and the bound
};
constexpr std::pair<std::string_view, std::string_view> kSense{"forward", "reversed"};
const KeywordRow kKeywords[] = {
    {"face", {kSense, {"single", "double"}, {"out", "in"}}, false},
    {"coedge", {kSense}, false},
    {"edge", {kSense}, false},
    {"transform",
     {{"no_rotate", "rotate"}, {"no_reflect", "reflect"}, {"no_shear", "shear"}},
     false},
    {"plane-surface", {{"forward_v", "reverse_v"}}, true},
    {"straight-curve", {}, true},
    {"ellipse-curve", {}, true},
};

std::string Number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.17g", v);
    return b;
}

bool WriteRecord(const Record& r, std::string& out, std::string& error) {
    const KeywordRow* row = nullptr;
    for (const KeywordRow& k : kKeywords)
        if (k.type == r.type)
            row = &k;
    out += r.type;
    size_t flag = 0;
    const auto& fields = r.fields;
    for (size_t i = 0; i < fields.size(); ++i) {
        const Token& t = fields[i];
        out += ' ';
        switch (t.kind) {
        case Token::Word:
            out += t.s;
            if (t.i && i + 1 < fields.size() && fields[i + 1].kind == Token::Word) {
                out += '-';
                out += fields[++i].s;
            }
            break;
        case Token::Int:
            out += std::to_string(t.i);
            break;
        case Token::Double:
            out += Number(t.v[0]);
            break;
        case Token::Text:
            out += '@' + std::to_string(t.s.size()) + ' ' + t.s;
            break;
        case Token::Pointer:
            out += '$' + std::to_string(t.i);
            break;
        case Token::Position:
        case Token::Vector:
            out += Number(t.v[0]) + ' ' + Number(t.v[1]) + ' ' + Number(t.v[2]);
            break;
        case Token::Begin:
            out += '{';
            break;
        case Token::End:
            out += '}';
            break;
        case Token::True:
        case Token::False: {
            bool on = t.kind == Token::True;
            if (row && flag < row->words.size()) {
                auto w = std::data(row->words)[flag++];
                out += on ? w.second : w.first;
            } else if (row && row->intervals) {
                out += on ? "F" : "I";
            } else {
                error = "no keyword known for a value of " + r.type;
                return false;
            }
            break;
        }
        case Token::Enum:
            error = "no keyword known for an enumerated value of " + r.type;
            return false;
        }
    }
    out += " #\n";
    return true;
}

} // namespace

SatConversion ToSat(const AcisFile& f) {
    SatConversion c;
    std::string out = std::to_string(f.version) + " 0 " + std::to_string(f.bodies) + " " +
                      std::to_string(f.flags) + " \n";
    for (const std::string* s : {&f.product, &f.modeler, &f.date})
        out += '@' + std::to_string(s->size()) + ' ' + *s + ' ';
    out += "\n" + Number(f.units) + ' ' + Number(f.resabs) + ' ' + Number(f.resnor) + " \n";
    for (const acis::Record& r : f.records)
        if (!WriteRecord(r, out, c.error))
            return c;
    out += (f.endMarker.empty() ? std::string("End-of-ACIS-data") : f.endMarker) + "\n";
    c.text = std::move(out);
    return c;
}

SatConversion SabToSat(std::string_view sab) {
    ParseResult p = ParseSab(sab);
    if (!p.file)
        return SatConversion{std::nullopt, p.error};
    return ToSat(*p.file);
}

} // namespace cad::acis
