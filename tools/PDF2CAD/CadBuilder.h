#pragma once

#include "PageGraphics.h"

#include <cad/Drawing.h>

#include <string>
#include <vector>

namespace pdf2cad {

// Adds the graphics of PDF pages to a drawing's model space: strokes become
// lines, polylines, circles and splines (Bézier pieces kept exact), fills
// become solid hatches, text becomes TEXT; colours, line widths and layers
// are carried over. Coordinates are millimetres.
class CadBuilder {
  public:
    // `hiddenLayers` are optional-content groups whose layers start off.
    CadBuilder(cad::Drawing& drawing, std::vector<std::string> hiddenLayers);

    // Adds one page with its lower-left corner moved to `offset`.
    void AddPage(const PageGraphics& page, Point offset);

  private:
    std::string LayerFor(const PageGraphics& page, int index);
    void AddStroke(const Shape& shape, const std::string& layer, Point offset);
    void AddFill(const Shape& shape, const std::string& layer, Point offset);
    void AddText(const TextRun& text, const std::string& layer, Point offset);
    std::string StyleFor(FontKind font);
    std::string LinetypeFor(const std::vector<double>& dashMm);

    cad::Drawing& m_drawing;
    std::vector<std::string> m_hidden;
    Point m_pagesMax; // upper-right corner of the pages added so far
};

// The DXF lineweight (1/100 mm, one of the standard steps) nearest to a width.
int LineweightFor(double widthMm);

// A layer name DXF accepts, made from an optional-content group's name.
std::string LayerName(const std::string& groupName);

} // namespace pdf2cad
