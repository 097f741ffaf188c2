#include "GroupValues.h"

#include "cad/Color.h"
#include "cad/Handle.h"

namespace cad::dwg {

GroupValues::GroupValues(const Tags& tags, std::string_view subclass) {
    m_begin = tags.data();
    m_end = tags.data() + tags.size();
    if (subclass.empty())
        return;
    const Tag* at = m_begin;
    while (at != m_end && !(at->code == 100 && at->value == subclass))
        ++at;
    if (at == m_end) {
        m_begin = m_end;
        return;
    }
    m_begin = ++at;
    while (at != m_end && at->code != 100)
        ++at;
    m_end = at;
}

const Tag* GroupValues::Find(int code, int nth) const {
    for (const Tag* t = m_begin; t != m_end; ++t)
        if (t->code == code && nth-- == 0)
            return t;
    return nullptr;
}

double GroupValues::Real(int code, double def, int nth) const {
    const Tag* t = Find(code, nth);
    return t ? t->AsDouble() : def;
}

long long GroupValues::Int(int code, long long def, int nth) const {
    const Tag* t = Find(code, nth);
    return t ? t->AsInt() : def;
}

std::string GroupValues::Str(int code, std::string_view def, int nth) const {
    const Tag* t = Find(code, nth);
    return t ? t->value : std::string(def);
}

Point3 GroupValues::P3(int code, Point3 def) const {
    return Point3{Real(code, def.x), Real(code + 10, def.y), Real(code + 20, def.z)};
}

Point2 GroupValues::P2(int code, Point2 def) const {
    return Point2{Real(code, def.x), Real(code + 10, def.y)};
}

uint64_t GroupValues::Handle(int code) const {
    const Tag* t = Find(code);
    return t ? ParseHandle(t->value) : 0;
}

Color ColorOfWord(long long word) {
    Color c;
    const uint32_t w = uint32_t(word);
    switch (w >> 24) {
    case 0xC2:
        c.rgb = int32_t(w & 0xFFFFFF);
        c.index = NearestAci(c.rgb); // what a file before 2004 keeps of it
        break;
    case 0xC3:
        c.index = int(w & 0xFF);
        break;
    case 0xC1:
        c.index = 0;
        break;
    default:
        c.index = 256;
    }
    return c;
}

} // namespace cad::dwg
