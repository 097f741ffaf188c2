#pragma once
#include "cadrender/Device.h"
#include <cairo.h>
#include <map>
#include <string>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace cadrender {

// Text is laid out by pango at this many units per text height; the em box is
// taller than the height the drawing gives (that of the capitals).
inline constexpr double kTextUnits = 100;
inline constexpr double kEmPerHeight = 1.0 / 0.72;

// Pango font descriptions for our fonts, shared by measuring and drawing so
// that both see the same faces.
class FontCache {
  public:
    ~FontCache();
    const PangoFontDescription* Get(const Font& f);

  private:
    std::map<std::string, PangoFontDescription*> m_fonts;
};

// Widths measured with pango (unhinted, so they do not depend on the zoom).
class PangoMeasurer : public TextMeasurer {
  public:
    PangoMeasurer();
    ~PangoMeasurer() override;
    PangoMeasurer(const PangoMeasurer&) = delete;
    PangoMeasurer& operator=(const PangoMeasurer&) = delete;
    double Advance(const std::string& utf8, const Font& font) override;

  private:
    PangoContext* m_context;
    PangoLayout* m_layout;
    FontCache m_fonts;
    std::map<std::pair<std::string, std::string>, double> m_cache;
};

// The cairo back end: plan-view geometry through `toDevice` (drawing units,
// y up, onto the surface's units, y down); lineweights are given in points
// and drawn as `pointToDevice` device units each.
class CairoDevice : public Device {
  public:
    CairoDevice(cairo_t* cr, const Affine2& toDevice, double pointToDevice = 1);
    ~CairoDevice() override;
    CairoDevice(const CairoDevice&) = delete;
    CairoDevice& operator=(const CairoDevice&) = delete;

    void StrokePath(const Path& path, const Stroke& stroke) override;
    void FillPath(const Path& path, const Rgb& color) override;
    void FillGradient(const Path& path, const Gradient& g) override;
    void DrawText(const TextRun& run) override;
    void PushClip(const Path& boundary) override;
    void PopClip() override;

  private:
    // False (and nothing set) when a point is not finite: cairo would draw garbage.
    bool SetPath(const Path& path);

    cairo_t* m_cr;
    Affine2 m_toDevice;
    double m_scale; // drawing units -> device units
    double m_pointToDevice;
    PangoContext* m_context;
    PangoLayout* m_layout;
    FontCache m_fonts;
};

// Drawing extents onto a width x height page (y down), centred, with `margin`
// left free on every side.
Affine2 FitToPage(const Box& extents, double width, double height, double margin);

} // namespace cadrender
