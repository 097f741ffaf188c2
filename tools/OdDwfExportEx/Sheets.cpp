#include "Sheets.h"
#include "Thumbnail.h"
#include "W2dDevice.h"

#include <algorithm>
#include <cadrender/CairoDevice.h>
#include <cadrender/Renderer.h>
#include <cadrender/SpaceWalk.h>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace oddwf {
namespace {

// A layout's LAYOUT object as far as sheets need it.
struct LayoutInfo {
    std::string name;
    int tabOrder = 0;
    std::optional<Paper> paper;
};

LayoutInfo ReadLayout(const cad::Drawing& d, const cad::Block& b) {
    LayoutInfo info;
    info.name = b.IsModelSpace() ? "Model" : b.name;
    const cad::Object* obj = nullptr;
    for (const cad::Object& o : d.objects)
        if (o.dxfName == "LAYOUT" && b.layout != 0 && o.handle == b.layout)
            obj = &o;
    if (!obj)
        return info;
    double width = 0, height = 0;
    int units = 1, rotation = 0;
    bool inLayout = false; // the name (1) of AcDbLayout, not the page setup's
    for (const cad::Tag& t : obj->tags) {
        if (t.code == 100)
            inLayout = t.value == "AcDbLayout";
        else if (t.code == 1 && inLayout && !t.value.empty())
            info.name = t.value;
        else if (t.code == 71 && inLayout)
            info.tabOrder = int(t.AsInt());
        else if (t.code == 44)
            width = t.AsDouble();
        else if (t.code == 45)
            height = t.AsDouble();
        else if (t.code == 72)
            units = int(t.AsInt());
        else if (t.code == 73)
            rotation = int(t.AsInt());
    }
    // Paper sizes are kept in millimetres; the unit says how the paper is shown.
    if (width > 0 && height > 0 && std::isfinite(width) && std::isfinite(height)) {
        Paper p;
        p.width = width;
        p.height = height;
        if (units == 0) {
            p.units = "in";
            p.width /= 25.4;
            p.height /= 25.4;
        }
        if (rotation == 1 || rotation == 3)
            std::swap(p.width, p.height);
        info.paper = p;
    }
    return info;
}

// The space is walked onto the sheet's stream and again onto its thumbnail rather than
// kept: a drawing's primitives are never held all at once.
BuiltSheet WriteSheet(const std::function<void(cadrender::Device&)>& draw, const std::string& title,
                      const SheetGeometry& geometry, const cad::Drawing& d,
                      const std::string& creator) {
    dwf::w2d::Writer w;
    w.DefineCreator(creator);
    w.DefineUnits(UnitName(d), geometry.DrawingToLogical());
    const auto lo = geometry.ToLogical({geometry.window.minX, geometry.window.minY});
    const auto hi = geometry.ToLogical({geometry.window.maxX, geometry.window.maxY});
    w.DefineView({std::int32_t(lo.x), std::int32_t(lo.y)},
                 {std::int32_t(hi.x), std::int32_t(hi.y)});
    W2dDevice device(w, geometry);
    draw(device);

    BuiltSheet s;
    s.geometry = geometry;
    s.counts = w.Counted();
    s.outside = device.Outside();
    s.unclipped = device.Unclipped();
    s.part.title = title;
    s.part.paperUnits = geometry.paper.units;
    s.part.paperWidth = geometry.paper.width;
    s.part.paperHeight = geometry.paper.height;
    s.part.logicalToPaper = geometry.LogicalToPaper();
    s.part.drawingToPaper = geometry.DrawingToPaper();
    s.part.drawingUnits = UnitName(d);
    s.part.extents = geometry.PaperExtents();
    s.part.w2d = w.Finish();
    const Thumbnail thumb = RenderThumbnail(draw, geometry);
    s.part.thumbnailPng = thumb.png;
    s.part.thumbnailWidth = thumb.width;
    s.part.thumbnailHeight = thumb.height;
    return s;
}

} // namespace

std::string UnitName(const cad::Drawing& d) {
    static const std::map<int, std::string> kUnits = {
        {1, "in"}, {2, "ft"},  {3, "mi"},  {4, "mm"},  {5, "cm"},  {6, "m"},
        {7, "km"}, {8, "uin"}, {9, "mil"}, {10, "yd"}, {14, "dm"},
    };
    const cad::HeaderVar* v = d.FindHeader("$INSUNITS");
    if (!v || v->values.empty())
        return "";
    auto it = kUnits.find(int(v->values.front().AsInt()));
    return it == kUnits.end() ? "" : it->second;
}

std::vector<BuiltSheet> BuildSheets(const cad::Drawing& d, const std::string& creator,
                                    std::vector<std::string>& notes) {
    cadrender::PangoMeasurer measurer;
    const cadrender::RenderOptions options;
    std::vector<BuiltSheet> sheets;
    auto add = [&](const cadrender::SpaceWalk& walk, const std::string& title, const Paper& paper) {
        const auto draw = [&](cadrender::Device& out) {
            cadrender::DrawSpace(d, walk, measurer, options, out);
        };
        sheets.push_back(
            WriteSheet(draw, title, FitSheet(walk.outline.extents, paper), d, creator));
        const std::string where = "sheet '" + title + "'";
        for (std::string& n : cadrender::ShortfallNotes(d, walk, where))
            notes.push_back(std::move(n));
        if (walk.outline.overBudget)
            notes.push_back(where + ": " + cadrender::OverBudgetNote(walk.outline.cut));
    };

    // Model space, even when empty: a package has at least one sheet.
    const cad::Block* ms = d.FindBlock("*Model_Space");
    const cadrender::SpaceWalk model = cadrender::OutlineSpace(d, ms, measurer, options);
    std::optional<Paper> modelPaper;
    if (ms)
        modelPaper = ReadLayout(d, *ms).paper;
    add(model, "Model", ModelPaper(modelPaper ? &*modelPaper : nullptr, model.outline.extents));
    if (!model.outline.drew)
        notes.push_back("the model space draws nothing: its sheet is empty");

    std::vector<std::pair<LayoutInfo, const cad::Block*>> layouts;
    for (const cad::Block& b : d.blocks)
        if (b.IsPaperSpace())
            layouts.emplace_back(ReadLayout(d, b), &b);
    std::ranges::stable_sort(layouts, {}, [](const auto& l) { return l.first.tabOrder; });
    for (const auto& [info, block] : layouts) {
        const cadrender::SpaceWalk walk = cadrender::OutlineSpace(d, block, measurer, options);
        if (!walk.outline.drew) {
            if (!block->entities.empty())
                notes.push_back("layout '" + info.name +
                                "': only viewports or nothing drawable, no sheet");
            continue;
        }
        add(walk, info.name, info.paper.value_or(Paper{}));
    }

    for (const BuiltSheet& s : sheets) {
        if (s.outside > 0)
            notes.push_back("sheet '" + s.part.title + "': " + std::to_string(s.outside) +
                            " primitives lie too far outside the sheet and were left out");
        if (s.unclipped > 0)
            notes.push_back(
                "sheet '" + s.part.title + "': " + std::to_string(s.unclipped) +
                " clip boundaries not applied (a sheet holds no clip): what they hide is drawn");
    }
    return sheets;
}

} // namespace oddwf
