#include "DwfImport.h"
#include "Picture.h"
#include "SheetEntities.h"
#include "SheetMapping.h"
#include <algorithm>
#include <cmath>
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

// Where primitives draw, in drawing units.
void AddExtents(const std::vector<dwf::w2d::Primitive>& primitives, const SheetMapping& map,
                Box& box) {
    auto add = [&](dwf::w2d::Point p) { box.Add(map.X(p), map.Y(p)); };
    for (const auto& p : primitives) {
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
    images.push_back({"", std::move(e), dwf::w2d::Image{"png", w, h, std::move(png), {}}});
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

namespace {

// Appends `from` to `to`; into an empty one without a copy.
template <class T> void MoveAll(std::vector<T>& from, std::vector<T>& to) {
    if (to.empty()) {
        to.swap(from);
        return;
    }
    to.reserve(to.size() + from.size());
    std::ranges::move(from, std::back_inserter(to));
    from.clear();
}

// One sheet's entities and pictures in its own drawing units, and where they lie.
struct SheetContent {
    std::vector<cad::Entity> entities;
    std::vector<PlacedImage> images;
    Box box;
    int insUnits = 0;
};

SheetContent BuildSheet(const ReadSheet& rs, const std::string& title, cad::Drawing& out,
                        ImportReport& report) {
    SheetContent sheet;
    SheetMapping paper; // paper units to drawing units
    paper.insUnits = InsUnitsFor(rs.sheet->paperUnits);
    for (std::size_t k = 0; k < rs.streams.size(); ++k) {
        const dwf::w2d::Stream& stream = rs.streams[k];
        SheetMapping map = MappingFor(*rs.sheet, rs.sheet->streams[k], stream);
        if (k == 0)
            paper = PaperToDrawing(rs.sheet->streams[k], map);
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
        // The stream is read again, its primitives becoming entities as they come: the
        // first reading gave what it says of itself (units, layers) and its count.
        EntityBuilder builder(map, layerOf, stream.primitiveCount);
        dwf::w2d::Stream again;
        std::string error;
        dwf::w2d::ReadW2d(rs.sheet->streams[k].bytes, again, error,
                          [&](std::vector<dwf::w2d::Primitive>& batch) {
                              AddExtents(batch, map, sheet.box);
                              builder.Take(batch);
                          });
        SheetEntities built = builder.Finish();
        for (auto& [what, n] : built.leftOut)
            report.leftOut[what] += n;
        for (auto& [what, n] : stream.leftOut)
            report.leftOut[what] += n;
        if (!stream.complete)
            report.breaks.push_back("sheet \"" + title + "\" stream " + std::to_string(k + 1) +
                                    " breaks off (" + stream.breakReason +
                                    "); what came before is kept");
        MoveAll(built.entities, sheet.entities);
        MoveAll(built.images, sheet.images);
    }
    for (const dwf::SheetRaster& raster : rs.sheet->rasters)
        PlaceRaster(raster, paper, report, sheet.images, sheet.box);
    sheet.insUnits = paper.insUnits;
    if (sheet.box.Empty())
        sheet.box.Add(0, 0);
    report.entities += sheet.entities.size() + sheet.images.size();
    ++report.sheets;
    return sheet;
}

} // namespace

void ImportSheets(const std::vector<ReadSheet>& sheets, const std::string& fallbackTitle,
                  cad::Drawing& out, ImportReport& report) {
    double firstWidth = 0, nextX = 0, firstY = 0;
    int units = 0;
    Box all;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        std::string title = sheets[i].sheet->title.empty() ? fallbackTitle : sheets[i].sheet->title;
        SheetContent sheet = BuildSheet(sheets[i], title, out, report);
        const Box& box = sheet.box;
        if (i == 0) {
            // The first sheet lies in model space as drawn, and gives the drawing its units.
            units = sheet.insUnits;
            firstWidth = box.x1 - box.x0;
            firstY = box.y0;
            nextX = box.x1 + 0.1 * firstWidth;
            MoveAll(sheet.images, report.images);
            MoveAll(sheet.entities, out.ModelSpace().entities);
            all.Add(box.x0, box.y0);
            all.Add(box.x1, box.y1);
            continue;
        }
        // A sheet in other units is scaled to the first one's.
        double from = MillimetresPer(sheet.insUnits), to = MillimetresPer(units);
        double scale = from > 0 && to > 0 ? from / to : 1;
        std::string name = CleanName(title, "Sheet " + std::to_string(i + 1));
        for (int n = 2; out.FindBlock(name); ++n)
            name = CleanName(title, "Sheet") + " (" + std::to_string(n) + ")";
        cad::Block& block = out.AddBlock(name);
        block.base = {box.x0, box.y0, 0};
        block.entities = std::move(sheet.entities);
        for (PlacedImage& img : sheet.images) {
            img.block = name;
            report.images.push_back(std::move(img));
        }
        cad::Entity insert;
        cad::Insert ref;
        ref.blockName = name;
        ref.insert = {nextX, firstY, 0};
        ref.scale = {scale, scale, 1};
        insert.data = std::move(ref);
        out.ModelSpace().entities.push_back(std::move(insert));
        double width = (box.x1 - box.x0) * scale, height = (box.y1 - box.y0) * scale;
        all.Add(nextX, firstY);
        all.Add(nextX + width, firstY + height);
        nextX += width + 0.1 * firstWidth;
    }
    out.SetHeader("$INSUNITS", {cad::Tag(70, units)});
    if (!all.Empty()) {
        SetPointHeader(out, "$EXTMIN", all.x0, all.y0);
        SetPointHeader(out, "$EXTMAX", all.x1, all.y1);
    }
}

} // namespace dwfimport
