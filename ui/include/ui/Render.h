#pragma once
// What controls paint through. The Qt host implements it with QPainter; the
// headless host records nothing. Coordinates are window client pixels (logical;
// the host scales for HiDPI).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Geometry.h"

namespace ui {

struct FontSpec {
    std::string face; // as the skin names it; the host falls back to a CJK face
    int size = 14;    // pixels
    bool bold = false;
    bool italic = false;
    bool underline = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Text layout flags for DrawText.
enum TextFlags : unsigned {
    kAlignLeft = 0x0,
    kAlignCenter = 0x1,
    kAlignRight = 0x2,
    kAlignTop = 0x0,
    kAlignVCenter = 0x4,
    kAlignBottom = 0x8,
    kSingleLine = 0x10,
    kWordBreak = 0x20,
    kEndEllipsis = 0x40,
};

// A decoded image owned by the host; animated images have several frames.
class Image {
  public:
    virtual ~Image() = default;
    virtual Size GetSize() const = 0;
    virtual int FrameCount() const { return 1; }
    virtual int FrameDelayMs(int frame) const { return 100; }
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Clips nest; Pop restores the previous clip.
    virtual void PushClip(const Rect& r) = 0;
    virtual void PopClip() = 0;
    virtual void FillRect(const Rect& r, Color c) = 0;
    virtual void FillRoundRect(const Rect& r, int rx, int ry, Color c) = 0;
    // Border of `width` pixels drawn inside `r`.
    virtual void DrawRect(const Rect& r, int width, Color c) = 0;
    virtual void DrawRoundRect(const Rect& r, int rx, int ry, int width, Color c) = 0;
    virtual void DrawLine(Point a, Point b, int width, Color c) = 0;
    virtual void DrawText(const Rect& r, std::string_view utf8, const FontSpec& font, Color c,
                          unsigned flags) = 0;
    // Part `src` of the image (frame `frame`) scaled into `dst`; `alpha` 0..255.
    virtual void DrawImage(const Image& img, int frame, const Rect& src, const Rect& dst,
                           int alpha = 255) = 0;
};

// Draws nothing: for a paint whose point is what it asks for or leaves behind (a headless
// window's frame, the rehearsal of a window's first frame that finds its pictures).
class NullRenderer final : public Renderer {
  public:
    void PushClip(const Rect&) override {}
    void PopClip() override {}
    void FillRect(const Rect&, Color) override {}
    void FillRoundRect(const Rect&, int, int, Color) override {}
    void DrawRect(const Rect&, int, Color) override {}
    void DrawRoundRect(const Rect&, int, int, int, Color) override {}
    void DrawLine(Point, Point, int, Color) override {}
    void DrawText(const Rect&, std::string_view, const FontSpec&, Color, unsigned) override {}
    void DrawImage(const Image&, int, const Rect&, const Rect&, int) override {}
};

} // namespace ui
