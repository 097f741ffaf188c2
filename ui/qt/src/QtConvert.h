#pragma once
// Conversions between the UI layer's plain values and Qt's.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>

#include <string>
#include <string_view>

#include "ui/Geometry.h"

namespace ui::qt {

inline QRect ToQRect(const Rect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
inline Rect FromQRect(const QRect& r) { return Rect{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
inline Point FromQPoint(const QPoint& p) { return Point{p.x(), p.y()}; }
// Colour values are 0xAARRGGBB, the layout of QRgb.
inline QColor ToQColor(Color c) { return QColor::fromRgba(c); }
inline QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string FromQString(const QString& s) { return s.toStdString(); }

}  // namespace ui::qt
