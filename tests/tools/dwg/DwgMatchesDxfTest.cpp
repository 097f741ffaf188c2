// The same save of one drawing as DWG and as DXF: every entity, found by
// its handle, has the same properties and sits in the same block at the same
// place, whichever reader read it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <regex>
#include <sstream>

#include "CorpusFiles.h"
#include "cad/DxfReader.h"
#include "cad/dwg/ReadDwg.h"

using namespace cad;

namespace {

// One line per entity with everything both readers fill (six significant
// digits). Splines show their fit points; their derived control points are
// checked on their own below.
std::string V(const Vec3& v) {
    char b[128];
    snprintf(b, sizeof b, "(%.6g %.6g %.6g)", v.x, v.y, v.z);
    return b;
}
std::string Desc(const Entity& e) {
    std::ostringstream s;
    s << e.DxfName() << " L=" << e.layer << " lt=" << e.linetype << " c=" << e.color.index << "/"
      << e.color.rgb << " lw=" << e.lineweight << " lts=" << e.linetypeScale
      << " th=" << e.thickness << " ext=" << V(e.extrusion) << " inv=" << e.invisible;
    if (auto* x = e.As<Line>())
        s << " " << V(x->start) << V(x->end);
    if (auto* x = e.As<Circle>())
        s << " " << V(x->center) << " r=" << x->radius;
    if (auto* x = e.As<Arc>())
        s << " " << V(x->center) << " r=" << x->radius << " " << x->startAngle << ".."
          << x->endAngle;
    if (auto* x = e.As<Point>())
        s << " " << V(x->position);
    if (auto* x = e.As<Ellipse>())
        s << " " << V(x->center) << V(x->majorAxis) << x->ratio << " " << x->startParam << " "
          << x->endParam;
    if (auto* x = e.As<Text>())
        s << " " << V(x->insert) << V(x->alignPoint) << " h=" << x->height << " r=" << x->rotation
          << " w=" << x->widthFactor << " ob=" << x->oblique << " [" << x->value
          << "] st=" << x->style << " al=" << x->hAlign << "," << x->vAlign;
    if (auto* x = e.As<AttDef>())
        s << " " << V(x->insert) << " h=" << x->height << " [" << x->value << "] tag=" << x->tag
          << " prompt=" << x->prompt << " f=" << x->attFlags << " st=" << x->style;
    if (auto* x = e.As<MText>())
        s << " " << V(x->insert) << " h=" << x->height << " w=" << x->refWidth
          << " att=" << x->attachment << " [" << x->value << "] st=" << x->style
          << " rot=" << x->rotation;
    if (auto* x = e.As<Insert>()) {
        s << " " << x->blockName << " " << V(x->insert) << V(x->scale) << " r=" << x->rotation
          << " att=" << x->attribs.size();
        for (auto& a : x->attribs)
            if (auto* t = a.As<Attrib>())
                s << " {" << t->tag << "=" << t->value << V(t->insert) << "}";
    }
    if (auto* x = e.As<Dimension>())
        s << " " << x->blockName << " st=" << x->style << " t=" << x->dimType << " "
          << V(x->defPoint) << V(x->textMid) << V(x->defPoint2) << V(x->defPoint3)
          << V(x->defPoint4) << " m=" << x->measurement << " [" << x->text << "] ang=" << x->angle;
    if (auto* x = e.As<LwPolyline>()) {
        s << " f=" << x->flags << " n=" << x->vertices.size() << " cw=" << x->constantWidth;
        for (auto& v : x->vertices)
            s << " " << v.x << "," << v.y << "/" << v.bulge << "/" << v.startWidth;
    }
    if (auto* x = e.As<Polyline>()) {
        s << " f=" << x->flags << " n=" << x->vertices.size();
        for (auto& v : x->vertices)
            s << " " << V(v.position) << "f" << v.flags;
    }
    if (auto* x = e.As<Spline>()) {
        s << " d=" << x->degree << " fit=" << x->fitPoints.size();
        for (auto& p : x->fitPoints)
            s << V(p);
        s << " k=" << x->knots.size() << " c=" << x->controlPoints.size();
    }
    if (auto* x = e.As<Hatch>()) {
        s << " " << x->pattern << " solid=" << x->solid << " paths=" << x->paths.size()
          << " style=" << x->style << " pt=" << x->patternType << " ang=" << x->patternAngle
          << " sc=" << x->patternScale << " lines=" << x->patternLines.size()
          << " seeds=" << x->seeds.size();
        for (auto& p : x->paths)
            s << " [f" << p.flags << " e" << p.edges.size() << " pl" << p.polyline.size() << "]";
    }
    if (auto* x = e.As<Solid>())
        for (auto& c : x->corners)
            s << V(c);
    if (auto* x = e.As<Face3D>()) {
        for (auto& c : x->corners)
            s << V(c);
        s << " inv=" << x->invisibleEdges;
    }
    if (auto* x = e.As<MLine>()) {
        s << " " << x->styleName << " sc=" << x->scale << " j=" << x->justification
          << " f=" << x->flags << " n=" << x->vertices.size() << " el=" << x->elementCount
          << V(x->start);
    }
    if (auto* x = e.As<Ray>())
        s << V(x->start) << V(x->direction);
    if (auto* x = e.As<XLine>())
        s << V(x->start) << V(x->direction);
    if (auto* x = e.As<Viewport>())
        s << V(x->center) << " " << x->width << "x" << x->height << " id=" << x->id
          << " st=" << x->status;
    if (auto* x = e.As<Wipeout>()) {
        s << V(x->insert) << V(x->uVector) << V(x->vVector) << " " << x->sizeU << "x" << x->sizeV
          << " clip=" << x->clip.size() << " ct=" << x->clipType;
    }
    // Kinds kept as their DXF groups: the groups themselves (reals rounded)
    // from the first subclass on; of a table, the block reference it is
    // drawn through (its cells are not decoded).
    if (auto* x = e.As<UnknownEntity>(); x && (x->dxfName == "TOLERANCE" || x->dxfName == "ARC_DIMENSION" ||
                                               x->dxfName == "ACAD_TABLE")) {
        bool table = x->dxfName == "ACAD_TABLE";
        std::string subclass;
        for (const auto& t : x->tags) {
            if (t.code == 100)
                subclass = t.value;
            if (subclass.empty() || (table && subclass != "AcDbBlockReference"))
                continue;
            bool real = TypeOfCode(t.code) == TagType::Double;
            char b[64];
            snprintf(b, sizeof b, "%.6g", t.AsDouble());
            s << " " << t.code << "=" << (real ? std::string(b) : t.value);
        }
    }
    return s.str();
}

// Anonymous blocks are renumbered by whoever writes them.
std::string Unnumbered(const std::string& name) {
    return std::regex_replace(name, std::regex("^\\*([A-Z])[0-9]+$"), "*$1");
}

struct Placed {
    std::string block;
    size_t index = 0;
    std::string desc;
};

std::map<Handle, Placed> Index(const Drawing& d) {
    std::map<Handle, Placed> out;
    for (const auto& b : d.blocks)
        for (size_t i = 0; i < b.entities.size(); ++i)
            out[b.entities[i].handle] = Placed{Unnumbered(b.name), i, Desc(b.entities[i])};
    return out;
}

} // namespace

TEST(DwgMatchesDxf, EveryEntityAgreesWithTheDxfOfTheSameSave) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    for (const char* v : {"2000", "2018"}) {
        SCOPED_TRACE(v);
        Drawing dwg, dxf;
        dwg::ReadReport report;
        ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/example_" + v + ".dwg", dwg, report).ok);
        ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/example_" + v + ".dxf", dxf).ok);
        std::map<Handle, Placed> got = Index(dwg), want = Index(dxf);
        ASSERT_GT(want.size(), 100u);
        for (const auto& [h, w] : want) {
            auto it = got.find(h);
            ASSERT_NE(it, got.end()) << "missing " << FormatHandle(h) << " " << w.desc;
            EXPECT_EQ(it->second.block, w.block) << FormatHandle(h);
            EXPECT_EQ(it->second.index, w.index) << FormatHandle(h) << " order in " << w.block;
            EXPECT_EQ(std::regex_replace(it->second.desc, std::regex("\\*([A-Z])[0-9]+ "), "*$1 "),
                      std::regex_replace(w.desc, std::regex("\\*([A-Z])[0-9]+ "), "*$1 "));
        }
        EXPECT_EQ(got.size(), want.size());
    }
}

// Arc dimensions and tables are drawn through their anonymous blocks: both
// come with the groups that name and place the block, as in the DXF.
TEST(DwgMatchesDxf, ArcDimensionsAndTablesNameAndPlaceTheirBlocks) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    for (const char* v : {"2000", "2018"}) {
        SCOPED_TRACE(v);
        Drawing dwg, dxf;
        ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/example_" + v + ".dwg", dwg).ok);
        ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/example_" + v + ".dxf", dxf).ok);
        std::map<Handle, Placed> want = Index(dxf);
        std::map<std::string, size_t> seen;
        for (const auto& e : dwg.ModelSpace().entities) {
            auto* u = e.As<UnknownEntity>();
            if (!u || (u->dxfName != "ARC_DIMENSION" && u->dxfName != "ACAD_TABLE"))
                continue;
            ++seen[u->dxfName];
            std::string got = Desc(e);
            std::string prefix = u->dxfName == "ACAD_TABLE" ? " 2=*T" : " 2=*D";
            EXPECT_NE(got.find(prefix), std::string::npos) << got;
            EXPECT_NE(got.find(" 10="), std::string::npos) << got;
            auto b = std::find_if(dwg.blocks.begin(), dwg.blocks.end(), [&](const Block& blk) {
                return got.find(" 2=" + blk.name + " ") != std::string::npos;
            });
            ASSERT_NE(b, dwg.blocks.end()) << got;
            EXPECT_FALSE(b->entities.empty()) << b->name;
            EXPECT_EQ(std::regex_replace(got, std::regex("\\*([A-Z])[0-9]+ "), "*$1 "),
                      std::regex_replace(want.at(e.handle).desc, std::regex("\\*([A-Z])[0-9]+ "), "*$1 "));
        }
        EXPECT_EQ(seen, (std::map<std::string, size_t>{{"ACAD_TABLE", 1}, {"ARC_DIMENSION", 1}}));
    }
}

// Fit-point splines come without control points in DWG; the derived ones
// must be those of the writing program's DXF export: the same count and
// knots, and with both end tangents stored, the same points.
TEST(DwgMatchesDxf, FitSplinesGetTheWritingProgramsControlPoints) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    size_t exact = 0;
    for (const char* v : {"2000", "2018"}) {
        SCOPED_TRACE(v);
        Drawing dwg, dxf;
        dwg::ReadReport report;
        ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/example_" + v + ".dwg", dwg, report).ok);
        ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/example_" + v + ".dxf", dxf).ok);
        std::map<Handle, const Spline*> want;
        for (const auto& e : dxf.ModelSpace().entities)
            if (auto* s = e.As<Spline>())
                want[e.handle] = s;
        ASSERT_FALSE(want.empty());
        for (const auto& e : dwg.ModelSpace().entities) {
            auto* s = e.As<Spline>();
            if (!s)
                continue;
            const Spline* w = want.at(e.handle);
            ASSERT_EQ(s->controlPoints.size(), w->controlPoints.size());
            ASSERT_EQ(s->knots.size(), w->knots.size());
            bool tangents = !(s->startTangent == Vec3{}) && !(s->endTangent == Vec3{});
            if (!tangents)
                continue;
            for (size_t i = 0; i < s->knots.size(); ++i)
                EXPECT_NEAR(s->knots[i], w->knots[i], 1e-6 * std::max(1.0, std::fabs(w->knots[i])));
            for (size_t i = 0; i < s->controlPoints.size(); ++i) {
                EXPECT_NEAR(s->controlPoints[i].x, w->controlPoints[i].x,
                            1e-6 * std::max(1.0, std::fabs(w->controlPoints[i].x)));
                EXPECT_NEAR(s->controlPoints[i].y, w->controlPoints[i].y,
                            1e-6 * std::max(1.0, std::fabs(w->controlPoints[i].y)));
            }
            ++exact;
        }
    }
    EXPECT_GE(exact, 2u);
}

// Objects the reader decodes (layouts, scales, variables, groups, multiline
// styles, xrecords ...) hold the same groups as in the DXF of the same save.
TEST(DwgMatchesDxf, DecodedObjectsHoldTheSameGroups) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    auto groups = [](const Object& o) {
        std::string s;
        bool body = false;
        for (const auto& t : o.tags) {
            body = body || t.code == 100;
            if (!body)
                continue;
            char b[64];
            snprintf(b, sizeof b, "%.9g", t.AsDouble());
            s += std::to_string(t.code) + "=" +
                 (TypeOfCode(t.code) == TagType::Double ? std::string(b) : t.value) + " ";
        }
        return s;
    };
    for (const char* v : {"2000", "2018"}) {
        SCOPED_TRACE(v);
        Drawing dwg, dxf;
        dwg::ReadReport report;
        ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/example_" + v + ".dwg", dwg, report).ok);
        ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/example_" + v + ".dxf", dxf).ok);
        std::map<Handle, const Object*> want;
        for (const auto& o : dxf.objects)
            want[o.handle] = &o;
        std::map<std::string, size_t> compared;
        for (const auto& o : dwg.objects) {
            auto it = want.find(o.handle);
            // Dictionaries lose the entries of objects that are not decoded.
            if (o.dxfName == "DICTIONARY" || it == want.end() || it->second->dxfName != o.dxfName)
                continue;
            // The 2018 save's "Realistic" visual style holds another lighting quality than its
            // DXF (2 for 3; the 2013 save holds 3).
            if (std::string(v) == "2018" && o.dxfName == "VISUALSTYLE" && o.handle == 0x28B)
                continue;
            // A 2000 DXF gives no colours of the view styles, which the file holds.
            Object mine = o;
            if (std::string(v) == "2000" && o.dxfName.find("VIEWSTYLE") != std::string::npos)
                std::erase_if(mine.tags, [](const Tag& t) { return t.code == 62; });
            EXPECT_EQ(groups(mine), groups(*it->second))
                << o.dxfName << " " << FormatHandle(o.handle);
            ++compared[o.dxfName];
        }
        // The exports renumber part of their objects; those kept are enough.
        EXPECT_GE(compared["XRECORD"], 30u);
        EXPECT_EQ(compared["LAYOUT"], 3u);
        EXPECT_EQ(compared["MLINESTYLE"], 1u);
        if (std::string(v) == "2018") {
            EXPECT_EQ(compared["GROUP"], 1u);
            EXPECT_EQ(compared["SCALE"], 17u);
        }
    }
}

// Extended data of the entities, as the DXF of the same save has it.
TEST(DwgMatchesDxf, ExtendedDataAgrees) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    auto text = [](const Tags& tags) {
        std::string s;
        for (const auto& t : tags) {
            char b[64];
            snprintf(b, sizeof b, "%.9g", t.AsDouble());
            s += std::to_string(t.code) + "=" +
                 (TypeOfCode(t.code) == TagType::Double ? std::string(b) : t.value) + " ";
        }
        return s;
    };
    Drawing dwg, dxf;
    dwg::ReadReport report;
    ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/example_2018.dwg", dwg, report).ok);
    ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/example_2018.dxf", dxf).ok);
    std::map<Handle, const Entity*> want;
    for (const auto& b : dxf.blocks)
        for (const auto& e : b.entities)
            want[e.handle] = &e;
    size_t withData = 0;
    for (const auto& b : dwg.blocks)
        for (const auto& e : b.entities) {
            const Entity* w = want.at(e.handle);
            EXPECT_EQ(text(e.xdata), text(w->xdata)) << FormatHandle(e.handle);
            withData += !e.xdata.empty();
        }
    EXPECT_GE(withData, 2u);
}

// Solids and regions carry their modeler data up to 2010; past the header
// lines (product and date of the save), it is the DXF export's.
TEST(DwgMatchesDxf, ModelerDataOfSolidsAndRegions) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    Drawing dwg, dxf;
    dwg::ReadReport report;
    ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/dwg/example_2000.dwg", dwg, report).ok);
    ASSERT_TRUE(ReadDxf(CorpusDir() + "/dxf/example_2000.dxf", dxf).ok);
    std::map<Handle, const UnknownEntity*> want;
    for (const auto& b : dxf.blocks)
        for (const auto& e : b.entities)
            if (auto* u = e.As<UnknownEntity>())
                want[e.handle] = u;
    size_t solids = 0;
    for (const auto& b : dwg.blocks)
        for (const auto& e : b.entities) {
            auto* u = e.As<UnknownEntity>();
            if (!u || (u->dxfName != "REGION" && u->dxfName != "3DSOLID"))
                continue;
            const UnknownEntity* w = want.at(e.handle);
            ASSERT_EQ(u->tags.size(), w->tags.size()) << FormatHandle(e.handle);
            ASSERT_GT(u->tags.size(), 10u);
            EXPECT_EQ(u->tags[0].value, "AcDbModelerGeometry");
            for (size_t i = 5; i < u->tags.size(); ++i) {
                EXPECT_EQ(u->tags[i].code, w->tags[i].code);
                EXPECT_EQ(u->tags[i].value, w->tags[i].value)
                    << FormatHandle(e.handle) << " #" << i;
            }
            ++solids;
        }
    EXPECT_EQ(solids, 3u);
}

// Every layer is on or off as in the DXF of the same drawing; the R13 and R14
// saves store the state in a bit of their own.
TEST(DwgMatchesDxf, LayersAreOnOrOffAsInTheDxf) {
    if (CorpusDir().empty()) GTEST_SKIP() << "corpus not found";
    struct Pair {
        const char* dwg;
        const char* dxf;
    };
    for (const Pair& p : {Pair{"dwg/example_r13.dwg", "dxf/example_r14.dxf"},
                          Pair{"dwg/example_r14.dwg", "dxf/example_r14.dxf"},
                          Pair{"dwg/example_2000.dwg", "dxf/example_2000.dxf"},
                          Pair{"dwg/example_2018.dwg", "dxf/example_2018.dxf"}}) {
        Drawing fromDwg, fromDxf;
        ASSERT_TRUE(dwg::ReadDwg(CorpusDir() + "/" + p.dwg, fromDwg).ok) << p.dwg;
        ASSERT_TRUE(ReadDxf(CorpusDir() + "/" + p.dxf, fromDxf).ok) << p.dxf;
        for (const Layer& want : fromDxf.tables.layers.records) {
            const Layer* got = fromDwg.tables.layers.Find(want.name);
            ASSERT_NE(got, nullptr) << p.dwg << " " << want.name;
            EXPECT_EQ(got->IsOff(), want.IsOff()) << p.dwg << " " << want.name;
            EXPECT_EQ(std::abs(got->color.index), std::abs(want.color.index)) << p.dwg << " " << want.name;
        }
    }
}
