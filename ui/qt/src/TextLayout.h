#pragma once
// Breaks text into the lines DrawText paints, so that measuring and drawing
// always agree.
#include <QFont>
#include <QString>

#include <vector>

#include "ui/Geometry.h"

namespace ui::qt {

struct TextLine {
    QString text;
    int width = 0;
};

struct LaidOutText {
    std::vector<TextLine> lines;
    int lineHeight = 0;
    Size Extent() const;
};

// `maxWidth` <= 0: no wrapping and no eliding; `maxHeight` <= 0: no limit on
// the number of lines. `flags` are the TextFlags of Render.h.
LaidOutText LayOutText(const QString& text, const QFont& font, int maxWidth, int maxHeight,
                       unsigned flags);

}  // namespace ui::qt
