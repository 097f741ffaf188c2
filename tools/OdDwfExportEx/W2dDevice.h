#pragma once
#include "SheetGeometry.h"
#include <cadrender/Device.h>
#include <dwf/W2dWriter.h>
#include <map>
#include <string>
#include <vector>

namespace oddwf {

// The colour map of our streams: colour numbers as they look on white paper
// (7 black), so that a primitive in its entity's colour number is written as
// that number.
std::vector<dwf::w2d::Rgba> PaperColorMap();

// A cadrender back end writing one sheet's W2D stream: strokes become lines,
// polylines and circular or elliptical arcs, fills polygons or contour sets,
// text runs text; each under its entity's layer, colour, lineweight and line
// pattern.
class W2dDevice : public cadrender::Device {
  public:
    W2dDevice(dwf::w2d::Writer& out, const SheetGeometry& sheet);

    void StrokePath(const cadrender::Path& path, const cadrender::Stroke& stroke) override;
    void FillPath(const cadrender::Path& path, const cadrender::Rgb& color) override;
    void DrawText(const cadrender::TextRun& run) override;
    void BeginEntity(const cadrender::EntityStyle& style) override { m_style = style; }
    // The stream has no clip of any shape: a clipped block reference is drawn whole.
    void PushClip(const cadrender::Path&) override { ++m_unclipped; }

    // Primitives left out because they lie too far outside the sheet for
    // logical coordinates.
    std::size_t Outside() const { return m_outside; }
    // Clips not applied.
    std::size_t Unclipped() const { return m_unclipped; }

  private:
    using Points = std::vector<dwf::w2d::LogicalPoint>;
    bool ToLogical(cadrender::Vec2 p, dwf::w2d::LogicalPoint& out) const;
    bool ToLogical(const std::vector<cadrender::Vec2>& pts, Points& out);
    void UseLayer();
    void UseColor(const cadrender::Rgb& rgb);
    void UseStroke(const cadrender::Stroke& stroke);
    // Sub-paths as point lists in drawing units, curves flattened (fills).
    std::vector<std::vector<cadrender::Vec2>> Flatten(const cadrender::Path& path) const;
    bool WriteArc(const cadrender::Path::ArcSpan& arc);
    // `fromMove`: the run is a whole sub-path, so a run to its own start is a dot.
    void WriteRun(std::vector<cadrender::Vec2>& run, bool fromMove);

    dwf::w2d::Writer& m_out;
    SheetGeometry m_sheet;
    cadrender::EntityStyle m_style;
    std::vector<dwf::w2d::Rgba> m_colorMap;
    std::map<std::string, int> m_layers;
    std::map<std::vector<std::int32_t>, int> m_dashPatterns;
    std::size_t m_outside = 0;
    std::size_t m_unclipped = 0;
};

} // namespace oddwf
