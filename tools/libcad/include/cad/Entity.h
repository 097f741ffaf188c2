#pragma once
#include "cad/Color.h"
#include "cad/EntityKind.h"
#include "cad/Handle.h"
#include "cad/Name.h"
#include "cad/SideTags.h"
#include "cad/Tag.h"
#include "cad/Vec3.h"
#include <array>
#include <string>
#include <variant>
#include <vector>

namespace cad {

// ---- Per-kind geometry. Angles are in degrees (as in DXF) unless noted;
// ---- ellipse/spline parameters are in radians (as in DXF).

struct Line {
    Vec3 start, end;
};
struct Point {
    Vec3 position;
    double xAxisAngle = 0;
};
struct Circle {
    Vec3 center;
    double radius = 0;
};
struct Arc {
    Vec3 center;
    double radius = 0, startAngle = 0, endAngle = 360;
};

// majorAxis is relative to center (group 11); ratio = minor/major.
struct Ellipse {
    Vec3 center, majorAxis{1, 0, 0};
    double ratio = 1, startParam = 0, endParam = 6.283185307179586;
};

struct LwVertex {
    double x = 0, y = 0, startWidth = 0, endWidth = 0, bulge = 0;
};
struct LwPolyline {
    std::vector<LwVertex> vertices;
    int flags = 0; // 1 closed, 128 plinegen
    double elevation = 0, constantWidth = 0;
    bool Closed() const { return flags & 1; }
};

// VERTEX of a POLYLINE; for polyface meshes faceIndices hold groups 71..74.
struct Vertex {
    Handle handle = 0;
    Vec3 position;
    double startWidth = 0, endWidth = 0, bulge = 0, tangent = 0;
    int flags = 0; // 1 extra, 2 tangent, 8 spline, 16 frame, 32 3D, 64 mesh, 128 face
    std::array<int, 4> faceIndices{0, 0, 0, 0};
};
// POLYLINE with its VERTEX list and SEQEND (2D, 3D, polygon mesh, polyface).
struct Polyline {
    std::vector<Vertex> vertices;
    Handle seqendHandle = 0;
    int flags = 0; // 1 closed, 2 curve-fit, 4 spline-fit, 8 3D, 16 mesh, 32 closed N, 64 polyface,
                   // 128 plinegen
    double elevation = 0; // z of group 10 (2D polylines)
    double startWidth = 0, endWidth = 0;
    int meshM = 0, meshN = 0, smoothM = 0, smoothN = 0, curveType = 0;
    bool Closed() const { return flags & 1; }
    bool Is3D() const { return flags & (8 | 16 | 64); }
};

struct Spline {
    int flags = 0; // 1 closed, 2 periodic, 4 rational, 8 planar, 16 linear
    int degree = 3;
    std::vector<double> knots;
    std::vector<Vec3> controlPoints;
    std::vector<double> weights; // empty = all 1
    std::vector<Vec3> fitPoints;
    Vec3 startTangent,
        endTangent; // zero = not given (the plane's normal is the entity's extrusion)
    double knotTolerance = 1e-10, controlTolerance = 1e-10, fitTolerance = 1e-10;
};

// TEXT. alignPoint is group 11 (used when hAlign/vAlign are not 0).
struct Text {
    Vec3 insert, alignPoint;
    double height = 1, rotation = 0, widthFactor = 1, oblique = 0;
    std::string value, style = "Standard";
    int generation = 0, hAlign = 0, vAlign = 0;
};
struct Attrib : Text {
    std::string tag;
    int attFlags = 0; // 1 invisible, 2 constant, 4 verify, 8 preset
    int fieldLength = 0;
    Tags mtext; // embedded multi-line attribute (2018), raw, kept when possible
};
struct AttDef : Attrib {
    std::string prompt;
};

// MTEXT. value holds the inline format codes as in DXF (\P, {\f...}, ...).
struct MText {
    Vec3 insert, xAxis{1, 0, 0};
    double height = 1, refWidth = 0, rotation = 0, lineSpacingFactor = 1;
    int attachment = 1, drawingDirection = 1, lineSpacingStyle = 1;
    std::string value, style = "Standard";
    bool hasXAxis = false; // group 11 given (it wins over rotation)
};

struct Entity;
// INSERT, and MINSERT when columns/rows > 1; attribs are its ATTRIB entities.
struct Insert {
    std::string blockName;
    Vec3 insert, scale{1, 1, 1};
    double rotation = 0;
    int columns = 1, rows = 1;
    double columnSpacing = 0, rowSpacing = 0;
    std::vector<Entity> attribs; // each holds an Attrib
    Handle seqendHandle = 0;
};

// DIMENSION: the measured geometry plus the anonymous block that shows it.
struct Dimension {
    std::string blockName, style = "Standard", text;
    int dimType = 0; // low bits: 0 linear,1 aligned,2 angular,3 diameter,4 radius,5 angular3p,6
                     // ordinate; 32 block unique; 64 ordinate X; 128 user text pos
    Vec3 defPoint, textMid, insert;                  // 10, 11, 12
    Vec3 defPoint2, defPoint3, defPoint4, defPoint5; // 13, 14, 15, 16
    double angle = 0, oblique = 0, textRotation = 0, horizontalDir = 0, leaderLength = 0;
    double lineSpacingFactor = 1, measurement = 0;
    int attachment = 5, lineSpacingStyle = 1;
    bool hasMeasurement = false;
};

// HATCH boundary edge (edge paths).
struct HatchEdge {
    enum Kind { LineEdge = 1, ArcEdge = 2, EllipseEdge = 3, SplineEdge = 4 } kind = LineEdge;
    Vec3 p1, p2;       // line: start/end; arc, ellipse: center / major-axis end (relative)
    double radius = 0; // arc radius; ellipse: minor/major ratio
    double startAngle = 0, endAngle = 360; // degrees (ellipse: parameters in degrees, as DXF)
    bool ccw = true;
    Spline spline; // spline edges (2D points)
};
struct HatchPath {
    int flags = 0; // 1 external, 2 polyline, 4 derived, 16 outermost, ...
    bool IsPolyline() const { return flags & 2; }
    std::vector<LwVertex> polyline; // polyline paths (x, y, bulge)
    bool closed = true;
    std::vector<HatchEdge> edges; // edge paths
    std::vector<Handle> sources;  // associated boundary objects (330)
};
struct HatchPatternLine {
    double angle = 0;
    Vec3 base, offset;
    std::vector<double> dashes;
};
struct Hatch {
    std::string pattern = "SOLID";
    bool solid = true, associative = false, doubleHatch = false;
    int style = 0, patternType = 1;
    double patternAngle = 0, patternScale = 1, elevation = 0;
    std::vector<HatchPath> paths;
    std::vector<HatchPatternLine> patternLines;
    std::vector<Vec3> seeds;
    Tags gradient; // groups 450.. (gradient fill), raw
};

// SOLID, TRACE and 3DFACE: four corners (third and fourth equal for triangles).
struct Solid {
    std::array<Vec3, 4> corners{};
};
struct Trace {
    std::array<Vec3, 4> corners{};
};
struct Face3D {
    std::array<Vec3, 4> corners{};
    int invisibleEdges = 0;
};

struct Leader {
    std::string style = "Standard";
    std::vector<Vec3> vertices;
    int arrowhead = 1, pathType = 0, creation = 3, hooklineDirection = 1, hookline = 0;
    double textHeight = 0, textWidth = 0;
    Handle annotation = 0;
    Vec3 horizontalDirection{1, 0, 0}, blockOffset, annotationOffset;
};

struct MLineVertex {
    Vec3 position, direction, miter;
    std::vector<std::vector<double>> elementParams;  // per element: groups 41
    std::vector<std::vector<double>> areaFillParams; // per element: groups 42
};
struct MLine {
    std::string styleName = "STANDARD";
    Handle styleHandle = 0;
    double scale = 1;
    int justification = 0, flags = 1, elementCount = 0;
    Vec3 start;
    std::vector<MLineVertex> vertices;
};

struct Ray {
    Vec3 start, direction{1, 0, 0};
};
struct XLine {
    Vec3 start, direction{1, 0, 0};
};

// VIEWPORT: the frame on paper; the view inside is kept raw in `view`.
struct Viewport {
    Vec3 center;
    double width = 0, height = 0;
    int status = 1, id = 1;
    Tags view; // groups from 12 on (view centre, twist, clipping, ...), raw
};

// IMAGE and WIPEOUT. clip holds the clip boundary (pixel space, 2D).
struct RasterImage {
    Vec3 insert, uVector{1, 0, 0}, vVector{0, 1, 0};
    double sizeU = 1, sizeV = 1;
    Handle imageDef = 0, imageDefReactor = 0;
    int displayFlags = 7, clipping = 0, brightness = 50, contrast = 50, fade = 0;
    int clipType = 1; // 1 rectangle, 2 polygon
    std::vector<Vec3> clip;
};
struct Image : RasterImage {};
struct Wipeout : RasterImage {};

// Anything else (3DSOLID, REGION, MESH, TABLE, MLEADER, ACAD_PROXY_ENTITY, ...):
// its DXF name and every group after the common ones, in file order.
struct UnknownEntity {
    std::string dxfName;
    Tags tags;
    // A modeler body (3DSOLID, REGION, ...) in the binary form that 2013+ files keep
    // apart from the entity's groups; empty otherwise (the text form lives in the groups).
    std::string modelerData = {};
};

// The entity kinds: one row each, in the order of the model's variant. Adding a
// kind is a row here; the compiler then lists the reader, writer and renderer
// functions it still lacks.
inline constexpr auto kEntityKinds = std::make_tuple(
    Kind<Line>("LINE", {"AcDbLine"}, Version::AC1009),
    Kind<Point>("POINT", {"AcDbPoint"}, Version::AC1009),
    Kind<Circle>("CIRCLE", {"AcDbCircle"}, Version::AC1009),
    Kind<Arc>("ARC", {"AcDbCircle", "AcDbArc"}, Version::AC1009),
    Kind<Ellipse>("ELLIPSE", {"AcDbEllipse"}, Version::AC1012),
    Kind<LwPolyline>("LWPOLYLINE", {"AcDbPolyline"}, Version::AC1014),
    Kind<Polyline>("POLYLINE", {}, Version::AC1009),
    Kind<Spline>("SPLINE", {"AcDbSpline"}, Version::AC1012),
    Kind<Text>("TEXT", {"AcDbText", "AcDbText"}, Version::AC1009),
    Kind<MText>("MTEXT", {"AcDbMText"}, Version::AC1012),
    Kind<Attrib>("ATTRIB", {"AcDbText", "AcDbAttribute"}, Version::AC1009),
    Kind<AttDef>("ATTDEF", {"AcDbText", "AcDbAttributeDefinition"}, Version::AC1009),
    Kind<Insert>("INSERT", {}, Version::AC1009),
    Kind<Dimension>("DIMENSION", {"AcDbDimension"}, Version::AC1009),
    Kind<Hatch>("HATCH", {"AcDbHatch"}, Version::AC1014),
    Kind<Solid>("SOLID", {"AcDbTrace"}, Version::AC1009),
    Kind<Trace>("TRACE", {"AcDbTrace"}, Version::AC1009),
    Kind<Face3D>("3DFACE", {"AcDbFace"}, Version::AC1009),
    Kind<Leader>("LEADER", {"AcDbLeader"}, Version::AC1012),
    Kind<MLine>("MLINE", {"AcDbMline"}, Version::AC1012),
    Kind<Ray>("RAY", {"AcDbRay"}, Version::AC1012),
    Kind<XLine>("XLINE", {"AcDbXline"}, Version::AC1012),
    Kind<Viewport>("VIEWPORT", {"AcDbViewport"}, Version::AC1009),
    Kind<Image>("IMAGE", {"AcDbRasterImage"}, Version::AC1014),
    Kind<Wipeout>("WIPEOUT", {"AcDbRasterImage", "AcDbWipeout"}, Version::AC1014));

// The row of model type T (a compile error for a type without one).
template <class T> constexpr const EntityKind& KindOf() {
    return std::get<KindRow<T>>(kEntityKinds);
}
// The row named `dxfName`; nullptr for kinds the model keeps raw.
const EntityKind* FindEntityKind(std::string_view dxfName);

// The kinds of the table, then everything else, raw.
using EntityData = VariantOfKinds<std::remove_cv_t<decltype(kEntityKinds)>, UnknownEntity>::type;

// One entity: the properties every kind shares, then its own data. Names and the raw
// groups most entities lack are compact (Name, SideTags): a drawing holds millions.
struct Entity {
    static const Name& LayerZero() {
        static const Name zero("0");
        return zero;
    }

    Handle handle = 0; // 0: writer assigns
    Handle owner = 0;  // block record (0: writer sets the containing block's)
    Name layer = LayerZero();
    Name linetype; // empty = BYLAYER
    Color color;
    int lineweight = lineweight::ByLayer;
    double linetypeScale = 1, thickness = 0;
    Vec3 extrusion{0, 0, 1};
    bool invisible = false;
    bool paperSpace = false;         // group 67 as read; the containing block decides on write
    double transparency = -1;        // 0..1 (group 440), -1 ByLayer/not set
    Name plotStyle, material; // raw handles of 390/347 as hex text when given
    SideTags appData;         // 102 groups (reactors, extension dictionary, app data), raw
    SideTags xdata;           // 1001 and later groups, raw
    SideTags extra;           // groups of a known kind that the model does not hold, raw

    EntityData data;

    // DXF entity name ("LINE", "LWPOLYLINE", "INSERT" for MINSERT too ...).
    std::string DxfName() const;
    // The oldest version that holds this entity as it is.
    Version Since() const;
    template <class T> T* As() { return std::get_if<T>(&data); }
    template <class T> const T* As() const { return std::get_if<T>(&data); }
};

} // namespace cad
