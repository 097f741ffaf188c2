// Entities come out of a DWG in the order their blocks list them, whatever order the object
// map gives them in: the reader holds decoded entities aside until their block takes them,
// and a block that takes them in another order than they were decoded must still get each
// one whole, once. Checked against the independent reader where it is present.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CorpusFiles.h"
#include "cad/DxfReader.h"
#include "cad/dwg/ReadDwg.h"
#include "cad/dwg/WriteDwg.h"

using namespace cad;

namespace {

enum class Order { Ascending, Descending, Interleaved };

struct Case {
    const char* name;
    Version version;
    Order order;
};

// More entities than the reader's first stage chunks hold, so that a block takes them
// across chunks.
constexpr int kLines = 1500, kCircles = 700, kAttribs = 3, kVertices = 5;

// The handle of the i-th entity of a block (model space 0, the block 1) of `n`.
Handle HandleOf(Order order, int block, int i, int n) {
    constexpr Handle kBase = 0x1000;
    switch (order) {
    case Order::Ascending:
        return kBase + Handle(block * 0x10000 + i);
    case Order::Descending:
        return kBase + Handle(block * 0x10000 + (n - 1 - i));
    case Order::Interleaved: // the two blocks alternate in handle order, each descending
        return kBase + Handle(2 * (n - 1 - i) + block);
    }
    return 0;
}

// Model space: lines (start.x is the place), an insert with attributes and a 2D polyline
// with vertices; block B: circles (the radius is the place).
Drawing Made(Order order) {
    Drawing d;
    d.ModelSpace();
    d.PaperSpace();
    Block& b = d.AddBlock("B");
    for (int i = 0; i < kCircles; ++i) {
        Entity e;
        e.handle = HandleOf(order, 1, i, kCircles);
        e.data = Circle{{double(i), 0, 0}, double(i + 1)};
        b.entities.push_back(std::move(e));
    }
    Block& ms = d.ModelSpace();
    for (int i = 0; i < kLines; ++i) {
        Entity e;
        e.handle = HandleOf(order, 0, i, kLines + 2);
        e.data = Line{{double(i), 1, 0}, {double(i), 2, 0}};
        ms.entities.push_back(std::move(e));
    }
    // The insert's parts take handles above the rest, in the case's order among themselves.
    Handle next = 0x80000;
    auto part = [&](int i, int n) {
        return order == Order::Ascending ? next + Handle(i) : next + Handle(n - 1 - i);
    };
    Entity insert;
    insert.handle = HandleOf(order, 0, kLines, kLines + 2);
    Insert ins;
    ins.blockName = "B";
    for (int i = 0; i < kAttribs; ++i) {
        Entity a;
        a.handle = part(i, kAttribs);
        Attrib at;
        at.tag = "T" + std::to_string(i);
        at.value = "v" + std::to_string(i);
        a.data = at;
        ins.attribs.push_back(std::move(a));
    }
    ins.seqendHandle = next + 0x100;
    insert.data = ins;
    ms.entities.push_back(std::move(insert));
    next = 0x90000;
    Entity poly;
    poly.handle = HandleOf(order, 0, kLines + 1, kLines + 2);
    Polyline p;
    for (int i = 0; i < kVertices; ++i) {
        Vertex v;
        v.handle = part(i, kVertices);
        v.position = {double(i), 5, 0};
        p.vertices.push_back(v);
    }
    p.seqendHandle = next + 0x100;
    poly.data = p;
    ms.entities.push_back(std::move(poly));
    return d;
}

std::vector<Handle> Handles(const Block& b) {
    std::vector<Handle> out;
    for (const Entity& e : b.entities)
        out.push_back(e.handle);
    return out;
}

class DwgPlacementOrder : public ::testing::TestWithParam<Case> {};

TEST_P(DwgPlacementOrder, EntitiesComeBackInTheirBlocksOrderEachWhole) {
    const Case c = GetParam();
    const Drawing written = Made(c.order);
    std::vector<uint8_t> file;
    dwg::WriteNote note;
    ASSERT_TRUE(dwg::WriteDwgBuffer(written, c.version, file, note).ok);
    Drawing d;
    dwg::ReadReport report;
    ASSERT_TRUE(dwg::ReadDwgBuffer(file.data(), file.size(), d, report).ok);
    EXPECT_EQ(report.orphanEntities, 0u);

    const Block* b = d.FindBlock("B");
    ASSERT_TRUE(b);
    EXPECT_EQ(Handles(*b), Handles(*written.FindBlock("B")));
    for (size_t i = 0; i < b->entities.size(); ++i) {
        const auto* circle = b->entities[i].As<Circle>();
        ASSERT_TRUE(circle) << i;
        EXPECT_EQ(circle->radius, double(i + 1)) << i;
    }

    const Block& ms = d.ModelSpace();
    EXPECT_EQ(Handles(ms), Handles(*written.FindBlock("*Model_Space")));
    ASSERT_EQ(ms.entities.size(), size_t(kLines + 2));
    for (int i = 0; i < kLines; ++i) {
        const auto* line = ms.entities[size_t(i)].As<Line>();
        ASSERT_TRUE(line) << i;
        EXPECT_EQ(line->start.x, double(i)) << i;
    }
    const auto* ins = ms.entities[kLines].As<Insert>();
    ASSERT_TRUE(ins);
    EXPECT_EQ(ins->blockName, "B");
    ASSERT_EQ(ins->attribs.size(), size_t(kAttribs));
    for (int i = 0; i < kAttribs; ++i) {
        const auto* at = ins->attribs[size_t(i)].As<Attrib>();
        ASSERT_TRUE(at) << i;
        EXPECT_EQ(at->tag, "T" + std::to_string(i));
        EXPECT_EQ(at->value, "v" + std::to_string(i));
    }
    const auto* poly = ms.entities[kLines + 1].As<Polyline>();
    ASSERT_TRUE(poly);
    ASSERT_EQ(poly->vertices.size(), size_t(kVertices));
    for (int i = 0; i < kVertices; ++i)
        EXPECT_EQ(poly->vertices[size_t(i)].position.x, double(i)) << i;

    // The independent reader places the same entities in the same order.
    const std::string tool = CorpusDir() + "/../tools/libredwg/dwg2dxf";
    if (CorpusDir().empty() || !std::filesystem::exists(tool))
        GTEST_SKIP() << "independent reader not present";
    const std::filesystem::path dir =
        std::filesystem::path(QUILLON_BINARY_DIR) / "tests" / "placement_order";
    std::filesystem::create_directories(dir);
    const std::string dwgPath = (dir / (std::string(c.name) + ".dwg")).string();
    const std::string dxfPath = (dir / (std::string(c.name) + ".dxf")).string();
    std::ofstream(dwgPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    std::filesystem::remove(dxfPath);
    const std::string cmd = tool + " -y -o '" + dxfPath + "' '" + dwgPath + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    Drawing theirs;
    ASSERT_TRUE(ReadDxf(dxfPath, theirs).ok);
    EXPECT_EQ(Handles(theirs.ModelSpace()), Handles(ms));
    ASSERT_TRUE(theirs.FindBlock("B"));
    EXPECT_EQ(Handles(*theirs.FindBlock("B")), Handles(*b));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, DwgPlacementOrder,
    ::testing::Values(Case{"ascending_2000", Version::AC1015, Order::Ascending},
                      Case{"descending_2000", Version::AC1015, Order::Descending},
                      Case{"interleaved_2000", Version::AC1015, Order::Interleaved},
                      Case{"ascending_2004", Version::AC1018, Order::Ascending},
                      Case{"descending_2004", Version::AC1018, Order::Descending},
                      Case{"interleaved_2018", Version::AC1032, Order::Interleaved},
                      Case{"descending_2018", Version::AC1032, Order::Descending}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
