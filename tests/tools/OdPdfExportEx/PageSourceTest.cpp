// What the page shows: the model space, else the first layout that draws
// something; a blank page of a drawing with entities is a warning in the note.
#include "ExportCommand.h"
#include "RenderTestSupport.h"
#include <cad/DxfWriter.h>
#include <gtest/gtest.h>

using namespace rendertest;

namespace {

cad::Entity LineFrom(cad::Vec3 a, cad::Vec3 b) {
    cad::Entity e;
    cad::Line l;
    l.start = a;
    l.end = b;
    e.data = l;
    return e;
}

long Ink(const Raster& r) {
    long n = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
            n += r.At(x, y)[0] < 128;
    return n;
}

} // namespace

TEST(PageSource, ModelSpaceLayoutOrWarning) {
    struct Case {
        const char* what;
        void (*fill)(cad::Drawing&);
        const char* note; // expected part of the note, "" for no note at all
        bool ink;
    } const cases[] = {
        {"model space",
         [](cad::Drawing& d) {
             d.ModelSpace().entities.push_back(LineFrom({0, 0, 0}, {10, 5, 0}));
         },
         "", true},
        {"only a layout",
         [](cad::Drawing& d) {
             d.ModelSpace();
             d.PaperSpace().entities.push_back(LineFrom({0, 0, 0}, {10, 5, 0}));
         },
         "the model space draws nothing: the page shows layout '", true},
        {"a kind the page cannot show",
         [](cad::Drawing& d) {
             d.ModelSpace().entities.push_back(LineFrom({0, 0, 0}, {10, 5, 0}));
             cad::Entity solid;
             solid.data = cad::UnknownEntity{
                 "3DSOLID", {cad::Tag(100, "AcDbModelerGeometry"), cad::Tag(70, 1)}};
             d.ModelSpace().entities.push_back(solid);
         },
         "not drawn, left out of the page: 3DSOLID x1", true},
        {"nothing that draws",
         [](cad::Drawing& d) {
             cad::Entity e = LineFrom({0, 0, 0}, {10, 5, 0});
             e.invisible = true;
             d.ModelSpace().entities.push_back(e);
         },
         "warning: the page is blank although the drawing holds 1 entity (LINE x1)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        cad::Drawing d;
        c.fill(d);
        const std::string dxf = dir.Path() + "/in.dxf";
        ASSERT_TRUE(cad::WriteDxf(d, dxf, {}).ok);
        odpdf::ExportCommand cmd;
        cmd.input = dxf;
        cmd.output = dir.Path() + "/out.pdf";
        std::string error, note;
        ASSERT_EQ(odpdf::RunExportCommand(cmd, error, note), 0) << error;
        if (*c.note == '\0')
            EXPECT_EQ(note, "");
        else
            EXPECT_NE(note.find(c.note), std::string::npos) << note;
        EXPECT_EQ(Ink(RasterizePdf(cmd.output, 50)) > 0, c.ink);
    }
}
