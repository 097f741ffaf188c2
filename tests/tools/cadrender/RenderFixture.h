#pragma once
// A drawing built in code, rendered with a predictable text measurer, and what
// the renderer handed to its device.
#include <cad/Drawing.h>
#include <cadrender/Renderer.h>
#include <string>
#include <vector>

namespace rendertest {

// Every character is 0.6 text heights wide.
class FixedMeasurer : public cadrender::TextMeasurer {
public:
    double Advance(const std::string& utf8, const cadrender::Font&) override;
};

struct Recorded {
    struct StrokeItem { cadrender::Path path; cadrender::Stroke stroke; };
    struct FillItem { cadrender::Path path; cadrender::Rgb color; };
    std::vector<StrokeItem> strokes;
    std::vector<FillItem> fills;
    std::vector<cadrender::TextRun> texts;
    cadrender::Box extents;
};

class RecordingDevice : public cadrender::Device {
public:
    explicit RecordingDevice(Recorded& r) : m_r(r) {}
    // One item per sub-path: consecutive strokes of one style arrive merged.
    void StrokePath(const cadrender::Path& p, const cadrender::Stroke& s) override;
    void FillPath(const cadrender::Path& p, const cadrender::Rgb& c) override { m_r.fills.push_back({p, c}); }
    void DrawText(const cadrender::TextRun& t) override { m_r.texts.push_back(t); }

private:
    Recorded& m_r;
};

// A drawing with layer "0" (colour 7) and the CONTINUOUS linetype.
cad::Drawing NewDrawing();
cad::Layer& AddLayer(cad::Drawing& d, const std::string& name, int aci, int flags = 0);
cad::Entity MakeEntity(cad::EntityData data, const std::string& layer = "0");
cad::Entity LineEntity(cadrender::Vec2 a, cadrender::Vec2 b, const std::string& layer = "0");
cad::Block& AddBlock(cad::Drawing& d, const std::string& name, std::vector<cad::Entity> entities);
cad::Entity InsertEntity(const std::string& block, cad::Vec3 at, double rotation = 0, cad::Vec3 scale = {1, 1, 1},
                         const std::string& layer = "0");

Recorded Render(const cad::Drawing& d, const cadrender::RenderOptions& opt = {});

// All vertices of a path (control points included).
std::vector<cadrender::Vec2> Points(const cadrender::Path& p);

} // namespace rendertest
