#include "TextLayout.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

#include "ui/Render.h"

namespace ui::qt {

namespace {

int Advance(const QFontMetrics& fm, const QString& s) { return fm.horizontalAdvance(s); }

// Wraps one paragraph at word (and CJK character) boundaries within `maxWidth`.
std::vector<QString> WrapParagraph(const QString& paragraph, const QFont& font, int maxWidth) {
    std::vector<QString> out;
    if (paragraph.isEmpty()) {
        out.emplace_back();
        return out;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(maxWidth);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        // The blanks at which a line broke belong to no line.
        while (!text.isEmpty() && text.back().isSpace()) text.chop(1);
        out.push_back(std::move(text));
    }
    layout.endLayout();
    return out;
}

}  // namespace

Size LaidOutText::Extent() const {
    int width = 0;
    for (const auto& line : lines) width = std::max(width, line.width);
    return Size{width, static_cast<int>(lines.size()) * lineHeight};
}

LaidOutText LayOutText(const QString& text, const QFont& font, int maxWidth, int maxHeight,
                       unsigned flags) {
    const QFontMetrics fm(font);
    LaidOutText result;
    result.lineHeight = fm.height();
    const bool singleLine = flags & kSingleLine;
    const bool wrap = (flags & kWordBreak) && !singleLine && maxWidth > 0;
    const bool elide = (flags & kEndEllipsis) && maxWidth > 0;

    QString source = text;
    source.remove(QLatin1Char('\r'));
    if (singleLine) source.replace(QLatin1Char('\n'), QLatin1Char(' '));

    std::vector<QString> lines;
    for (const QString& paragraph : source.split(QLatin1Char('\n'))) {
        if (wrap) {
            for (QString& l : WrapParagraph(paragraph, font, maxWidth)) lines.push_back(std::move(l));
        } else {
            lines.push_back(paragraph);
        }
    }

    // With an ellipsis, lines below the box are dropped and the last line shown
    // ends in "…" to say that more text follows; without, the painter clips.
    size_t shown = lines.size();
    if (elide && maxHeight > 0 && result.lineHeight > 0) {
        shown = std::clamp<size_t>(static_cast<size_t>(maxHeight / result.lineHeight), 1, lines.size());
    }
    const QString ellipsis(QChar(0x2026));
    for (size_t i = 0; i < shown; ++i) {
        QString line = lines[i];
        if (elide) {
            if (i + 1 == shown && shown < lines.size()) line += ellipsis;
            if (Advance(fm, line) > maxWidth) line = fm.elidedText(line, Qt::ElideRight, maxWidth);
        }
        result.lines.push_back(TextLine{line, Advance(fm, line)});
    }
    return result;
}

}  // namespace ui::qt
