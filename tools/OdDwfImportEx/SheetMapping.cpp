#include "SheetMapping.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <utility>

namespace dwfimport {
namespace {

struct UnitName {
    const char* name;
    int insUnits;
    double mm; // millimetres in one unit
};
// One table: every spelling of a unit, its $INSUNITS code and its size.
constexpr UnitName kUnits[] = {
    {"in", 1, 25.4},        {"inch", 1, 25.4},     {"inches", 1, 25.4},  {"ft", 2, 304.8},
    {"foot", 2, 304.8},     {"feet", 2, 304.8},    {"mi", 3, 1609344},   {"mile", 3, 1609344},
    {"miles", 3, 1609344},  {"mm", 4, 1},          {"millimeter", 4, 1}, {"millimeters", 4, 1},
    {"millimetre", 4, 1},   {"millimetres", 4, 1}, {"cm", 5, 10},        {"centimeter", 5, 10},
    {"centimeters", 5, 10}, {"m", 6, 1000},        {"meter", 6, 1000},   {"meters", 6, 1000},
    {"metre", 6, 1000},     {"metres", 6, 1000},   {"km", 7, 1e6},       {"kilometer", 7, 1e6},
    {"kilometers", 7, 1e6}, {"yd", 10, 914.4},     {"yard", 10, 914.4},  {"yards", 10, 914.4},
};

const UnitName* FindUnit(std::string name) {
    std::ranges::transform(name, name.begin(), [](unsigned char ch) { return std::tolower(ch); });
    auto it = std::ranges::find_if(kUnits, [&](const UnitName& u) { return name == u.name; });
    return it == std::end(kUnits) ? nullptr : &*it;
}

// Row-vector matrix (translation in m[12], m[13]) as the affine map it is.
SheetMapping FromMatrix(const dwf::Matrix& m) {
    SheetMapping s;
    s.a = m[0];
    s.b = m[1];
    s.c = m[4];
    s.d = m[5];
    s.e = m[12];
    s.f = m[13];
    return s;
}

// The inverse map; the identity when `s` is singular.
SheetMapping Inverse(const SheetMapping& s) {
    double det = s.a * s.d - s.b * s.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-300)
        return {};
    SheetMapping r;
    r.a = s.d / det;
    r.b = -s.b / det;
    r.c = -s.c / det;
    r.d = s.a / det;
    r.e = -(r.a * s.e + r.c * s.f);
    r.f = -(r.b * s.e + r.d * s.f);
    return r;
}

// First `first`, then `second`.
SheetMapping Compose(const SheetMapping& first, const SheetMapping& second) {
    SheetMapping r;
    r.a = second.a * first.a + second.c * first.b;
    r.b = second.b * first.a + second.d * first.b;
    r.c = second.a * first.c + second.c * first.d;
    r.d = second.b * first.c + second.d * first.d;
    r.e = second.a * first.e + second.c * first.f + second.e;
    r.f = second.b * first.e + second.d * first.f + second.f;
    return r;
}

} // namespace

SheetMapping PaperToDrawing(const dwf::SheetStream& part, const SheetMapping& map) {
    SheetMapping r =
        part.hasTransform ? Compose(Inverse(FromMatrix(part.transform)), map) : SheetMapping{};
    r.insUnits = map.insUnits;
    r.paperToMm = map.paperToMm;
    return r;
}

double SheetMapping::Scale() const {
    return std::sqrt(std::fabs(a * d - b * c));
}

double SheetMapping::RotationDeg() const {
    return std::atan2(b, a) * 180.0 / 3.14159265358979323846;
}

int InsUnitsFor(std::string name) {
    const UnitName* u = FindUnit(std::move(name));
    return u ? u->insUnits : 0;
}

double MillimetresPer(int insUnits) {
    auto it = std::ranges::find(kUnits, insUnits, &UnitName::insUnits);
    return insUnits > 0 && it != std::end(kUnits) ? it->mm : 0;
}

SheetMapping MappingFor(const dwf::Sheet& sheet, const dwf::SheetStream& part,
                        const dwf::w2d::Stream& stream) {
    SheetMapping paper = FromMatrix(part.transform);
    const UnitName* paperUnit = FindUnit(sheet.paperUnits);
    double paperToMm = part.hasTransform && paperUnit ? paper.Scale() * paperUnit->mm : 0;
    SheetMapping s;
    if (stream.hasUnits) {
        s = Inverse(FromMatrix(stream.units));
        s.insUnits = InsUnitsFor(stream.unitsName);
    } else if (part.hasTransform) {
        s = paper;
        s.insUnits = paperUnit ? paperUnit->insUnits : 0;
    }
    s.paperToMm = paperToMm;
    return s;
}

} // namespace dwfimport
