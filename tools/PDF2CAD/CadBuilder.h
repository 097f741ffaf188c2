#pragma once

#include "PageGraphics.h"

#include <cad/Drawing.h>

#include <functional>
#include <string>
#include <vector>

namespace pdf2cad {

// What the builder makes of a page, one entity at a time.
using EntitySink = std::function<void(cad::Entity& entity)>;

// Turns the graphics of PDF pages into drawing entities: strokes become
// lines, polylines, circles and splines (Bézier pieces kept exact), fills
// become solid hatches, text becomes TEXT; colours, line widths and layers
// are carried over. Coordinates are millimetres. The entities go to a sink as
// they are made; the layers, linetypes and styles they name are added to the
// drawing's tables.
class CadBuilder {
  public:
    // `hiddenLayers` are optional-content groups whose layers start off.
    CadBuilder(cad::Drawing& drawing, std::vector<std::string> hiddenLayers, EntitySink sink);

    // Starts a page with its lower-left corner moved to `offset`.
    void BeginPage(Point offset);
    // The page's shapes in the order they are drawn; its texts come after them.
    void AddShape(const PageGraphics& page, const Shape& shape);
    void AddText(const PageGraphics& page, const TextRun& text);

  private:
    std::string LayerFor(const PageGraphics& page, int index);
    void AddStroke(const Shape& shape, const std::string& layer);
    void AddFill(const Shape& shape, const std::string& layer);
    std::string StyleFor(FontKind font);
    std::string LinetypeFor(const std::vector<double>& dashMm);

    cad::Drawing& m_drawing;
    std::vector<std::string> m_hidden;
    EntitySink m_sink;
    Point m_offset;
    bool m_underAll = true; // no shape but the page's background so far
};

// Sets the drawing's extents and limits to the pages, from the origin to
// `pagesMax`, so that a CAD program opens with the whole drawing in view.
void SetPagesExtent(cad::Drawing& drawing, Point pagesMax);

// The DXF lineweight (1/100 mm, one of the standard steps) nearest to a width.
int LineweightFor(double widthMm);

// A layer name DXF accepts, made from an optional-content group's name.
std::string LayerName(const std::string& groupName);

} // namespace pdf2cad
