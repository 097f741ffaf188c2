#pragma once
// Reading the DXF groups of a kind the model keeps raw, front to back in their file order:
// a group the source lacks (a version that does not keep it, a null handle a DXF leaves
// out) gives the caller's default. Blocks are the {...} groups of 300/302/304.
#include <cstdint>
#include <string>

#include "BitReader.h"
#include "cad/Handle.h"
#include "cad/Tag.h"

namespace cad::dwg {

inline bool Opens(const Tag& t) {
    return !t.value.empty() && t.value.back() == '{' &&
           (t.code == 300 || t.code == 302 || t.code == 304);
}
inline bool Closes(const Tag& t) {
    return t.value == "}" && (t.code == 301 || t.code == 303 || t.code == 305);
}

class GroupCursor {
  public:
    GroupCursor(const Tag* b, const Tag* e) : m_p(b), m_end(e) {}

    bool At(int code) const { return m_p != m_end && m_p->code == code; }
    bool AtBlock(int code) const { return At(code) && Opens(*m_p); }
    bool Done() const { return m_p == m_end; }

    double D(int code, double def = 0) { return At(code) ? (m_p++)->AsDouble() : def; }
    int I(int code, long long def = 0) { return At(code) ? int((m_p++)->AsInt()) : int(def); }
    bool B(int code, bool def = false) { return I(code, def) != 0; }
    std::string S(int code) { return At(code) ? std::string((m_p++)->value) : std::string(); }
    uint64_t H(int code) { return At(code) ? ParseHandle((m_p++)->value) : 0; }
    Point3 P(int code, Point3 def = {}) {
        double x = D(code, def.x), y = D(code + 10, def.y);
        return {x, y, D(code + 20, def.z)};
    }

    // One group further on, a block as a whole.
    void Next() {
        if (Opens(*m_p))
            Block();
        else
            ++m_p;
    }
    // The groups inside the block opened at the current group; the cursor moves past
    // its close.
    GroupCursor Block() {
        const Tag* inner = ++m_p;
        int depth = 1;
        for (; m_p != m_end; ++m_p) {
            depth += Opens(*m_p) ? 1 : Closes(*m_p) ? -1 : 0;
            if (depth == 0)
                return {inner, m_p++};
        }
        return {inner, m_end};
    }
    // Groups of `code` from here on outside nested blocks, up to the first group of `stop`.
    uint32_t Count(int code, int stop = -1) const {
        uint32_t n = 0;
        int depth = 0;
        for (const Tag* t = m_p; t != m_end && !(depth == 0 && t->code == stop); ++t) {
            n += depth == 0 && t->code == code;
            depth += Opens(*t) ? 1 : Closes(*t) ? -1 : 0;
        }
        return n;
    }

  private:
    const Tag* m_p;
    const Tag* m_end;
};

} // namespace cad::dwg
