#include "DwfImport.h"
#include "Picture.h"
#include "SheetEntities.h"
#include "SheetMapping.h"
#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace dwfimport {
namespace {

struct Box {
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    bool Empty() const { return x0 > x1; }
    void Add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
};

// Where a stream draws, in drawing units.
void AddExtents(const dwf::w2d::Stream& stream, const SheetMapping& map, Box& box) {
    auto add = [&](dwf::w2d::Point p) { box.Add(map.X(p), map.Y(p)); };
    for (const auto& p : stream.primitives) {
        for (const auto& pt : p.points)
            add(pt);
        if (p.shape == dwf::w2d::Shape::Arc) {
            std::int64_t r = std::max(p.radiusX, p.radiusY);
            add({p.center.x - r, p.center.y - r});
            add({p.center.x + r, p.center.y + r});
        }
    }
}

void SetPointHeader(cad::Drawing& d, const char* name, double x, double y) {
    cad::Tags t;
    cad::AppendPoint(t, 10, {x, y, 0});
    d.SetHeader(name, t);
}

// A picture the section lays on the paper: an image over its extents.
void PlaceRaster(const dwf::SheetRaster& raster, const SheetMapping& paper, ImportReport& report,
                 std::vector<PlacedImage>& images, Box& box) {
    dwf::w2d::Image source;
    source.format = raster.mime == "image/png"                                  ? "png"
                    : raster.mime == "image/jpeg" || raster.mime == "image/jpg" ? "jpeg"
                                                                                : raster.mime;
    source.data = raster.bytes;
    std::string why;
    std::string png = PictureAsPng(source, why);
    std::uint32_t w = 0, h = 0;
    if (png.empty() || !PngSize(png, w, h)) {
        ++report.leftOut["raster overlay (" + (why.empty() ? raster.mime : why) + ")"];
        return;
    }
    auto& owned = report.ownedImages.emplace_back(dwf::w2d::Image{"png", w, h, std::move(png), {}});
    const auto& x = raster.extents;
    auto at = [&](double px, double py) {
        double dx = paper.a * px + paper.c * py + paper.e,
               dy = paper.b * px + paper.d * py + paper.f;
        box.Add(dx, dy);
        return cad::Vec3{dx, dy, 0};
    };
    cad::Vec3 o = at(x[0], x[1]), right = at(x[2], x[1]), up = at(x[0], x[3]);
    at(x[2], x[3]);
    cad::Image img;
    img.insert = o;
    img.uVector = {(right.x - o.x) / w, (right.y - o.y) / w, 0};
    img.vVector = {(up.x - o.x) / h, (up.y - o.y) / h, 0};
    img.sizeU = w;
    img.sizeV = h;
    img.clip = {{-0.5, -0.5, 0}, {w - 0.5, h - 0.5, 0}};
    cad::Entity e;
    e.data = img;
    images.push_back({"", std::move(e), &owned});
}

} // namespace

std::string CleanName(const std::string& name, const std::string& fallback) {
    std::string out;
    for (unsigned char ch : name)
        out += ch < 0x20 ||
                       std::string_view("<>/\\\":;?*|=`,").find(char(ch)) != std::string_view::npos
                   ? '_'
                   : char(ch);
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    while (!out.empty() && out.front() == ' ')
        out.erase(out.begin());
    if (out.size() > 255)
        out.resize(255);
    return out.empty() ? fallback : out;
}

void ImportSheets(const std::vector<ReadSheet>& sheets, const std::string& fallbackTitle,
                  cad::Drawing& out, ImportReport& report) {
    double firstWidth = 0, nextX = 0, firstY = 0;
    int units = -1;
    Box all;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const ReadSheet& rs = sheets[i];
        std::string title = rs.sheet->title.empty() ? fallbackTitle : rs.sheet->title;
        std::vector<cad::Entity> entities;
        std::vector<PlacedImage> sheetImages;
        Box box;
        SheetMapping paper; // paper units to drawing units
        paper.insUnits = InsUnitsFor(rs.sheet->paperUnits);
        for (std::size_t k = 0; k < rs.streams.size(); ++k) {
            const dwf::w2d::Stream& stream = rs.streams[k];
            SheetMapping map = MappingFor(*rs.sheet, rs.sheet->streams[k], stream);
            if (k == 0)
                paper = PaperToDrawing(rs.sheet->streams[k], map);
            if (units < 0)
                units = map.insUnits;
            auto layerOf = [&](int number) {
                if (number <= 0)
                    return std::string("0");
                auto it = stream.layerNames.find(number);
                std::string name = CleanName(it == stream.layerNames.end() ? "" : it->second,
                                             "Layer " + std::to_string(number));
                if (!out.tables.layers.Find(name)) {
                    cad::Layer layer;
                    layer.name = name;
                    out.tables.layers.records.push_back(layer);
                }
                return name;
            };
            SheetEntities built = BuildEntities(stream, map, layerOf);
            for (auto& [what, n] : built.leftOut)
                report.leftOut[what] += n;
            for (auto& [what, n] : stream.leftOut)
                report.leftOut[what] += n;
            if (!stream.complete)
                report.breaks.push_back("sheet \"" + title + "\" stream " + std::to_string(k + 1) +
                                        " breaks off (" + stream.breakReason +
                                        "); what came before is kept");
            AddExtents(stream, map, box);
            std::move(built.entities.begin(), built.entities.end(), std::back_inserter(entities));
            for (PlacedImage& img : built.images)
                sheetImages.push_back(std::move(img));
        }
        for (const dwf::SheetRaster& raster : rs.sheet->rasters)
            PlaceRaster(raster, paper, report, sheetImages, box);
        if (units < 0)
            units = paper.insUnits;
        report.entities += entities.size() + sheetImages.size();
        ++report.sheets;
        if (box.Empty())
            box.Add(0, 0);
        if (i == 0) {
            // The first sheet lies in model space as drawn.
            firstWidth = box.x1 - box.x0;
            firstY = box.y0;
            nextX = box.x1 + 0.1 * firstWidth;
            std::move(sheetImages.begin(), sheetImages.end(), std::back_inserter(report.images));
            auto& ms = out.ModelSpace().entities;
            std::move(entities.begin(), entities.end(), std::back_inserter(ms));
            all.Add(box.x0, box.y0);
            all.Add(box.x1, box.y1);
            continue;
        }
        std::string name = CleanName(title, "Sheet " + std::to_string(i + 1));
        for (int n = 2; out.FindBlock(name); ++n)
            name = CleanName(title, "Sheet") + " (" + std::to_string(n) + ")";
        cad::Block& block = out.AddBlock(name);
        block.base = {box.x0, box.y0, 0};
        block.entities = std::move(entities);
        for (PlacedImage& img : sheetImages) {
            img.block = name;
            report.images.push_back(std::move(img));
        }
        cad::Entity insert;
        cad::Insert ref;
        ref.blockName = name;
        ref.insert = {nextX, firstY, 0};
        insert.data = std::move(ref);
        out.ModelSpace().entities.push_back(std::move(insert));
        all.Add(nextX, firstY);
        all.Add(nextX + box.x1 - box.x0, firstY + box.y1 - box.y0);
        nextX += (box.x1 - box.x0) + 0.1 * firstWidth;
    }
    out.SetHeader("$INSUNITS", {cad::Tag(70, std::max(units, 0))});
    if (!all.Empty()) {
        SetPointHeader(out, "$EXTMIN", all.x0, all.y0);
        SetPointHeader(out, "$EXTMAX", all.x1, all.y1);
    }
}

} // namespace dwfimport
