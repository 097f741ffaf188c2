#include "QtFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QString>
#include <QStringList>

#include "QtConvert.h"

namespace ui::qt {

namespace {

const QString& CjkFallbackFamily() {
    static const QString family = [] {
        const QStringList installed = QFontDatabase::families();
        for (const char* candidate : {"Noto Sans CJK SC", "Noto Sans SC", "WenQuanYi Micro Hei",
                                      "Noto Sans CJK TC", "Noto Sans CJK JP"}) {
            if (installed.contains(QString::fromLatin1(candidate), Qt::CaseInsensitive))
                return QString::fromLatin1(candidate);
        }
        return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    }();
    return family;
}

QString ResolveFamily(const std::string& face) {
    static QHash<QString, QString> cache;
    const QString wanted = ToQString(face);
    auto it = cache.constFind(wanted);
    if (it != cache.constEnd()) return *it;
    // Ask the database itself: fontconfig would otherwise substitute some Latin
    // face for an unknown name.
    const QString resolved = !wanted.isEmpty() && QFontDatabase::families().contains(wanted, Qt::CaseInsensitive)
                                 ? wanted
                                 : CjkFallbackFamily();
    cache.insert(wanted, resolved);
    return resolved;
}

}  // namespace

QFont ToQFont(const FontSpec& spec) {
    QFont font(ResolveFamily(spec.face));
    font.setPixelSize(spec.size > 0 ? spec.size : 12);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace ui::qt
