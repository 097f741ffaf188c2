// TEXT, ATTRIB, ATTDEF and MTEXT.
#include "FontMap.h"
#include "TextCodes.h"
#include "Walker.h"
#include <cmath>

namespace cadrender {

namespace {
bool Blank(const std::string& s) { return s.find_first_not_of(" \t") == std::string::npos; }

double Positive(double v, double fallback) { return std::isfinite(v) && v > 0 ? v : fallback; }

Affine2 Translate2(double x, double y) { return {1, 0, 0, 1, x, y}; }
Affine2 Scale2(double x, double y) { return {x, 0, 0, y, 0, 0}; }
Affine2 Rotate2(double r) { return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0}; }

// Bytes of the UTF-8 character starting at s[i].
size_t CharLen(const std::string& s, size_t i)
{
    unsigned char c = (unsigned char)s[i];
    size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    return std::min(n, s.size() - i);
}
} // namespace

void Walker::DrawText(const cad::Text& t, const Props& p, const Xform& ocs, const std::string& value)
{
    std::string s = DecodeTextCodes(value);
    if (Blank(s)) return;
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
        if (ha == 3) h = Length(span) / (adv * wf); // aligned: the height follows the width
        else wf = Length(span) / (adv * h);         // fit: the width factor does
    } else if (ha != 0 || va != 0) {
        anchor = {t.alignPoint.x, t.alignPoint.y};
        double w = adv * wf;
        ox = (ha == 1 || ha == 4) ? w / 2 : ha == 2 ? w : 0;
        oy = ha == 4 ? 0.5 : va == 1 ? -0.3 : va == 2 ? 0.5 : va == 3 ? 1 : 0;
    }
    double mx = (t.generation & 2) ? -1 : 1, my = (t.generation & 4) ? -1 : 1;
    double slant = std::isfinite(t.oblique) ? std::tan(Radians(std::clamp(t.oblique, -85.0, 85.0))) : 0;
    Affine2 shear{1, 0, slant, 1, 0, 0};
    Affine2 local = Translate2(anchor.x, anchor.y) * Rotate2(rot) * Scale2(h * mx, h * my) * Translate2(-ox, -oy) *
                    shear * Scale2(wf, 1);
    TextRun run;
    run.utf8 = std::move(s);
    run.font = font;
    run.toDrawing = (ocs * Xform::Translate({0, 0, t.insert.z})).PlanAffine() * local;
    run.advance = adv;
    run.color = ColorOf(p);
    m_out.DrawText(run);
}

void Walker::DrawMText(const cad::MText& t, const Props& p, const Context& ctx, const cad::Entity& e)
{
    std::string fontHint;
    std::vector<std::string> paragraphs = MTextParagraphs(t.value, &fontHint);
    const cad::TextStyle* style = m_d.tables.styles.Find(t.style);
    Font font = fontHint.empty() ? FontForStyle(m_d, t.style) : FontForName(fontHint);
    double h = Positive(t.height, style ? Positive(style->height, 1) : 1);
    double wf = style ? Positive(style->widthFactor, 1) : 1;

    // Wrap at the reference width, at blanks where there are some and between
    // characters where there are none (CJK).
    std::vector<std::string> lines;
    double limit = t.refWidth > 0 && std::isfinite(t.refWidth) ? t.refWidth / (h * wf) : 0;
    for (const std::string& para : paragraphs) {
        if (limit <= 0 || m_measure.Advance(para, font) <= limit * 1.01) { lines.push_back(para); continue; }
        std::string line;
        size_t lastBlank = std::string::npos;
        for (size_t i = 0; i < para.size();) {
            size_t n = CharLen(para, i);
            std::string next = line + para.substr(i, n);
            if (!line.empty() && m_measure.Advance(next, font) > limit * 1.01) {
                if (para[i] == ' ') { // the line ends right here
                    lines.push_back(line);
                    line.clear();
                    i += n;
                } else if (lastBlank != std::string::npos && lastBlank > 0) {
                    lines.push_back(line.substr(0, lastBlank));
                    line = line.substr(lastBlank + 1);
                } else {
                    lines.push_back(line);
                    line.clear();
                }
                lastBlank = std::string::npos;
                continue;
            }
            if (para[i] == ' ') lastBlank = line.size();
            line = std::move(next);
            i += n;
        }
        lines.push_back(line);
    }

    cad::Vec3 n = Normalized(e.extrusion);
    cad::Vec3 xdir;
    if (t.hasXAxis && (t.xAxis.x != 0 || t.xAxis.y != 0 || t.xAxis.z != 0)) {
        xdir = Normalized(t.xAxis);
    } else {
        double r = Radians(std::isfinite(t.rotation) ? t.rotation : 0);
        xdir = Normalized(Xform::Ocs(n).Apply({std::cos(r), std::sin(r), 0}));
    }
    cad::Vec3 ydir = Normalized(CrossV(n, xdir));
    Affine2 plane = (ctx.xf * Xform::FromAxes(xdir, ydir, n, t.insert)).PlanAffine();

    double spacing = Positive(t.lineSpacingFactor, 1);
    double step = h * 5.0 / 3.0 * spacing;
    double total = h + (lines.size() - 1) * step;
    int att = std::clamp(t.attachment, 1, 9);
    int row = (att - 1) / 3, col = (att - 1) % 3;
    double dy = row == 0 ? 0 : row == 1 ? total / 2 : total;
    Rgb color = ColorOf(p);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Blank(lines[i])) continue;
        double adv = m_measure.Advance(lines[i], font);
        double w = adv * wf * h;
        double x = col == 0 ? 0 : col == 1 ? -w / 2 : -w;
        double y = -h - double(i) * step + dy;
        TextRun run;
        run.utf8 = lines[i];
        run.font = font;
        run.toDrawing = plane * Translate2(x, y) * Scale2(h * wf, h);
        run.advance = adv;
        run.color = color;
        m_out.DrawText(run);
    }
}

} // namespace cadrender
