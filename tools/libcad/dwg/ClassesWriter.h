#pragma once
// Object types of the kinds written, and the classes section that defines the custom
// ones: Classes.cpp reads what is written here.
//
// A kind has a fixed type in the versions that give it one (LWPOLYLINE from 2000, LAYOUT
// from 2004 ...), else it is a class, numbered 500, 501 ... in the order the writer first
// asks for it; only classes something uses go into the section.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes.h"

namespace cad {
struct Drawing;
}

namespace cad::dwg {

class ClassRegistry {
  public:
    // `d` gives names and flags of classes this writer has no entry for (its CLASSES).
    ClassRegistry(Version v, const cad::Drawing& d);

    // The type an object of the kind is stored with: its fixed type where the version has
    // one, else its class (added now); 0 for a kind that has neither.
    int TypeOf(std::string_view dxfName);
    // The class of the kind (added now), whether or not the version has a fixed type;
    // 0 when the kind is unknown.
    int ClassOf(std::string_view dxfName);
    // One more object of type `type` (the count is stored from 2004 on).
    void Count(int type);

    const std::vector<ClassDef>& classes() const { return m_classes; }

  private:
    Version m_version;
    const cad::Drawing& m_drawing;
    std::vector<ClassDef> m_classes;
};

// The fixed type of a kind in version v, 0 when it has none there.
int FixedType(std::string_view dxfName, Version v);

// The whole classes section: sentinel, size, body, CRC, end sentinel.
std::vector<uint8_t> WriteClassesSection(const std::vector<ClassDef>& classes, Version v,
                                         int maintenance, int codePage);

} // namespace cad::dwg
