#include "cad/Entity.h"

namespace cad {

namespace {
struct NameOf {
    std::string operator()(const Line&) const { return "LINE"; }
    std::string operator()(const Point&) const { return "POINT"; }
    std::string operator()(const Circle&) const { return "CIRCLE"; }
    std::string operator()(const Arc&) const { return "ARC"; }
    std::string operator()(const Ellipse&) const { return "ELLIPSE"; }
    std::string operator()(const LwPolyline&) const { return "LWPOLYLINE"; }
    std::string operator()(const Polyline&) const { return "POLYLINE"; }
    std::string operator()(const Spline&) const { return "SPLINE"; }
    std::string operator()(const Text&) const { return "TEXT"; }
    std::string operator()(const MText&) const { return "MTEXT"; }
    std::string operator()(const Attrib&) const { return "ATTRIB"; }
    std::string operator()(const AttDef&) const { return "ATTDEF"; }
    std::string operator()(const Insert&) const { return "INSERT"; }
    std::string operator()(const Dimension&) const { return "DIMENSION"; }
    std::string operator()(const Hatch&) const { return "HATCH"; }
    std::string operator()(const Solid&) const { return "SOLID"; }
    std::string operator()(const Trace&) const { return "TRACE"; }
    std::string operator()(const Face3D&) const { return "3DFACE"; }
    std::string operator()(const Leader&) const { return "LEADER"; }
    std::string operator()(const MLine&) const { return "MLINE"; }
    std::string operator()(const Ray&) const { return "RAY"; }
    std::string operator()(const XLine&) const { return "XLINE"; }
    std::string operator()(const Viewport&) const { return "VIEWPORT"; }
    std::string operator()(const Image&) const { return "IMAGE"; }
    std::string operator()(const Wipeout&) const { return "WIPEOUT"; }
    std::string operator()(const UnknownEntity& u) const { return u.dxfName; }
};
} // namespace

std::string Entity::DxfName() const {
    return std::visit(NameOf{}, data);
}

} // namespace cad
