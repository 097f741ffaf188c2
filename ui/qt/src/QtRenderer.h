#pragma once
// Renderer over a QPainter, antialiased; coordinates are logical pixels.
#include <QPainter>

#include "ui/Render.h"

namespace ui::qt {

class QtRenderer final : public Renderer {
public:
    explicit QtRenderer(QPainter& painter);
    ~QtRenderer() override;

    void PushClip(const Rect& r) override;
    void PopClip() override;
    void FillRect(const Rect& r, Color c) override;
    void FillRoundRect(const Rect& r, int rx, int ry, Color c) override;
    void DrawRect(const Rect& r, int width, Color c) override;
    void DrawRoundRect(const Rect& r, int rx, int ry, int width, Color c) override;
    void DrawLine(Point a, Point b, int width, Color c) override;
    void DrawText(const Rect& r, std::string_view utf8, const FontSpec& font, Color c,
                  unsigned flags) override;
    void DrawImage(const Image& img, int frame, const Rect& src, const Rect& dst,
                   int alpha) override;

private:
    QPainter& m_painter;
    int m_clipDepth = 0;
};

}  // namespace ui::qt
