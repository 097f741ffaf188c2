// TEXT, ATTRIB, ATTDEF and MTEXT.
#include "FontMap.h"
#include "TextCodes.h"
#include "Walker.h"
#include <cmath>

namespace cadrender {

namespace {
bool Blank(const std::string& s) {
    return s.find_first_not_of(" \t") == std::string::npos;
}

double Positive(double v, double fallback) {
    return std::isfinite(v) && v > 0 ? v : fallback;
}

Affine2 Translate2(double x, double y) {
    return {1, 0, 0, 1, x, y};
}
Affine2 Scale2(double x, double y) {
    return {x, 0, 0, y, 0, 0};
}
Affine2 Rotate2(double r) {
    return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
}

// Bytes of the UTF-8 character starting at s[i].
size_t CharLen(const std::string& s, size_t i) {
    unsigned char c = (unsigned char)s[i];
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, s.size() - i);
}
} // namespace

void Walker::DrawText(const cad::Text& t, const Props& p, const Xform& ocs,
                      const std::string& value) {
    std::string s = DecodeTextCodes(value);
    if (Blank(s))
        return;
    const cad::TextStyle* style = m_d.tables.styles.Find(t.style);
    Font font = FontForStyle(m_d, t.style);
    double h = Positive(t.height, style ? Positive(style->height, 1) : 1);
    double wf = Positive(t.widthFactor, style ? Positive(style->widthFactor, 1) : 1);
    double adv = m_measure.Advance(s, font);
    double rot = Radians(std::isfinite(t.rotation) ? t.rotation : 0);
    Vec2 anchor{t.insert.x, t.insert.y};
    double ox = 0, oy = 0;
    const int ha = t.hAlign, va = t.vAlign;
    Vec2 span = Vec2{t.alignPoint.x, t.alignPoint.y} - anchor;
    if ((ha == 3 || ha == 5) && Length(span) > 0 && adv > 0) {
        rot = std::atan2(span.y, span.x);
        if (ha == 3)
            h = Length(span) / (adv * wf); // aligned: the height follows the width
        else
            wf = Length(span) / (adv * h); // fit: the width factor does
    } else if (ha != 0 || va != 0) {
        anchor = {t.alignPoint.x, t.alignPoint.y};
        double w = adv * wf;
        ox = (ha == 1 || ha == 4) ? w / 2 : ha == 2 ? w : 0;
        oy = ha == 4 ? 0.5 : va == 1 ? -0.3 : va == 2 ? 0.5 : va == 3 ? 1 : 0;
    }
    double mx = (t.generation & 2) ? -1 : 1, my = (t.generation & 4) ? -1 : 1;
    double slant =
        std::isfinite(t.oblique) ? std::tan(Radians(std::clamp(t.oblique, -85.0, 85.0))) : 0;
    Affine2 shear{1, 0, slant, 1, 0, 0};
    Affine2 local = Translate2(anchor.x, anchor.y) * Rotate2(rot) * Scale2(h * mx, h * my) *
                    Translate2(-ox, -oy) * shear * Scale2(wf, 1);
    TextRun run;
    run.utf8 = std::move(s);
    run.font = font;
    run.toDrawing = (ocs * Xform::Translate({0, 0, t.insert.z})).PlanAffine() * local;
    run.advance = adv;
    run.color = ColorOf(p);
    m_out.DrawText(run);
}

namespace {
struct Span {
    size_t begin, end;
};

// Lines of a paragraph no wider than `limit` (drawing units), broken at
// blanks where there are some and between characters where there are none (CJK).
template <class Width>
std::vector<Span> Wrap(const std::string& para, double limit, const Width& width) {
    const double fit = limit * 1.01;
    if (limit <= 0 || width(Span{0, para.size()}) <= fit)
        return {Span{0, para.size()}};
    std::vector<Span> lines;
    size_t start = 0, lastBlank = std::string::npos;
    for (size_t i = 0; i < para.size();) {
        size_t n = CharLen(para, i);
        if (i > start && width(Span{start, i + n}) > fit) {
            if (para[i] == ' ') { // the line ends right here
                lines.push_back({start, i});
                start = i += n;
            } else if (lastBlank != std::string::npos && lastBlank > start) {
                lines.push_back({start, lastBlank});
                start = lastBlank + 1;
            } else {
                lines.push_back({start, i});
                start = i;
            }
            lastBlank = std::string::npos;
            continue;
        }
        if (para[i] == ' ')
            lastBlank = i;
        i += n;
    }
    lines.push_back({start, para.size()});
    return lines;
}
} // namespace

std::array<Vec2, 4> Walker::DrawMText(const cad::MText& t, const Props& p, const Context& ctx,
                                      const cad::Entity& e, double gap) {
    const cad::TextStyle* style = m_d.tables.styles.Find(t.style);
    const Font styleFont = FontForStyle(m_d, t.style);
    const double h = Positive(t.height, style ? Positive(style->height, 1) : 1);
    const double wf = style ? Positive(style->widthFactor, 1) : 1;

    cad::Vec3 n = cad::Unit(e.extrusion);
    cad::Vec3 xdir;
    if (t.hasXAxis && (t.xAxis.x != 0 || t.xAxis.y != 0 || t.xAxis.z != 0)) {
        xdir = cad::Unit(t.xAxis);
    } else {
        double r = Radians(std::isfinite(t.rotation) ? t.rotation : 0);
        xdir = cad::Unit(Xform::Ocs(n).Apply({std::cos(r), std::sin(r), 0}));
    }
    cad::Vec3 ydir = cad::Unit(cad::Cross(n, xdir));
    const Affine2 plane = (ctx.xf * Xform::FromAxes(xdir, ydir, n, t.insert)).PlanAffine();

    // A laid-out piece: text in one format at an x offset on its line.
    struct Piece {
        std::string text;
        Font font;
        double height, widthFactor, advance, x;
        Props props;
    };
    std::vector<std::vector<Piece>> lines;
    std::vector<double> widths;
    const double limit = t.refWidth > 0 && std::isfinite(t.refWidth) ? t.refWidth : 0;
    for (const MTextParagraph& para : ParseMText(t.value)) {
        std::string plain;
        std::vector<size_t> starts;
        for (const auto& run : para) {
            starts.push_back(plain.size());
            plain += run.text;
        }
        auto heightOf = [&](const MTextFormat& f) {
            return (f.height > 0 ? f.height : h) * f.scale;
        };
        auto fontOf = [&](const MTextFormat& f) {
            return f.font.empty() ? styleFont : FontForName(f.font);
        };
        // Each run of a span contributes its own face, height and width factor.
        auto forEachPiece = [&](Span span, const auto& fn) {
            for (size_t r = 0; r < para.size(); ++r) {
                size_t b = std::max(span.begin, starts[r]),
                       end = std::min(span.end, starts[r] + para[r].text.size());
                if (b < end)
                    fn(para[r].format, plain.substr(b, end - b));
            }
        };
        auto width = [&](Span span) {
            double w = 0;
            forEachPiece(span, [&](const MTextFormat& f, const std::string& text) {
                w += m_measure.Advance(text, fontOf(f)) * heightOf(f) * wf * f.widthFactor;
            });
            return w;
        };
        for (Span span : Wrap(plain, limit, width)) {
            std::vector<Piece> line;
            double x = 0;
            forEachPiece(span, [&](const MTextFormat& f, const std::string& text) {
                Piece piece{text, fontOf(f), heightOf(f), wf * f.widthFactor, 0, x, p};
                piece.advance = m_measure.Advance(text, piece.font);
                // \C0 and \C256 (by block, by layer) leave the entity's own colour.
                if (f.color && (f.color->HasTrueColor() || (f.color->index != cad::Color::ByLayer &&
                                                            f.color->index != cad::Color::ByBlock)))
                    piece.props.color = *f.color;
                x += piece.advance * piece.height * piece.widthFactor;
                line.push_back(std::move(piece));
            });
            lines.push_back(std::move(line));
            widths.push_back(x);
        }
    }

    const double spacing = Positive(t.lineSpacingFactor, 1);
    const double step = h * 5.0 / 3.0 * spacing;
    const double total = h + (lines.size() - 1) * step;
    const int att = std::clamp(t.attachment, 1, 9);
    const int row = (att - 1) / 3, col = (att - 1) % 3;
    const double dy = row == 0 ? 0 : row == 1 ? total / 2 : total;
    double left = INFINITY, right = -INFINITY;
    for (size_t i = 0; i < lines.size(); ++i) {
        const double x0 = col == 0 ? 0 : col == 1 ? -widths[i] / 2 : -widths[i];
        left = std::min(left, x0);
        right = std::max(right, x0 + widths[i]);
        const double y = -h - double(i) * step + dy;
        for (const Piece& piece : lines[i]) {
            if (Blank(piece.text))
                continue;
            TextRun run;
            run.utf8 = piece.text;
            run.font = piece.font;
            run.toDrawing = plane * Translate2(x0 + piece.x, y) *
                            Scale2(piece.height * piece.widthFactor, piece.height);
            run.advance = piece.advance;
            run.color = ColorOf(piece.props);
            m_out.DrawText(run);
        }
    }
    if (lines.empty())
        left = right = 0;
    const double top = dy + gap, bottom = dy - total - gap;
    left -= gap, right += gap;
    return {plane.Apply({left, top}), plane.Apply({right, top}), plane.Apply({right, bottom}),
            plane.Apply({left, bottom})};
}

} // namespace cadrender
