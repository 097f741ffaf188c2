// Every entity kind encoded for every version family and read back by the reader's own
// object decoder: the objects frame and check (size, CRC, handle streams) and give the
// entity back as it was, compared through its DXF groups (reals within 1e-9 relative).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <strings.h>

#include "../src/DxfEntityWriter.h"
#include "../src/DxfTagWriter.h"
#include "../src/TextCodec.h"
#include "EntityWriter.h"
#include "IndependentReaders.h"
#include "ObjectReader.h"
#include "SplineFit.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

using namespace cad::dwg;
using cad::Entity;
using cad::Tag;
using cad::Vec3;

namespace {

const Version kVersions[] = {Version::R13,   Version::R14,   Version::R2000, Version::R2004,
                             Version::R2007, Version::R2010, Version::R2013, Version::R2018};

// The records the fixtures refer to, as a plan would number them.
struct Record {
    RecordKind kind;
    const char* name;
    uint64_t handle;
};
const Record kRecords[] = {
    {RecordKind::Layer, "0", 0x10},
    {RecordKind::Layer, "Walls", 0x11},
    {RecordKind::AppId, "ACAD", 0x12},
    {RecordKind::AppId, "MYAPP", 0x13},
    {RecordKind::Linetype, "ByLayer", 0x14},
    {RecordKind::Linetype, "ByBlock", 0x15},
    {RecordKind::Linetype, "Continuous", 0x16},
    {RecordKind::Linetype, "DASHED", 0x17},
    {RecordKind::TextStyle, "Standard", 0x20},
    {RecordKind::TextStyle, "Notes", 0x21},
    {RecordKind::DimStyle, "Standard", 0x30},
    {RecordKind::DimStyle, "ISO-25", 0x31},
    {RecordKind::Block, "*D1", 0x40},
    {RecordKind::Block, "DOOR", 0x41},
    {RecordKind::MLineStyle, "STANDARD", 0x50},
};

struct Fixture {
    cad::TextEncoder text{"ANSI_1252"};
    uint64_t next = 0x5000;
    std::vector<ClassDef> classes;
    EncodeContext ctx;

    explicit Fixture(Version v) {
        for (const char* name :
             {"IMAGE", "WIPEOUT", "ARC_DIMENSION", "MULTILEADER", "MESH", "PDFUNDERLAY"}) {
            ClassDef c;
            c.number = 500 + int(classes.size());
            c.dxfName = name;
            c.isEntity = true;
            classes.push_back(c);
        }
        ctx.version = v;
        ctx.text = &text;
        ctx.find = [](RecordKind k, std::string_view name) -> uint64_t {
            for (const Record& r : kRecords)
                if (r.kind == k && strcasecmp(r.name, std::string(name).c_str()) == 0)
                    return r.handle;
            return 0;
        };
        ctx.written = [](uint64_t h) { return h < 0x1000 || h >= 0x5000; };
        ctx.classType = [this](std::string_view name) {
            for (const auto& c : classes)
                if (c.dxfName == name)
                    return c.number;
            return 0;
        };
        ctx.newHandle = [this] { return next++; };
    }

    // Reads every object back; each must frame, check and decode whole.
    std::vector<DwgObject> ReadBack(const std::vector<EncodedObject>& objects) const {
        ObjectReader reader(ctx.version, 30, classes);
        std::vector<DwgObject> out;
        for (const auto& o : objects) {
            bool crcOk = false;
            DwgObject d = reader.Read(std::span<const uint8_t>(o.bytes), 0, crcOk);
            EXPECT_TRUE(crcOk) << std::hex << o.handle;
            EXPECT_EQ(d.error, "") << std::hex << o.handle;
            EXPECT_EQ(d.handle, o.handle);
            out.push_back(std::move(d));
        }
        return out;
    }
};

std::string NameOf(RecordKind k, uint64_t h) {
    for (const Record& r : kRecords)
        if (r.kind == k && r.handle == h)
            return r.name;
    return "";
}

// What the assembler does for one entity: handles become names, parts join their parent.
Entity Assemble(std::vector<DwgObject>& objs) {
    DwgObject& o = objs.front();
    Entity e = std::move(o.entity);
    e.handle = o.handle;
    e.layer = NameOf(RecordKind::Layer, o.layerH);
    e.linetype = o.ltypeFlags == 1   ? "ByBlock"
                 : o.ltypeFlags == 2 ? "Continuous"
                 : o.ltypeFlags == 3 ? NameOf(RecordKind::Linetype, o.ltypeH)
                                     : "";
    e.xdata.clear();
    for (const auto& b : o.eed) {
        e.xdata.push_back(Tag(1001, NameOf(RecordKind::AppId, b.appHandle)));
        e.xdata.push_back(Tag(1004, std::to_string(b.bytes.size()))); // compared apart
    }
    std::string style = NameOf(RecordKind::TextStyle, o.styleH);
    if (auto* l = e.As<cad::Leader>())
        l->style = NameOf(RecordKind::DimStyle, o.dimstyleH);
    if (auto* ml = e.As<cad::MLine>()) {
        ml->styleName = NameOf(RecordKind::MLineStyle, o.styleH);
        ml->styleHandle = 0;
    }
    if (auto* u = e.As<cad::UnknownEntity>())
        for (auto& t : u->tags) {
            if (t.code == 3 && u->dxfName != "3DSOLID")
                t.value = NameOf(RecordKind::DimStyle, o.dimstyleH);
            if (t.code == 2 && u->dxfName == "ARC_DIMENSION")
                t.value = NameOf(RecordKind::Block, o.blockH);
        }
    if (auto* t = e.As<cad::Text>())
        t->style = style;
    if (auto* m = e.As<cad::MText>())
        m->style = style;
    if (auto* d = e.As<cad::Dimension>()) {
        d->style = NameOf(RecordKind::DimStyle, o.dimstyleH);
        d->blockName = NameOf(RecordKind::Block, o.blockH);
    }
    if (auto* ins = e.As<cad::Insert>()) {
        ins->blockName = NameOf(RecordKind::Block, o.blockH);
        ins->seqendHandle = o.seqendH;
        for (size_t i = 1; i < objs.size(); ++i)
            if (objs[i].type == 2) {
                Entity a = std::move(objs[i].entity);
                a.handle = objs[i].handle;
                a.layer = NameOf(RecordKind::Layer, objs[i].layerH);
                if (auto* at = a.As<cad::Attrib>())
                    at->style = "Standard";
                ins->attribs.push_back(std::move(a));
            }
    }
    if (auto* p = e.As<cad::Polyline>()) {
        p->seqendHandle = o.seqendH;
        for (size_t i = 1; i < objs.size(); ++i)
            if (objs[i].isVertex) {
                cad::Vertex v = objs[i].vertex;
                if (o.type == 15)
                    v.position.z = p->elevation;
                p->vertices.push_back(v);
            }
    }
    return e;
}

// DXF groups of an entity, as text lines.
std::vector<std::string> Groups(const Entity& e) {
    std::string out;
    cad::DxfTagWriter w(out, cad::Version::AC1032, false, "ANSI_1252");
    cad::WriteEntity(w, e, 0x1F, false);
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);)
        lines.push_back(l);
    return lines;
}

void ExpectSameGroups(const Entity& want, const Entity& got) {
    auto a = Groups(want), b = Groups(got);
    ASSERT_EQ(a.size(), b.size()) << ::testing::PrintToString(a) << "\n"
                                  << ::testing::PrintToString(b);
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        char* endA = nullptr;
        char* endB = nullptr;
        double x = std::strtod(a[i].c_str(), &endA), y = std::strtod(b[i].c_str(), &endB);
        bool numbers = endA && *endA == 0 && endB && *endB == 0 && !a[i].empty();
        EXPECT_TRUE(numbers && std::fabs(x - y) <= 1e-9 * std::max(1.0, std::fabs(x)))
            << "group line " << i << " (after " << (i ? a[i - 1] : "") << "): " << a[i]
            << " != " << b[i];
    }
}

Entity Make(cad::EntityData d, uint64_t handle) {
    Entity e;
    e.handle = handle;
    e.data = std::move(d);
    return e;
}

// One entity of every kind, with values off their defaults where the format has short
// forms for defaults.
std::vector<Entity> Kinds(Version v) {
    std::vector<Entity> out;
    uint64_t h = 0x100;
    auto add = [&](cad::EntityData d) -> Entity& {
        out.push_back(Make(std::move(d), h));
        h += 0x10;
        return out.back();
    };
    Entity& line = add(cad::Line{{1.5, 2.25, 3}, {4, 2.25, -1}});
    line.layer = "Walls";
    line.linetype = "DASHED";
    line.color.index = 3;
    line.linetypeScale = 2.5;
    line.thickness = 0.5;
    line.invisible = true;
    if (v >= Version::R2000)
        line.lineweight = 35;
    if (v >= Version::R2004) {
        line.color.rgb = 0x336699;
        line.transparency = 0.4;
    }
    add(cad::Line{{1, 2, 0}, {3, 4, 0}}).extrusion = {0, 0, -1};
    add(cad::Point{{1, 2, 3}, 30}).thickness = 2;
    add(cad::Circle{{5, 6, 0}, 2.5}).linetype = "ByBlock";
    add(cad::Arc{{1, 1, 1}, 3, 10, 350}).extrusion = {0.6, 0, 0.8};
    add(cad::Ellipse{{0, 0, 0}, {4, 1, 0}, 0.25, 0.5, 5.5});
    add(cad::Ray{{1, 2, 3}, {0.6, 0.8, 0}});
    add(cad::XLine{{-1, 2, 0}, {0, 1, 0}});
    cad::LwPolyline lw;
    lw.flags = 1;
    lw.elevation = 2;
    lw.constantWidth = 0.5;
    lw.vertices = {{0, 0, 0.1, 0.2, 0.5}, {10, 0, 0, 0, 0}, {10, 5, 0.3, 0.3, -1}};
    add(lw).thickness = 1.5;
    cad::Solid solid;
    solid.corners = {Vec3{0, 0, 2}, Vec3{1, 0, 2}, Vec3{0, 1, 2}, Vec3{1, 1, 2}};
    add(solid);
    cad::Trace trace;
    trace.corners = {Vec3{0, 0, 0}, Vec3{2, 0, 0}, Vec3{0, 2, 0}, Vec3{2, 2, 0}};
    add(trace);
    cad::Face3D face;
    face.corners = {Vec3{0, 0, 1}, Vec3{1, 0, 1}, Vec3{1, 1, 2}, Vec3{1, 1, 2}};
    face.invisibleEdges = 5;
    add(face);

    cad::Text text;
    text.insert = {1, 2, 0.5};
    text.alignPoint = {5, 2, 0.5};
    text.height = 2.5;
    text.rotation = 30;
    text.widthFactor = 0.8;
    text.oblique = 15;
    text.hAlign = 2;
    text.vAlign = 1;
    text.value = "Caf\xC3\xA9 50%";
    text.style = "Notes";
    add(text);
    cad::Text plain;
    plain.value = "x";
    add(plain);
    cad::AttDef def;
    def.insert = {1, 1, 0};
    def.value = "default";
    def.tag = "NUMBER";
    def.prompt = "Door number?";
    def.attFlags = 8;
    def.fieldLength = 0;
    add(def);
    cad::MText mt;
    mt.insert = {3, 4, 0};
    mt.xAxis = {0.6, 0.8, 0};
    mt.hasXAxis = true;
    mt.height = 3;
    mt.refWidth = 40;
    mt.attachment = 5;
    mt.value = "{\\fArial|b1;Bold} line\\Pnext";
    mt.lineSpacingFactor = v >= Version::R2000 ? 1.5 : 1;
    // 2018 stores a copy of the placement and the columns: the DXF embedded object.
    const cad::Tags placement = {Tag(101, "Embedded Object"),
                                 Tag(70, 5),
                                 Tag(10, 0.6),
                                 Tag(20, 0.8),
                                 Tag(30, 0.0),
                                 Tag(11, 3.0),
                                 Tag(21, 4.0),
                                 Tag(31, 0.0),
                                 Tag(40, 40.0),
                                 Tag(41, 0.0),
                                 Tag(42, 38.5),
                                 Tag(43, 7.25)};
    if (Entity& e = add(mt); v >= Version::R2004) {
        // A background fill of colour 5, from 2004.
        e.extra = {Tag(90, 1), Tag(63, 5), Tag(45, 2.0), Tag(441, 0)};
        if (v >= Version::R2018) { // dynamic columns of given heights
            e.extra.insert(e.extra.end(), placement.begin(), placement.end());
            for (const Tag& t : {Tag(71, 2), Tag(72, 2), Tag(44, 20.0), Tag(45, 1.5), Tag(73, 0),
                                 Tag(74, 0), Tag(46, 12.0), Tag(46, 9.0)})
                e.extra.push_back(t);
        }
    }
    // Long enough for the string stream's size to need its second short (2007 on).
    cad::MText longText = mt;
    longText.value.clear();
    for (int i = 0; i < 400; ++i)
        longText.value += "paragraph " + std::to_string(i) + "\\P";
    if (Entity& e = add(longText); v >= Version::R2018) {
        e.extra = placement; // no columns
        e.extra.push_back(Tag(71, 0));
    }

    cad::Insert ins;
    ins.blockName = "DOOR";
    ins.insert = {10, 20, 0};
    ins.scale = {2, 2, 2};
    ins.rotation = 90;
    for (int i = 0; i < 2; ++i) {
        cad::Attrib a;
        a.insert = {10, 20.0 + i, 0};
        a.value = "A" + std::to_string(i);
        a.tag = "TAG" + std::to_string(i);
        a.height = 1.25;
        a.style = "Standard";
        Entity ae = Make(a, 0);
        ae.layer = "0";
        ins.attribs.push_back(ae);
    }
    add(ins);
    cad::Insert grid;
    grid.blockName = "DOOR";
    grid.scale = {1, -1, 3};
    grid.columns = 3;
    grid.rows = 2;
    grid.columnSpacing = 5;
    grid.rowSpacing = 7.5;
    add(grid);

    cad::Polyline p2;
    p2.flags = 1;
    p2.elevation = 3;
    p2.startWidth = 0.5;
    p2.endWidth = 0.5;
    for (int i = 0; i < 3; ++i) {
        cad::Vertex vx;
        vx.position = {double(i), double(i * i), 3};
        vx.bulge = i == 1 ? 0.5 : 0;
        vx.startWidth = vx.endWidth = i == 2 ? 0.75 : 0;
        if (i == 0) {
            vx.startWidth = 0.1;
            vx.endWidth = 0.2;
        }
        p2.vertices.push_back(vx);
    }
    add(p2);
    cad::Polyline p3;
    p3.flags = 8 | 1;
    for (int i = 0; i < 3; ++i) {
        cad::Vertex vx;
        vx.position = {double(i), 1, double(i) * 2};
        vx.flags = 32;
        p3.vertices.push_back(vx);
    }
    add(p3);
    cad::Polyline mesh;
    mesh.flags = 16;
    mesh.meshM = 2;
    mesh.meshN = 2;
    for (int i = 0; i < 4; ++i) {
        cad::Vertex vx;
        vx.position = {double(i % 2), double(i / 2), 1};
        vx.flags = 64;
        mesh.vertices.push_back(vx);
    }
    add(mesh);
    cad::Polyline pface;
    pface.flags = 64;
    pface.meshM = 3;
    pface.meshN = 1;
    for (int i = 0; i < 3; ++i) {
        cad::Vertex vx;
        vx.position = {double(i), double(i % 2), 0};
        vx.flags = 192;
        pface.vertices.push_back(vx);
    }
    cad::Vertex f;
    f.flags = 128;
    f.faceIndices = {1, 2, -3, 0};
    pface.vertices.push_back(f);
    add(pface);

    cad::Spline sp;
    sp.flags = 4 | 8;
    sp.degree = 3;
    sp.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    sp.controlPoints = {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}};
    sp.weights = {1, 0.5, 0.5, 1};
    Entity& spe = add(sp);
    (void)spe;
    cad::Spline fit;
    fit.flags = 8;
    fit.degree = 3;
    fit.fitPoints = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    fit.startTangent = {1, 0, 0};
    fit.endTangent = {1, 0, 0};
    fit.fitTolerance = 0;
    add(fit);

    for (int kind = 0; kind <= 6; ++kind) {
        cad::Dimension d;
        d.dimType = kind | 32 | (kind == 6 ? 64 : 0);
        d.blockName = "*D1";
        d.style = "ISO-25";
        d.defPoint = {10, 5, 0};
        d.textMid = {5, 6, 0};
        d.defPoint2 = {0, 0, 0};
        d.defPoint3 = {10, 0, 0};
        d.defPoint4 = {3, 3, 0};
        d.defPoint5 = {kind == 2 ? 7.0 : 0.0, kind == 2 ? 8.0 : 0.0, 0};
        d.angle = kind == 0 ? 45 : 0;
        d.oblique = kind <= 1 ? 60 : 0;
        d.leaderLength = kind == 3 || kind == 4 ? 2.5 : 0;
        d.text = kind == 1 ? "<> mm" : "";
        d.measurement = v >= Version::R2000 ? 10.5 : 0;
        d.hasMeasurement = v >= Version::R2000;
        add(d);
    }

    cad::Hatch solidHatch;
    cad::HatchPath poly;
    poly.flags = 2 | 1;
    poly.polyline = {{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0.5}, {10, 10, 0, 0, 0}};
    solidHatch.paths.push_back(poly);
    solidHatch.seeds = {{5, 5, 0}};
    add(solidHatch);
    cad::Hatch pattern;
    pattern.pattern = "ANSI31";
    pattern.solid = false;
    pattern.patternScale = 2;
    pattern.patternAngle = 15;
    cad::HatchPath edges;
    edges.flags = 1;
    cad::HatchEdge le;
    le.p1 = {0, 0, 0};
    le.p2 = {10, 0, 0};
    cad::HatchEdge ae;
    ae.kind = cad::HatchEdge::ArcEdge;
    ae.p1 = {10, 5, 0};
    ae.radius = 5;
    ae.startAngle = 270;
    ae.endAngle = 90;
    cad::HatchEdge ee;
    ee.kind = cad::HatchEdge::EllipseEdge;
    ee.p1 = {5, 10, 0};
    ee.p2 = {5, 0, 0};
    ee.radius = 0.5;
    ee.startAngle = 0;
    ee.endAngle = 180;
    ee.ccw = false;
    cad::HatchEdge se;
    se.kind = cad::HatchEdge::SplineEdge;
    se.spline.degree = 2;
    se.spline.knots = {0, 0, 0, 1, 1, 1};
    se.spline.controlPoints = {{0, 10, 0}, {-2, 5, 0}, {0, 0, 0}};
    edges.edges = {le, ae, ee, se};
    pattern.paths.push_back(edges);
    cad::HatchPatternLine pl;
    pl.angle = 45;
    pl.offset = {-2.2, 2.2, 0};
    pl.dashes = {3, -1};
    pattern.patternLines.push_back(pl);
    if (v >= Version::R2004) {
        cad::Hatch grad = solidHatch;
        grad.gradient = {Tag(450, 1),   Tag(451, 0),       Tag(452, 0),   Tag(453, 2),
                         Tag(463, 0.0), Tag(63, 256),      Tag(421, 255), Tag(463, 1.0),
                         Tag(63, 256),  Tag(421, 0xFF00),  Tag(460, 0.5), Tag(461, 0.25),
                         Tag(462, 1.0), Tag(470, "LINEAR")};
        add(grad);
    }
    add(pattern);

    cad::Leader leader;
    leader.vertices = {{0, 0, 0}, {5, 5, 0}, {10, 5, 0}};
    leader.style = "ISO-25";
    leader.textHeight = v >= Version::R14 ? 2 : 2;
    leader.textWidth = 8;
    leader.annotationOffset = v >= Version::R14 ? Vec3{1, 0, 0} : Vec3{};
    add(leader);
    cad::MLine ml;
    ml.scale = 2;
    ml.justification = 1;
    ml.start = {0, 0, 0};
    ml.elementCount = 2;
    for (int i = 0; i < 2; ++i) {
        cad::MLineVertex mv;
        mv.position = {double(i * 10), 0, 0};
        mv.direction = {1, 0, 0};
        mv.miter = {0, 1, 0};
        mv.elementParams = {{0.5, 10}, {-0.5}};
        mv.areaFillParams = {{}, {}};
        ml.vertices.push_back(mv);
    }
    add(ml);

    cad::Viewport vp;
    vp.center = {100, 50, 0};
    vp.width = 200;
    vp.height = 100;
    if (v >= Version::R2000) {
        cad::Tags& t = vp.view;
        auto p2 = [&](int code, double x, double y) {
            t.push_back(Tag(code, x));
            t.push_back(Tag(code + 10, y));
        };
        auto p3 = [&](int code, double x, double y, double z) {
            p2(code, x, y);
            t.push_back(Tag(code + 20, z));
        };
        p2(12, 50, 25);
        p2(13, 0, 0);
        p2(14, 0.5, 0.5);
        p2(15, 1, 1);
        p3(16, 0, 0, 1);
        p3(17, 0, 0, 0);
        for (auto [code, val] : {std::pair{42, 50.0}, {43, 0.0}, {44, 0.0}, {45, 75.0}})
            t.push_back(Tag(code, val));
        t.push_back(Tag(50, 0.0));
        t.push_back(Tag(51, 10.0));
        t.push_back(Tag(72, 1000));
        t.push_back(Tag(90, 32864));
        t.push_back(Tag(1, ""));
        t.push_back(Tag(281, 0));
        t.push_back(Tag(71, 1));
        t.push_back(Tag(74, 0));
        p3(110, 0, 0, 0);
        p3(111, 1, 0, 0);
        p3(112, 0, 1, 0);
        t.push_back(Tag(79, 0));
        t.push_back(Tag(146, 0.0));
        if (v >= Version::R2004)
            t.push_back(Tag(170, 0));
        if (v >= Version::R2007)
            t.push_back(Tag(61, 5));
    }
    add(vp);

    cad::Image im;
    im.insert = {1, 2, 0};
    im.uVector = {0.01, 0, 0};
    im.vVector = {0, 0.01, 0};
    im.sizeU = 640;
    im.sizeV = 480;
    im.clipType = 2;
    im.clipping = 1;
    im.clip = {{-0.5, -0.5, 0}, {100, -0.5, 0}, {50, 80, 0}, {-0.5, -0.5, 0}};
    add(im);
    cad::Wipeout wo;
    wo.clipType = 1;
    wo.clip = {{-0.5, -0.5, 0}, {0.5, 0.5, 0}};
    add(wo);

    cad::UnknownEntity tol{"TOLERANCE",
                           {Tag(100, "AcDbFcf"), Tag(3, "ISO-25"), Tag(10, 1.0), Tag(20, 2.0),
                            Tag(30, 0.0), Tag(1, "{\\Fgdt;j}%%v0.1^J"), Tag(11, 0.0), Tag(21, 1.0),
                            Tag(31, 0.0)}};
    add(tol);
    // In the order the reader gives the groups, with what each version stores.
    cad::UnknownEntity arcDim{"ARC_DIMENSION", {Tag(100, "AcDbDimension")}};
    cad::Tags& at = arcDim.tags;
    if (v >= Version::R2010)
        at.push_back(Tag(280, 0));
    for (Tag t :
         {Tag(2, "*D1"), Tag(10, 5.0), Tag(20, 6.0), Tag(30, 0.0), Tag(11, 4.0), Tag(21, 7.0),
          Tag(31, 0.0), Tag(70, 37), Tag(1, "arc"), Tag(71, 5), Tag(42, 3.14)})
        at.push_back(t);
    if (v >= Version::R2007)
        for (int code : {73, 74, 75})
            at.push_back(Tag(code, 0));
    for (Tag t : {Tag(3, "ISO-25"), Tag(100, "AcDbArcDimension"),
                  Tag(13, 1.0),     Tag(23, 0.0),
                  Tag(33, 0.0),     Tag(14, 0.0),
                  Tag(24, 1.0),     Tag(34, 0.0),
                  Tag(15, 0.0),     Tag(25, 0.0),
                  Tag(35, 0.0),     Tag(70, 0),
                  Tag(40, 0.0),     Tag(41, 1.5),
                  Tag(71, 0),       Tag(16, 0.0),
                  Tag(26, 0.0),     Tag(36, 0.0),
                  Tag(17, 0.0),     Tag(27, 0.0),
                  Tag(37, 0.0)})
        at.push_back(t);
    if (v >= Version::R2000)
        add(arcDim);
    if (v < Version::R2013) {
        cad::UnknownEntity solid3d{"3DSOLID",
                                   {Tag(100, "AcDbModelerGeometry"), Tag(70, 1),
                                    Tag(1, "400 0 1 0"), Tag(1, std::string(300, 'n')),
                                    Tag(1, "End-of-ACIS-data")}};
        // A line longer than 255 characters goes on in group 3.
        solid3d.tags[3].value = std::string(255, 'n');
        solid3d.tags.insert(solid3d.tags.begin() + 4, Tag(3, std::string(45, 'n')));
        add(solid3d);
    }
    return out;
}

} // namespace

TEST(DwgEntityEncoding, EveryKindReadsBackAsWrittenInEveryVersion) {
    for (Version v : kVersions) {
        Fixture fx(v);
        for (const Entity& e : Kinds(v)) {
            SCOPED_TRACE(std::string(VersionName(v)) + " " + e.DxfName());
            EntityPlace place{0x1F, 2, 0, 0};
            std::vector<EncodedObject> out;
            EntityEncoding r = EncodeEntity(e, place, fx.ctx, out);
            ASSERT_TRUE(r.encoded) << r.leftOut;
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(out.front().handle, e.handle);
            std::vector<DwgObject> back = fx.ReadBack(out);
            EXPECT_EQ(back.front().entmode, 2);
            Entity got = Assemble(back);
            Entity want = e;
            // Parts numbered by the encoder come back with their new handles.
            if (auto* ins = want.As<cad::Insert>()) {
                for (size_t i = 0; i < ins->attribs.size() && i + 1 < out.size(); ++i)
                    ins->attribs[i].handle = out[i + 1].handle;
                if (!ins->attribs.empty())
                    ins->seqendHandle = out.back().handle;
            }
            if (auto* p = want.As<cad::Polyline>()) {
                for (size_t i = 0; i < p->vertices.size(); ++i)
                    p->vertices[i].handle = out[i + 1].handle;
                p->seqendHandle = out.back().handle;
            }
            // R13/R14 keep a viewport's view in the ACAD application's extended data.
            if (want.As<cad::Viewport>() && v < Version::R2000) {
                ASSERT_FALSE(got.xdata.empty());
                EXPECT_EQ(got.xdata.front().value, "ACAD");
                want.xdata = got.xdata;
            }
            // The file has no planar flag (readers derive it); fit points stand alone.
            if (auto* s = want.As<cad::Spline>())
                s->flags &= ~8;
            for (auto* s : {want.As<cad::Spline>(), got.As<cad::Spline>()})
                if (s && !s->fitPoints.empty())
                    s->controlPoints.clear(), s->knots.clear(), s->weights.clear();
            ExpectSameGroups(want, got);
        }
    }
}

TEST(DwgEntityEncoding, CommonDataReadsBackInEveryVersion) {
    for (Version v : kVersions) {
        SCOPED_TRACE(VersionName(v));
        Fixture fx(v);
        Entity e = Make(cad::Circle{{1, 2, 3}, 4}, 0x300);
        e.layer = "Walls";
        e.linetype = "Continuous";
        e.plotStyle = "2A0";
        e.material = "2B0";
        e.appData = {Tag(102, "{ACAD_REACTORS"),
                     Tag(330, "2C0"),
                     Tag(330, "4999"),
                     Tag(330, "2C1"),
                     Tag(102, "}"),
                     Tag(102, "{ACAD_XDICTIONARY"),
                     Tag(360, "2D0"),
                     Tag(102, "}")};
        // Inside a block: the owner is stored, and R13-R2000 chain the block's entities.
        EntityPlace place{0x41, 0, 0x2F0, 0x310};
        std::vector<EncodedObject> out;
        ASSERT_TRUE(EncodeEntity(e, place, fx.ctx, out).encoded);
        DwgObject o = std::move(fx.ReadBack(out).front());
        EXPECT_EQ(o.entmode, 0);
        EXPECT_EQ(o.owner, 0x41u);
        // 4999 is not written: a reference to it would dangle.
        EXPECT_EQ(o.reactors, (std::vector<uint64_t>{0x2C0, 0x2C1}));
        EXPECT_EQ(o.xdict, 0x2D0u);
        EXPECT_EQ(o.layerH, 0x11u);
        if (v >= Version::R2000) {
            EXPECT_EQ(o.ltypeFlags, 2);
            EXPECT_EQ(o.plotStyleH, 0x2A0u);
        } else {
            // R13/R14 know no Continuous flag: the record is referred to.
            EXPECT_EQ(o.ltypeFlags, 3);
            EXPECT_EQ(o.ltypeH, 0x16u);
        }
        EXPECT_EQ(o.materialH, v >= Version::R2007 ? 0x2B0u : 0u);
        if (v < Version::R2004)
            EXPECT_EQ(o.nextH, 0x310u);
    }
}

TEST(DwgEntityEncoding, ExtendedDataIsStoredItemByItem) {
    cad::Tags xdata = {
        Tag(1001, "MYAPP"), Tag(1000, "Caf\xC3\xA9"), Tag(1002, "{"),     Tag(1070, -2),
        Tag(1071, 70000),   Tag(1040, 0.5),           Tag(1010, 1.0),     Tag(1020, 2.0),
        Tag(1030, 3.0),     Tag(1005, "1A2B"),        Tag(1003, "Walls"), Tag(1004, "DEADBEEF"),
        Tag(1002, "}"),     Tag(1001, "NOSUCHAPP"),   Tag(1000, "lost"),  Tag(1001, "ACAD"),
        Tag(1070, 1)};
    auto le = [](uint64_t v, int n) {
        std::vector<uint8_t> b;
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
        return b;
    };
    auto cat = [](std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
    };
    auto dbl = [&](double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        return le(u, 8);
    };
    for (Version v : {Version::R2000, Version::R2018}) {
        SCOPED_TRACE(VersionName(v));
        Fixture fx(v);
        std::vector<std::string> leftOut;
        std::vector<XdataBlock> blocks = EncodeXdata(xdata, fx.ctx, leftOut);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_EQ(blocks[0].appHandle, 0x13u);
        EXPECT_EQ(blocks[1].appHandle, 0x12u);
        EXPECT_EQ(leftOut, std::vector<std::string>{"extended data of NOSUCHAPP"});
        std::vector<uint8_t> want = {0};
        if (v >= Version::R2007) {
            cat(want, le(4, 2));
            for (char16_t c : std::u16string(u"Caf\u00E9"))
                cat(want, le(c, 2));
        } else {
            cat(want, {4, 30, 0, 'C', 'a', 'f', 0xE9});
        }
        cat(want, {2, 0, 70});
        cat(want, le(uint16_t(-2), 2));
        want.push_back(71);
        cat(want, le(70000, 4));
        want.push_back(40);
        cat(want, dbl(0.5));
        want.push_back(10);
        for (double d : {1.0, 2.0, 3.0})
            cat(want, dbl(d));
        cat(want, {5, 0, 0, 0, 0, 0, 0, 0x1A, 0x2B});
        cat(want, {3, 0, 0, 0, 0, 0, 0, 0, 0x11}); // the layer by its handle
        cat(want, {4, 4, 0xDE, 0xAD, 0xBE, 0xEF, 2, 1});
        EXPECT_EQ(blocks[0].bytes, want);

        // On an entity the blocks come back as stored.
        Entity e = Make(cad::Point{}, 0x400);
        e.xdata = xdata;
        std::vector<EncodedObject> out;
        EntityEncoding r = EncodeEntity(e, EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out);
        ASSERT_TRUE(r.encoded);
        EXPECT_EQ(r.notes, leftOut);
        DwgObject o = std::move(fx.ReadBack(out).front());
        ASSERT_EQ(o.eed.size(), 2u);
        EXPECT_EQ(o.eed[0].appHandle, 0x13u);
        EXPECT_EQ(o.eed[0].bytes, want);
    }
}

TEST(DwgEntityEncoding, WhatCannotBeEncodedIsNamedAndLeavesNothing) {
    Fixture fx(Version::R2018);
    fx.classes.clear(); // no IMAGE class in this drawing
    struct Case {
        Entity e;
        std::string leftOut;
    };
    cad::Insert noBlock;
    noBlock.blockName = "MISSING";
    cad::UnknownEntity solid{"3DSOLID", {Tag(100, "AcDbModelerGeometry"), Tag(1, "400 0 1 0")}};
    const Case cases[] = {
        {Make(cad::UnknownEntity{"MULTILEADER", {Tag(100, "AcDbMLeader")}}, 0x500), "MULTILEADER"},
        {Make(cad::UnknownEntity{"LIGHT", {}}, 0x510), "LIGHT"},
        {Make(cad::Image{}, 0x520), "IMAGE"},
        {Make(noBlock, 0x530), "INSERT (block MISSING not written)"},
        // 2013 on the data store holds the binary form, which this text does not convert to.
        {Make(solid, 0x540), "3DSOLID (text modeler data)"},
        {Make(cad::Line{}, 0), "LINE (no handle)"},
    };
    for (const Case& c : cases) {
        std::vector<EncodedObject> out(1); // what was there before stays
        EntityEncoding r = EncodeEntity(c.e, EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out);
        EXPECT_FALSE(r.encoded);
        EXPECT_EQ(r.leftOut, c.leftOut);
        EXPECT_EQ(out.size(), 1u);
    }
}

// Raw groups that do not say what the file must store leave the entity out, named, rather
// than being stored as something else or dropped unseen.
TEST(DwgEntityEncoding, RawGroupsThatDoNotFitAreNamed) {
    Fixture fx(Version::R2018);
    auto mesh = [](std::initializer_list<std::pair<int, const char*>> groups) {
        cad::UnknownEntity u{"MESH", {Tag(100, "AcDbSubDMesh")}};
        for (const auto& [code, value] : groups)
            u.tags.push_back(Tag(code, value));
        return Make(u, 0x600);
    };
    struct Case {
        Entity e;
        std::string leftOut;
    };
    cad::UnknownEntity inverted{
        "PDFUNDERLAY",
        {Tag(100, "AcDbUnderlayReference"), Tag(280, 3), Tag(12, 1.0), Tag(22, 2.0)}};
    const Case cases[] = {
        // three vertices announced, two given
        {mesh({{71, "2"},
               {72, "0"},
               {91, "0"},
               {92, "3"},
               {10, "0"},
               {20, "0"},
               {30, "0"},
               {10, "1"},
               {20, "0"},
               {30, "0"},
               {93, "0"},
               {94, "0"},
               {95, "0"},
               {90, "0"}}),
         "MESH (lists out of order)"},
        // an edge is a pair of indices
        {mesh({{91, "0"}, {92, "0"}, {93, "0"}, {94, "1"}, {90, "0"}, {95, "0"}, {90, "0"}}),
         "MESH (lists out of order)"},
        // one sub-entity with overridden properties
        {mesh({{91, "0"}, {92, "0"}, {93, "0"}, {94, "0"}, {95, "0"}, {90, "1"}, {91, "0"}}),
         "MESH (property overrides)"},
        {mesh({{91, "0"}, {92, "0"}, {93, "0"}, {94, "0"}, {95, "0"}, {90, "0"}, {8, "x"}}),
         "MESH (groups out of order)"},
        {Make(inverted, 0x610), "PDFUNDERLAY (inverted clip without its flag)"},
    };
    for (const Case& c : cases) {
        std::vector<EncodedObject> out;
        EntityEncoding r = EncodeEntity(c.e, EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out);
        EXPECT_FALSE(r.encoded);
        EXPECT_EQ(r.leftOut, c.leftOut);
        EXPECT_TRUE(out.empty());
    }
}

// From 2004 an entity's colour-book colour is a reference to its DBCOLOR object, beside the
// RGB value: written where the object is, named as lost where it is not (before 2004 files,
// like their DXF, have no colour books).
TEST(DwgEntityEncoding, ColourBookColourRefersToItsObject) {
    struct Case {
        Version v;
        bool objectWritten;
        bool refers;
    };
    const Case cases[] = {{Version::R2000, true, false},
                          {Version::R2004, true, true},
                          {Version::R2018, true, true},
                          {Version::R2018, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(VersionName(c.v)) + (c.objectWritten ? "" : " without DBCOLOR"));
        Fixture fx(c.v);
        const auto records = fx.ctx.find;
        fx.ctx.find = [&](RecordKind k, std::string_view name) -> uint64_t {
            if (k == RecordKind::BookColor)
                return name == "RAL CLASSIC$RAL 1006" && c.objectWritten ? 0x5F0 : 0;
            return records(k, name);
        };
        Entity e = Make(cad::Line{{0, 0, 0}, {1, 1, 0}}, 0x620);
        e.color.index = 42;
        e.color.rgb = 0xE28F00;
        e.color.bookName = "RAL CLASSIC$RAL 1006";
        std::vector<EncodedObject> out;
        EntityEncoding r = EncodeEntity(e, EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out);
        ASSERT_TRUE(r.encoded);
        const bool named = std::find(r.notes.begin(), r.notes.end(),
                                     "colour-book name RAL CLASSIC$RAL 1006") != r.notes.end();
        EXPECT_EQ(named, !c.refers && c.v >= Version::R2004);
        DwgObject o = std::move(fx.ReadBack(out).front());
        EXPECT_EQ(o.bookColorH, c.refers ? 0x5F0u : 0u);
        EXPECT_EQ(o.layerH, 0x10u); // the handles after it are read where they were written
        if (c.v >= Version::R2004)
            EXPECT_EQ(o.entity.color.rgb, 0xE28F00);
        EXPECT_TRUE(std::holds_alternative<cad::Line>(o.entity.data));
    }
}

TEST(DwgEntityEncoding, PartsWithoutHandlesAreNumberedByThePlan) {
    Fixture fx(Version::R2000);
    cad::Polyline p;
    p.vertices.resize(2);
    p.vertices[1].handle = 0x77;
    Entity e = Make(p, 0x600);
    std::vector<EncodedObject> out;
    ASSERT_TRUE(EncodeEntity(e, EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out).encoded);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].handle, 0x5000u);
    EXPECT_EQ(out[2].handle, 0x77u);
    EXPECT_EQ(out[3].handle, 0x5001u);
    std::vector<DwgObject> back = fx.ReadBack(out);
    EXPECT_EQ(back[0].firstH, 0x5000u);
    EXPECT_EQ(back[0].lastH, 0x77u);
    EXPECT_EQ(back[0].seqendH, 0x5001u);
    for (size_t i = 1; i < back.size(); ++i)
        EXPECT_EQ(back[i].owner, 0x600u);
    EXPECT_EQ(back[3].kind, DwgObject::Kind::SeqEnd);
    // Without a plan to number them, the polyline cannot be written.
    fx.ctx.newHandle = nullptr;
    out.clear();
    EXPECT_FALSE(EncodeEntity(e, EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out).encoded);
    EXPECT_TRUE(out.empty());
}

TEST(DwgEntityEncoding, SplineGoesByFitPointsOnlyWhereTheyGiveItsControlPoints) {
    Fixture fx(Version::R2000);
    cad::Spline fitOnly;
    fitOnly.fitPoints = {{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 4, 0}};
    cad::Spline derived = fitOnly;
    DeriveControlPoints(derived); // as a DWG source gives it
    ASSERT_FALSE(derived.controlPoints.empty());
    cad::Spline edited = derived; // control points moved after the fit
    edited.controlPoints[1].y += 0.5;
    struct Case {
        const char* what;
        cad::Spline s;
        bool byFit;
    };
    const Case cases[] = {{"derived", derived, true}, {"edited", edited, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<EncodedObject> out;
        EntityEncoding r = EncodeEntity(Make(c.s, 0x700), EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out);
        ASSERT_TRUE(r.encoded);
        EXPECT_EQ(r.notes.empty(), c.byFit);
        DwgObject o = std::move(fx.ReadBack(out).front());
        const auto* got = o.entity.As<cad::Spline>();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->fitPoints.size(), c.byFit ? c.s.fitPoints.size() : 0u);
        ASSERT_EQ(got->controlPoints.size(), c.s.controlPoints.size());
        for (size_t i = 0; i < got->controlPoints.size(); ++i) {
            EXPECT_NEAR(got->controlPoints[i].x, c.s.controlPoints[i].x, 1e-9);
            EXPECT_NEAR(got->controlPoints[i].y, c.s.controlPoints[i].y, 1e-9);
        }
    }
}

TEST(DwgEntityEncoding, TextLongerThanItsLengthCodeIsCutAndNamed) {
    for (Version v : {Version::R2000, Version::R2018}) {
        SCOPED_TRACE(VersionName(v));
        Fixture fx(v);
        cad::MText m;
        m.value = std::string(70000, 'x');
        std::vector<EncodedObject> out;
        EntityEncoding r = EncodeEntity(Make(m, 0x800), EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out);
        ASSERT_TRUE(r.encoded);
        EXPECT_EQ(r.notes, std::vector<std::string>{"MTEXT text beyond 65534 characters"});
        DwgObject o = std::move(fx.ReadBack(out).front());
        ASSERT_TRUE(o.entity.As<cad::MText>());
        EXPECT_EQ(o.entity.As<cad::MText>()->value, std::string(65534, 'x'));
    }
}

TEST(DwgEntityEncoding, ExtendedDataCutToItsLengthCodesIsNamed) {
    const cad::Tags xdata = {Tag(1001, "MYAPP"), Tag(1000, std::string(300, 's')),
                             Tag(1004, std::string(600, 'A'))};
    struct Case {
        Version v;
        std::vector<std::string> notes;
    };
    // From 2007 on strings have a two-byte length; binary chunks keep one byte.
    const Case cases[] = {{Version::R2000,
                           {"extended data group 1000 cut to its length",
                            "extended data group 1004 cut to its length"}},
                          {Version::R2018, {"extended data group 1004 cut to its length"}}};
    for (const Case& c : cases) {
        Fixture fx(c.v);
        std::vector<std::string> notes;
        std::vector<XdataBlock> blocks = EncodeXdata(xdata, fx.ctx, notes);
        EXPECT_EQ(notes, c.notes) << VersionName(c.v);
        ASSERT_EQ(blocks.size(), 1u);
    }
}

namespace {

// A drawing holding one entity of every kind and the records they name.
cad::Drawing EveryKindDrawing(Version v) {
    cad::Drawing d;
    d.version = cad::Version::AC1032;
    cad::Layer walls;
    walls.name = "Walls";
    d.tables.layers.records.push_back(walls);
    cad::Linetype dashed;
    dashed.name = "DASHED";
    dashed.patternLength = 1;
    dashed.elements = {{0.5}, {-0.5}};
    d.tables.linetypes.records.push_back(dashed);
    cad::TextStyle notes;
    notes.name = "Notes";
    d.tables.styles.records.push_back(notes);
    cad::DimStyle iso;
    iso.name = "ISO-25";
    d.tables.dimstyles.records.push_back(iso);
    cad::GenericRecord app;
    app.name = "MYAPP";
    d.tables.appids.records.push_back(app);
    cad::Block& door = d.AddBlock("DOOR");
    door.entities.push_back(Make(cad::Line{{0, 0, 0}, {1, 2, 0}}, 0x90));
    cad::Block& dim = d.AddBlock("*D1");
    dim.flags = 1;
    dim.entities.push_back(Make(cad::Line{{0, 0, 0}, {10, 0, 0}}, 0x91));
    for (Entity& e : Kinds(v)) {
        if (!e.xdata.empty() || e.As<cad::Line>())
            e.xdata = {Tag(1001, "MYAPP"), Tag(1000, "note"), Tag(1070, 7)};
        d.ModelSpace().entities.push_back(std::move(e));
    }
    d.PaperSpace();
    return d;
}

// A multileader with block content, a leader with a break and a line with its own
// properties, as our reader gives its groups: encoded and decoded again it keeps them all.
// Groups that do not follow the kind's order leave it out, named.
TEST(DwgEntityEncoding, MultileaderGroupsComeBackAndDisorderIsNamed) {
    Fixture fx(Version::R2018);
    auto point = [](cad::Tags& t, int code, double x, double y, double z) {
        t.insert(t.end(), {Tag(code, x), Tag(code + 10, y), Tag(code + 20, z)});
    };
    const int byBlock = int(0xC1000000u), red = int(0xC3000001u);
    cad::Tags g = {Tag(100, "AcDbMLeader"), Tag(270, 2), Tag(300, "CONTEXT_DATA{"), Tag(40, 1.0)};
    point(g, 10, 5, 6, 0);
    g.insert(g.end(), {Tag(41, 4.0), Tag(140, 4.0), Tag(145, 2.0), Tag(174, 1), Tag(175, 1),
                       Tag(176, 0), Tag(177, 0), Tag(290, 0), Tag(296, 1), Tag(341, "40")});
    point(g, 14, 0, 0, 1);
    point(g, 15, 5, 6, 0);
    point(g, 16, 2, 2, 1);
    g.insert(g.end(), {Tag(46, 0.5), Tag(93, byBlock)});
    for (int i = 0; i < 16; ++i)
        g.push_back(Tag(47, i % 5 == 0 ? 2.0 : 0.0));
    point(g, 110, 5, 6, 0);
    point(g, 111, 1, 0, 0);
    point(g, 112, 0, 1, 0);
    g.insert(g.end(), {Tag(297, 0), Tag(302, "LEADER{"), Tag(290, 1), Tag(291, 1)});
    point(g, 10, 4, 6, 0);
    point(g, 11, 1, 0, 0);
    point(g, 12, 1, 1, 0); // a break
    point(g, 13, 2, 2, 0);
    g.insert(g.end(), {Tag(90, 0), Tag(40, 0.36), Tag(304, "LEADER_LINE{")});
    point(g, 10, 0, 0, 0);
    point(g, 10, 2, 3, 0);
    g.push_back(Tag(90, 0));
    point(g, 11, 0.5, 0.5, 0);
    point(g, 12, 0.7, 0.7, 0);
    g.insert(g.end(),
             {Tag(91, 0),    Tag(170, 1),      Tag(92, red),    Tag(340, "17"),  Tag(171, -2),
              Tag(40, 0.25), Tag(93, 2),       Tag(305, "}"),   Tag(271, 0),     Tag(303, "}"),
              Tag(272, 9),   Tag(273, 9),      Tag(301, "}"),   Tag(340, "2A0"), Tag(90, 279552),
              Tag(170, 1),   Tag(91, byBlock), Tag(341, "14"),  Tag(171, -2),    Tag(290, 1),
              Tag(291, 1),   Tag(41, 0.36),    Tag(42, 4.0),    Tag(172, 2),     Tag(343, "20"),
              Tag(173, 1),   Tag(95, 1),       Tag(174, 1),     Tag(175, 0),     Tag(92, byBlock),
              Tag(292, 0),   Tag(344, "40"),   Tag(93, byBlock)});
    point(g, 10, 1, 1, 1);
    g.insert(g.end(),
             {Tag(43, 0.0), Tag(176, 0), Tag(293, 0), Tag(330, "45"), Tag(302, "TAG VALUE"),
              Tag(177, 1), Tag(44, 0.0), Tag(294, 0), Tag(178, 0), Tag(179, 1), Tag(45, 1.0),
              Tag(271, 0), Tag(272, 9), Tag(273, 9), Tag(295, 1)});
    {
        std::vector<EncodedObject> out;
        EntityEncoding r = EncodeEntity(Make(cad::UnknownEntity{"MULTILEADER", g}, 0x500),
                                        EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out);
        ASSERT_TRUE(r.encoded) << r.leftOut;
        std::vector<DwgObject> back = fx.ReadBack(out);
        const auto* u = std::get_if<cad::UnknownEntity>(&back.front().entity.data);
        ASSERT_NE(u, nullptr);
        ASSERT_EQ(u->tags.size(), g.size());
        for (size_t i = 0; i < g.size(); ++i)
            EXPECT_TRUE(u->tags[i].code == g[i].code &&
                        (u->tags[i].value == g[i].value ||
                         (cad::TypeOfCode(g[i].code) == cad::TagType::Double &&
                          std::fabs(u->tags[i].AsDouble() - g[i].AsDouble()) < 1e-9)))
                << i << ": " << g[i].code << "=" << g[i].value << " became " << u->tags[i].code
                << "=" << u->tags[i].value;
    }
    cad::Tags swapped = g; // the entity's style after its colour
    auto style = std::find_if(swapped.begin(), swapped.end(),
                              [](const Tag& t) { return t.code == 340 && t.value == "2A0"; });
    std::iter_swap(style, style + 1);
    const struct {
        cad::Tags tags;
        const char* leftOut;
    } cases[] = {
        {{Tag(100, "AcDbMLeader"), Tag(270, 2), Tag(340, "2A0")}, "MULTILEADER (no context data)"},
        {swapped, "MULTILEADER (groups out of order)"},
    };
    for (const auto& c : cases) {
        std::vector<EncodedObject> out;
        EntityEncoding r = EncodeEntity(Make(cad::UnknownEntity{"MULTILEADER", c.tags}, 0x501),
                                        EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out);
        EXPECT_FALSE(r.encoded);
        EXPECT_EQ(r.leftOut, c.leftOut);
        EXPECT_TRUE(out.empty());
    }
}

} // namespace

TEST(DwgEntityEncoding, EveryKindInADrawingPassesTheIndependentReader) {
    const std::filesystem::path dir =
        std::filesystem::path(QUILLON_BINARY_DIR) / "tests" / "dwg_every_kind";
    std::filesystem::create_directories(dir);
    bool checked = false;
    for (const FileVersion& fv : kFileVersions) {
        SCOPED_TRACE(VersionName(fv.file));
        cad::Drawing d = EveryKindDrawing(fv.file);
        std::vector<uint8_t> file;
        cad::dwg::WriteNote note;
        cad::Status st = cad::dwg::WriteDwgBuffer(d, fv.model, file, note);
        ASSERT_TRUE(st.ok) << st.message;
        cad::Drawing back;
        ReadReport r;
        ASSERT_TRUE(ReadDwgBuffer(file.data(), file.size(), back, r).ok);
        EXPECT_EQ(r.crcErrors, 0u);
        EXPECT_EQ(r.damagedObjects, 0u);
        std::string leftOut;
        for (const auto& [kind, n] : note.leftOut)
            leftOut += kind + " ";
        EXPECT_EQ(leftOut, "");
        if (fv.file != Version::R13) // R13 has no HATCH, LWPOLYLINE, WIPEOUT: they change kind
            EXPECT_EQ(cad::CountEntities(back), cad::CountEntities(d));
        const auto path = dir / (std::string(VersionName(fv.file)) + ".dwg");
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        ReaderVerdict verdict = Dwgread(path.string());
        if (!verdict.available)
            continue;
        checked = true;
        // From 2010 on dwgread reads a field past the end of every ATTRIB and finds its
        // value invalid; the corpus drawings of those versions (example_2010.dwg ...) show
        // the same. That alone, and the invalid-value bit it sets, is not a fault here.
        std::vector<std::string> problems;
        bool attribOnly = true;
        for (const std::string& l : verdict.problems) {
            if (l.find("Invalid ATTRIB.keep_duplicate_records") != std::string::npos)
                continue;
            attribOnly &= l == "SUCCESS 0x40";
            problems.push_back(l);
        }
        if (attribOnly && problems.size() < verdict.problems.size())
            problems.clear();
        std::string lines;
        for (const std::string& l : problems)
            lines += l + "\n";
        EXPECT_TRUE(problems.empty()) << path << ":\n" << lines;
    }
    if (!checked)
        GTEST_SKIP() << "dwgread not present: written files checked by our reader only";
}

TEST(DwgEntityEncoding, HatchKeepsItsAssociationOnlyWithABoundaryWritten) {
    Fixture fx(Version::R2018);
    struct Case {
        std::vector<cad::Handle> sources;
        bool associative;
        std::vector<uint64_t> stored;
    };
    // 4999 is not written, 2C0 is.
    const Case cases[] = {{{0x4999}, false, {}}, {{0x4999, 0x2C0}, true, {0x2C0}}, {{}, true, {}}};
    for (const Case& c : cases) {
        cad::Hatch h;
        h.associative = true;
        cad::HatchPath path;
        path.flags = 2;
        path.polyline = {{0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {1, 1, 0, 0, 0}};
        path.sources = c.sources;
        h.paths.push_back(path);
        std::vector<EncodedObject> out;
        EntityEncoding r = EncodeEntity(Make(h, 0x900), EntityPlace{0x1F, 2, 0, 0}, fx.ctx, out);
        ASSERT_TRUE(r.encoded);
        EXPECT_EQ(r.notes.empty(), c.associative);
        DwgObject o = std::move(fx.ReadBack(out).front());
        const auto* got = o.entity.As<cad::Hatch>();
        ASSERT_TRUE(got);
        EXPECT_EQ(got->associative, c.associative);
        EXPECT_EQ(got->paths.front().sources, c.stored);
    }
}
