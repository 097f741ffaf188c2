#pragma once
// Fonts as the skin names them, mapped onto the faces installed here.
#include <QFont>

#include "ui/Render.h"

namespace ui::qt {

// Faces that are not installed (the skin names Windows faces such as "微软雅黑")
// fall back to an installed CJK face, so that Chinese text always has glyphs.
// UI thread only.
QFont ToQFont(const FontSpec& spec);

}  // namespace ui::qt
