// A page drawn straight from the walk (no scene kept) against the page of the
// recorded scene: the same PDF, the same extents, the same cut at the budget.
#include "RenderFixture.h"
#include "RenderTestSupport.h"
#include <cad/ReadDrawing.h>
#include <cadrender/CairoDevice.h>
#include <cadrender/PageOutput.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace rendertest;

namespace {

// The PDF without its dates, which differ from one writing to the next.
std::string Undated(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find("Date (") == std::string::npos)
            out += line + '\n';
    return out;
}

// Pending point markers (sized from the extents), a ray clipped to them, text and a
// block reference: everything that is drawn after the walk or depends on it.
cad::Drawing Mixed() {
    cad::Drawing d = NewDrawing();
    AddBlock(d, "B", {LineEntity({0, 0}, {3, 1}), MakeEntity(cad::Circle{{1, 1, 0}, 0.5})});
    auto& ms = d.ModelSpace().entities;
    for (int i = 0; i < 40; ++i) {
        ms.push_back(LineEntity({double(i), 0}, {double(i) + 2, 7}));
        ms.push_back(InsertEntity("B", {double(i) * 2, 10, 0}, i * 9.0));
    }
    ms.push_back(MakeEntity(cad::Point{{5, 5, 0}}));
    ms.push_back(MakeEntity(cad::Ray{{0, 0, 0}, {1, 1, 0}}));
    cad::Text t;
    t.insert = {2, 20, 0};
    t.height = 2.5;
    t.value = "Walked twice";
    ms.push_back(MakeEntity(t));
    d.SetHeader("$PDMODE", {cad::Tag(70, 3)});
    return d;
}

struct Case {
    std::string name;
    cad::Drawing drawing;
    cadrender::RenderOptions options;
};

} // namespace

TEST(WalkedPage, IsTheRecordedScenesPage) {
    std::vector<Case> cases;
    cases.push_back({"mixed", Mixed(), {}});
    cadrender::RenderOptions tight;
    tight.budgetBytes = 45000; // runs out half-way through the references
    cases.push_back({"mixed, over budget", Mixed(), tight});
    cadrender::RenderOptions dark;
    dark.darkBackground = true;
    const std::string corpus = QUILLON_CORPUS_DIR;
    for (const char* file : {"/dxf/example_2000.dxf", "/dxf/sample_2000.dxf"}) {
        cad::Drawing d;
        if (cad::ReadDrawingFile(corpus + file, d).ok)
            cases.push_back({file, std::move(d), dark});
    }
    if (cases.size() < 4)
        std::cout << "corpus drawings absent from " << corpus << ": synthetic drawing only\n";
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cadrender::PangoMeasurer m;
        const cadrender::Scene scene = cadrender::RenderModelSpace(c.drawing, m, c.options);
        ASSERT_TRUE(cadrender::WritePdf(scene, dir / "recorded.pdf", {800, 600}, c.options));
        EXPECT_EQ(scene.overBudget, &c.options == &cases[1].options);

        cadrender::DisplayList ignored;
        const cadrender::WalkResult outline =
            cadrender::WalkModelSpace(c.drawing, m, c.options, ignored);
        EXPECT_EQ(outline.overBudget, scene.overBudget);
        EXPECT_EQ(outline.drew, !scene.items.Empty());
        EXPECT_EQ(outline.extents.minX, scene.extents.minX);
        EXPECT_EQ(outline.extents.maxY, scene.extents.maxY);
        const auto draw = [&](cadrender::Device& out) {
            cadrender::WalkModelSpace(c.drawing, m, c.options, out, &outline.fit);
        };
        ASSERT_TRUE(
            cadrender::WritePdf(outline.extents, draw, dir / "walked.pdf", {800, 600}, c.options));
        EXPECT_TRUE(Undated(dir / "walked.pdf") == Undated(dir / "recorded.pdf"))
            << "the pages differ";
    }
}
