// Single-entity drawings of 2018: what the reader finds must be what the
// writing program's own property dump (the .txt beside each drawing) says.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "CorpusFiles.h"
#include "cad/dwg/ReadDwg.h"

namespace {

// "; Name = value" lines of a dump.
using Dump = std::map<std::string, std::string>;

Dump ReadDump(const std::string& path) {
    Dump d;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        size_t semi = line.find(';');
        size_t eq = line.find(" = ");
        if (semi != 0 || eq == std::string::npos)
            continue;
        std::string key = line.substr(1, eq - 1);
        key.erase(0, key.find_first_not_of(' '));
        if (size_t ro = key.find(" (RO)"); ro != std::string::npos)
            key.erase(ro);
        d[key] = line.substr(eq + 3);
    }
    return d;
}

// Numbers of a value such as "(1 2 3 ... )" or "1.5"; "..." ends the list.
std::vector<double> Numbers(const std::string& v) {
    std::vector<double> out;
    std::istringstream s(v[0] == '(' ? v.substr(1) : v);
    std::string w;
    while (s >> w) {
        if (w == "..." || w == ")")
            break;
        out.push_back(std::stod(w));
    }
    return out;
}

std::string Quoted(const std::string& v) {
    return v.size() >= 2 && v[0] == '"' ? v.substr(1, v.size() - 2) : v;
}

// The dumps print six significant digits.
void ExpectNear(double got, double want, const std::string& what) {
    EXPECT_NEAR(got, want, 1e-4 * std::max(1.0, std::fabs(want))) << what;
}

void ExpectPoint(const cad::Vec3& p, const std::string& value, const std::string& what) {
    std::vector<double> n = Numbers(value);
    ASSERT_GE(n.size(), 3u) << what;
    ExpectNear(p.x, n[0], what + ".x");
    ExpectNear(p.y, n[1], what + ".y");
    ExpectNear(p.z, n[2], what + ".z");
}

constexpr double kDeg = 57.29577951308232;

void CheckGeometry(const cad::Entity& e, const Dump& d) {
    const std::string kind = Quoted(d.at("ObjectName"));
    if (kind == "AcDbCircle") {
        auto* c = e.As<cad::Circle>();
        ASSERT_NE(c, nullptr);
        ExpectPoint(c->center, d.at("Center"), "Center");
        ExpectNear(c->radius, std::stod(d.at("Radius")), "Radius");
    } else if (kind == "AcDbArc") {
        auto* a = e.As<cad::Arc>();
        ASSERT_NE(a, nullptr);
        ExpectPoint(a->center, d.at("Center"), "Center");
        ExpectNear(a->radius, std::stod(d.at("Radius")), "Radius");
        ExpectNear(a->startAngle, std::stod(d.at("StartAngle")) * kDeg, "StartAngle");
        ExpectNear(a->endAngle, std::stod(d.at("EndAngle")) * kDeg, "EndAngle");
    } else if (kind == "AcDbEllipse") {
        auto* el = e.As<cad::Ellipse>();
        ASSERT_NE(el, nullptr);
        ExpectPoint(el->center, d.at("Center"), "Center");
        ExpectPoint(el->majorAxis, d.at("MajorAxis"), "MajorAxis");
        ExpectNear(el->ratio, std::stod(d.at("RadiusRatio")), "RadiusRatio");
        ExpectNear(el->startParam, std::stod(d.at("StartParameter")), "StartParameter");
        ExpectNear(el->endParam, std::stod(d.at("EndParameter")), "EndParameter");
    } else if (kind == "AcDbLine") {
        auto* l = e.As<cad::Line>();
        ASSERT_NE(l, nullptr);
        ExpectPoint(l->start, d.at("StartPoint"), "StartPoint");
        ExpectPoint(l->end, d.at("EndPoint"), "EndPoint");
    } else if (kind == "AcDbPoint") {
        auto* p = e.As<cad::Point>();
        ASSERT_NE(p, nullptr);
        ExpectPoint(p->position, d.at("Coordinates"), "Coordinates");
    } else if (kind == "AcDbPolyline") {
        auto* p = e.As<cad::LwPolyline>();
        ASSERT_NE(p, nullptr);
        std::vector<double> xy = Numbers(d.at("Coordinates"));
        ASSERT_LE(xy.size() / 2, p->vertices.size());
        for (size_t i = 0; i + 1 < xy.size(); i += 2) {
            ExpectNear(p->vertices[i / 2].x, xy[i], "vertex x");
            ExpectNear(p->vertices[i / 2].y, xy[i + 1], "vertex y");
        }
        EXPECT_EQ(p->Closed(), std::stoi(d.at("Closed")) != 0);
        ExpectNear(p->constantWidth, std::stod(d.at("ConstantWidth")), "ConstantWidth");
        ExpectNear(p->elevation, std::stod(d.at("Elevation")), "Elevation");
    } else if (kind == "AcDbSpline") {
        auto* s = e.As<cad::Spline>();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->degree, std::stoi(d.at("Degree")));
        EXPECT_EQ(s->fitPoints.size(), size_t(std::stoi(d.at("NumberOfFitPoints"))));
        std::vector<double> fit = Numbers(d.at("FitPoints"));
        for (size_t i = 0; i + 2 < fit.size() && i / 3 < s->fitPoints.size(); i += 3) {
            ExpectNear(s->fitPoints[i / 3].x, fit[i], "fit x");
            ExpectNear(s->fitPoints[i / 3].y, fit[i + 1], "fit y");
        }
        // Not stored in the file: derived as the writing program does.
        EXPECT_EQ(s->controlPoints.size(), size_t(std::stoi(d.at("NumberOfControlPoints"))));
        std::vector<double> ctrl = Numbers(d.at("ControlPoints"));
        for (size_t i = 0; i + 2 < ctrl.size() && i / 3 < s->controlPoints.size(); i += 3) {
            ExpectNear(s->controlPoints[i / 3].x, ctrl[i], "control x");
            ExpectNear(s->controlPoints[i / 3].y, ctrl[i + 1], "control y");
        }
        std::vector<double> knots = Numbers(d.at("Knots"));
        ASSERT_LE(knots.size(), s->knots.size());
        for (size_t i = 0; i < knots.size(); ++i)
            ExpectNear(s->knots[i], knots[i], "knot");
    } else if (kind == "AcDbMText") {
        auto* m = e.As<cad::MText>();
        ASSERT_NE(m, nullptr);
        ExpectPoint(m->insert, d.at("InsertionPoint"), "InsertionPoint");
        ExpectNear(m->height, std::stod(d.at("Height")), "Height");
        ExpectNear(m->rotation, std::stod(d.at("Rotation")) * kDeg, "Rotation");
        EXPECT_EQ(m->value, Quoted(d.at("TextString")));
        EXPECT_EQ(m->style, Quoted(d.at("StyleName")));
    } else if (kind == "AcDbMline") {
        auto* m = e.As<cad::MLine>();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->justification, std::stoi(d.at("Justification")));
        EXPECT_EQ(m->styleName, Quoted(d.at("StyleName")));
        std::vector<double> xyz = Numbers(d.at("Coordinates"));
        ASSERT_LE(xyz.size() / 3, m->vertices.size());
        for (size_t i = 0; i + 2 < xyz.size(); i += 3)
            ExpectPoint(m->vertices[i / 3].position,
                        "(" + std::to_string(xyz[i]) + " " + std::to_string(xyz[i + 1]) + " " +
                            std::to_string(xyz[i + 2]) + ")",
                        "vertex");
    } else {
        ADD_FAILURE() << "no check for " << kind;
    }
}

} // namespace

TEST(DwgEntityDump, PropertiesMatchTheWritingProgramsDump) {
    if (CorpusDir().empty())
        GTEST_SKIP() << "corpus folder not present";
    const std::string dir = CorpusDir() + "/dwg/entities-2018";
    size_t checked = 0;
    for (const auto& f : std::filesystem::directory_iterator(dir)) {
        if (f.path().extension() != ".txt")
            continue;
        std::filesystem::path dwg = f.path();
        dwg.replace_extension(".dwg");
        SCOPED_TRACE(dwg.filename().string());
        Dump d = ReadDump(f.path().string());
        ASSERT_TRUE(d.count("Handle") && d.count("ObjectName"));
        cad::Drawing drawing;
        cad::dwg::ReadReport report;
        cad::Status st = cad::dwg::ReadDwg(dwg.string(), drawing, report);
        ASSERT_TRUE(st.ok) << st.message;
        cad::Handle h = cad::ParseHandle(Quoted(d.at("Handle")));
        const cad::Entity* found = nullptr;
        for (const auto& e : drawing.ModelSpace().entities)
            if (e.handle == h)
                found = &e;
        ASSERT_NE(found, nullptr) << "handle " << Quoted(d.at("Handle"));
        EXPECT_EQ(found->layer, Quoted(d.at("Layer")));
        EXPECT_EQ(found->lineweight, std::stoi(d.at("Lineweight")));
        EXPECT_TRUE(found->color.IsByLayer());
        if (d.count("Thickness"))
            ExpectNear(found->thickness, std::stod(d.at("Thickness")), "Thickness");
        CheckGeometry(*found, d);
        ++checked;
    }
    EXPECT_GE(checked, 10u);
}
