// Table records as an independent reader sees them: a drawing with views, a UCS, the
// active viewport, a dashed linetype, a coloured layer, a text and a dimension style,
// written in each version, judged sound by dwgread and converted by dwg2dxf to a DXF
// that holds the same values; our reader finds them too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "IndependentReaders.h"
#include "WriterTypes.h"
#include "cad/DxfReader.h"
#include "cad/dwg/ReadDwg.h"

namespace cad::dwg {
namespace {

namespace fs = std::filesystem;

const std::string kDwg2Dxf = QUILLON_SOURCE_DIR "/../shared/tools/libredwg/dwg2dxf";

Drawing WithRecords() {
    Drawing d;
    GenericRecord view;
    view.name = "Front";
    view.extra = {Tag(40, 123.0), Tag(41, 45.0), Tag(10, 7.0),  Tag(20, 8.0),
                  Tag(11, 0.0),   Tag(21, -1.0), Tag(31, 0.0),  Tag(12, 1.0),
                  Tag(22, 2.0),   Tag(32, 3.0),  Tag(42, 35.0), Tag(50, 30.0)};
    d.tables.views.records.push_back(view);
    GenericRecord ucs;
    ucs.name = "Tilted";
    ucs.extra = {Tag(10, 1.0), Tag(20, 2.0),  Tag(30, 3.0), Tag(11, 0.0), Tag(21, 1.0),
                 Tag(31, 0.0), Tag(12, -1.0), Tag(22, 0.0), Tag(32, 0.0)};
    d.tables.ucss.records.push_back(ucs);
    GenericRecord vp;
    vp.name = "*Active";
    vp.extra = {Tag(10, 0.0),  Tag(20, 0.0),   Tag(11, 1.0), Tag(21, 1.0),  Tag(12, 5.0),
                Tag(22, 6.0),  Tag(40, 250.0), Tag(41, 2.0), Tag(42, 50.0), Tag(13, 0.5),
                Tag(23, 0.25), Tag(14, 2.0),   Tag(24, 3.0), Tag(15, 4.0),  Tag(25, 5.0)};
    d.tables.vports.records.push_back(vp);
    Linetype dashed;
    dashed.name = "Dashed";
    dashed.description = "__ __ __";
    dashed.patternLength = 0.75;
    dashed.elements = {LinetypeElement{0.5}, LinetypeElement{-0.25}};
    d.tables.linetypes.records.push_back(dashed);
    Layer red;
    red.name = "Red";
    red.color = Color::Index(1);
    red.linetype = "Dashed";
    red.lineweight = 50;
    d.tables.layers.records.push_back(red);
    TextStyle mono;
    mono.name = "Mono";
    mono.font = "romans.shx";
    mono.height = 2.5;
    mono.widthFactor = 0.8;
    mono.oblique = 15;
    d.tables.styles.records.push_back(mono);
    DimStyle ds;
    ds.name = "Metric";
    ds.extra = {Tag(40, 2.0), Tag(41, 3.0), Tag(140, 3.5), Tag(147, 1.25)};
    d.tables.dimstyles.records.push_back(ds);
    Entity line;
    line.layer = "Red";
    line.data = Line{{0, 0, 0}, {1, 1, 0}};
    d.ModelSpace().entities.push_back(line);
    return d;
}

double Group(const TableRecord& r, int code, double def = NAN) {
    for (const Tag& t : r.extra)
        if (t.code == code)
            return t.AsDouble();
    return def;
}

class RecordsIndependent : public ::testing::TestWithParam<cad::Version> {};

TEST_P(RecordsIndependent, Dwg2DxfFindsTheirValues) {
    const cad::Version v = GetParam();
    if (!fs::exists(kDwg2Dxf))
        GTEST_SKIP() << "dwg2dxf not found at " << kDwg2Dxf;
    EncodedDrawing enc;
    std::string error;
    ASSERT_TRUE(EncodeDrawing(WithRecords(), v, enc, error)) << error;
    std::vector<uint8_t> file;
    ASSERT_TRUE(LayOutFile(enc, file, error)) << error;
    const fs::path dir = fs::path(QUILLON_BINARY_DIR) / "dwgtab";
    fs::create_directories(dir);
    const std::string name = std::string("records_") + std::string(cad::VersionName(v));
    const std::string dwg = (dir / (name + ".dwg")).string(),
                      dxf = (dir / (name + ".dxf")).string();
    std::ofstream(dwg, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));

    // Our reader: the view values come back as the groups they were written from.
    {
        Drawing ours;
        ReadReport report;
        ASSERT_TRUE(ReadDwgBuffer(file.data(), file.size(), ours, report).ok);
        EXPECT_EQ(report.damagedObjects, 0u);
        const GenericRecord* view = ours.tables.views.Find("Front");
        const GenericRecord* ucs = ours.tables.ucss.Find("Tilted");
        const GenericRecord* vp = ours.tables.vports.Find("*Active");
        ASSERT_TRUE(view && ucs && vp);
        const Drawing written = WithRecords();
        const Tables& T = written.tables;
        for (const auto& [rec, src] :
             {std::pair{view, &T.views.records[0]}, std::pair{ucs, &T.ucss.records[0]},
              std::pair{vp, &T.vports.records[0]}})
            for (const Tag& t : src->extra)
                EXPECT_NEAR(Group(*rec, t.code), t.AsDouble(), 1e-9)
                    << rec->name << " group " << t.code;
    }

    ReaderVerdict verdict = Dwgread(dwg);
    if (verdict.available)
        EXPECT_TRUE(verdict.ok) << (verdict.problems.empty() ? "" : verdict.problems.front());
    fs::remove(dxf);
    std::string cmd =
        "timeout 60 " + kDwg2Dxf + " -y -o '" + dxf + "' '" + dwg + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    Drawing back;
    ASSERT_TRUE(ReadDxf(dxf, back).ok);

    const GenericRecord* view = back.tables.views.Find("Front");
    ASSERT_NE(view, nullptr);
    EXPECT_NEAR(Group(*view, 40), 123, 1e-9);
    EXPECT_NEAR(Group(*view, 41), 45, 1e-9);
    EXPECT_NEAR(Group(*view, 10), 7, 1e-9);
    EXPECT_NEAR(Group(*view, 32), 3, 1e-9);
    EXPECT_NEAR(Group(*view, 21), -1, 1e-9);
    EXPECT_NEAR(Group(*view, 50), 30, 1e-9);

    const GenericRecord* ucs = back.tables.ucss.Find("Tilted");
    ASSERT_NE(ucs, nullptr);
    EXPECT_NEAR(Group(*ucs, 30), 3, 1e-9);
    EXPECT_NEAR(Group(*ucs, 21), 1, 1e-9);
    EXPECT_NEAR(Group(*ucs, 12), -1, 1e-9);

    const GenericRecord* vp = back.tables.vports.Find("*Active");
    ASSERT_NE(vp, nullptr);
    EXPECT_NEAR(Group(*vp, 40), 250, 1e-9);
    EXPECT_NEAR(Group(*vp, 41), 2, 1e-9); // aspect ratio, stored times the height
    EXPECT_NEAR(Group(*vp, 12), 5, 1e-9);
    EXPECT_NEAR(Group(*vp, 22), 6, 1e-9);
    EXPECT_NEAR(Group(*vp, 14, 2), 2, 1e-9);
    EXPECT_NEAR(Group(*vp, 25, 5), 5, 1e-9);

    const Linetype* lt = back.tables.linetypes.Find("Dashed");
    ASSERT_NE(lt, nullptr);
    EXPECT_EQ(lt->description, "__ __ __");
    EXPECT_NEAR(lt->patternLength, 0.75, 1e-12);
    ASSERT_EQ(lt->elements.size(), 2u);
    EXPECT_NEAR(lt->elements[1].length, -0.25, 1e-12);

    const Layer* layer = back.tables.layers.Find("Red");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color.index, 1);
    EXPECT_EQ(layer->linetype, "Dashed");
    if (v >= cad::Version::AC1015)
        EXPECT_EQ(layer->lineweight, 50);

    const TextStyle* style = back.tables.styles.Find("Mono");
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->font, "romans.shx");
    EXPECT_NEAR(style->height, 2.5, 1e-12);
    EXPECT_NEAR(style->widthFactor, 0.8, 1e-12);
    EXPECT_NEAR(style->oblique, 15, 1e-9);

    const DimStyle* ds = back.tables.dimstyles.Find("Metric");
    ASSERT_NE(ds, nullptr);
    EXPECT_NEAR(Group(*ds, 40), 2, 1e-12);
    EXPECT_NEAR(Group(*ds, 140), 3.5, 1e-12);
    EXPECT_NEAR(Group(*ds, 147), 1.25, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Versions, RecordsIndependent,
                         ::testing::Values(cad::Version::AC1012, cad::Version::AC1014,
                                           cad::Version::AC1015, cad::Version::AC1018,
                                           cad::Version::AC1024, cad::Version::AC1027,
                                           cad::Version::AC1032),
                         [](const auto& info) {
                             return std::string(cad::VersionName(info.param));
                         });

} // namespace
} // namespace cad::dwg
