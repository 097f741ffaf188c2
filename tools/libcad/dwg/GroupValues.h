#pragma once
// Values of the DXF groups the model keeps raw (records' extra groups, objects' groups),
// looked up by code within one subclass, with the default a writer uses when the group is
// not there.
#include <string>
#include <string_view>

#include "BitReader.h"
#include "cad/Tag.h"

namespace cad::dwg {

class GroupValues {
  public:
    // All of `tags`, or only those after the 100 marker `subclass` up to the next marker.
    explicit GroupValues(const cad::Tags& tags, std::string_view subclass = {});

    // The n-th group of the code (0 the first), or null.
    const cad::Tag* Find(int code, int nth = 0) const;
    double Real(int code, double def = 0, int nth = 0) const;
    long long Int(int code, long long def = 0, int nth = 0) const;
    std::string Str(int code, std::string_view def = {}, int nth = 0) const;
    // A point of groups code, code+10, code+20 (z 0 when absent).
    Point3 P3(int code, Point3 def = {}) const;
    Point2 P2(int code, Point2 def = {}) const;
    uint64_t Handle(int code) const; // 0 when absent

    const cad::Tag* begin() const { return m_begin; }
    const cad::Tag* end() const { return m_end; }

  private:
    const cad::Tag* m_begin = nullptr;
    const cad::Tag* m_end = nullptr;
};

// A colour of raw groups (a style's, a multileader's): the colour word with the method in
// the high byte, as DXF keeps it.
Color ColorOfWord(long long word);

} // namespace cad::dwg
