#include "TextCollector.h"

#include <cad/Utf8.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace pdf2cad {
namespace {

// MuPDF calls that may throw, each behind its own fz_try so that no jump
// crosses the C++ frames of the collector.
float GlyphAdvance(fz_context* ctx, fz_font* font, int gid, int wmode) {
    float advance = 0;
    fz_var(advance);
    fz_try(ctx) advance = fz_advance_glyph(ctx, font, gid, wmode);
    fz_catch(ctx) advance = 0;
    return advance;
}

float GlyphTop(fz_context* ctx, fz_font* font, int gid) {
    float top = 0;
    fz_var(top);
    fz_try(ctx) top = fz_bound_glyph(ctx, font, gid, fz_identity).y1;
    fz_catch(ctx) top = 0;
    return top;
}

int GlyphOf(fz_context* ctx, fz_font* font, int unicode) {
    int gid = 0;
    fz_var(gid);
    fz_try(ctx) gid = fz_encode_character(ctx, font, unicode);
    fz_catch(ctx) gid = 0;
    return gid;
}

// The kind of a font by its name; the flags of embedded subsets are unreliable.
FontKind KindOfFont(fz_context* ctx, fz_font* font) {
    std::string name = fz_font_name(ctx, font);
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (fz_font_is_monospaced(ctx, font) || name.find("mono") != std::string::npos ||
        name.find("courier") != std::string::npos)
        return FontKind::Mono;
    for (const char* serif : {"times", "serif", "roman", "georgia", "garamond", "minion",
                              "palatino", "cmr", "song", "ming", "mincho"})
        if (name.find(serif) != std::string::npos && name.find("sans") == std::string::npos)
            return FontKind::Serif;
    return FontKind::Sans;
}

// Height of the capitals over the em, from a flat-topped capital of the span
// or the font's own H; usual values of the kind when there is neither.
double CapHeight(fz_context* ctx, const fz_text_span* span, FontKind kind) {
    int gid = 0;
    for (int i = 0; i < span->len && gid <= 0; ++i)
        if (span->items[i].ucs > 0 && span->items[i].ucs < 128 &&
            std::strchr("EFHIKLNTZ", span->items[i].ucs))
            gid = span->items[i].gid;
    if (gid <= 0)
        gid = GlyphOf(ctx, span->font, 'H');
    const float height = gid > 0 ? GlyphTop(ctx, span->font, gid) : 0;
    if (height > 0.3f && height < 1.2f)
        return height;
    return kind == FontKind::Mono ? 0.57 : kind == FontKind::Serif ? 0.66 : 0.72;
}

} // namespace

void CollectText(fz_context* ctx, const fz_text* text, fz_matrix ctm, const PageMapping& page,
                 Rgb color, int layer, std::vector<TextRun>& out) {
    for (const fz_text_span* span = text->head; span; span = span->next) {
        // The span's glyph space in page space: u along the baseline, v up one em.
        fz_matrix trm = span->trm;
        trm.e = trm.f = 0;
        const fz_matrix toPage = fz_concat(trm, ctm);
        const fz_point u = fz_transform_vector(fz_make_point(1, 0), toPage);
        const fz_point v = fz_transform_vector(fz_make_point(0, 1), toPage);
        const double em = std::hypot(v.x, v.y);
        const double along = std::hypot(u.x, u.y);
        if (!(em > 1e-6) || !(along > 1e-6) || !std::isfinite(em) || !std::isfinite(along))
            continue;
        const double dirX = u.x / along, dirY = u.y / along;
        // Page space has y down; the drawing's angle is counter-clockwise with y up.
        const double angle = std::atan2(-dirY, dirX) * 180.0 / M_PI;

        TextRun run;
        bool haveRun = false;
        fz_point expected{}; // where the next glyph would start
        fz_point inkEnd{};   // where the last glyph other than a blank ended
        const FontKind font = KindOfFont(ctx, span->font);
        const double cap = CapHeight(ctx, span, font);
        auto flush = [&] {
            run.end = page.ToMm(inkEnd);
            if (haveRun && Finite(run.end) && !run.text.empty() &&
                run.text.find_first_not_of(' ') != std::string::npos) {
                run.text.erase(run.text.find_last_not_of(' ') + 1);
                out.push_back(run);
            }
            haveRun = false;
        };
        for (int i = 0; i < span->len; ++i) {
            const fz_text_item& item = span->items[i];
            if (item.ucs < 0)
                continue; // the later glyphs of a ligature carry no character
            const fz_point origin = fz_transform_point(fz_make_point(item.x, item.y), ctm);
            if (haveRun) {
                // Distance from where the last glyph ended, along and across the baseline.
                const double dx = origin.x - expected.x, dy = origin.y - expected.y;
                const double ahead = (dx * dirX + dy * dirY) / em;
                const double aside = std::fabs(-dx * dirY + dy * dirX) / em;
                if (aside > 0.2 || ahead < -0.3 || ahead > 3.0)
                    flush();
                else if (ahead > 0.15 && run.text.back() != ' ')
                    run.text += ' ';
            }
            if (!haveRun) {
                run = TextRun{};
                run.origin = page.ToMm(origin);
                run.heightMm = em * cap * kMmPerPoint;
                run.angleDeg = angle;
                run.widthFactor = along / em;
                run.font = font;
                run.color = color;
                run.layer = layer;
                haveRun = Finite(run.origin);
                if (!haveRun)
                    continue;
            }
            if (item.ucs < 0x20)
                run.text += ' '; // control characters have no place in a TEXT value
            else
                cad::AppendUtf8(run.text, std::uint32_t(item.ucs));
            const double advance = GlyphAdvance(ctx, span->font, item.gid, span->wmode);
            expected =
                fz_make_point(float(origin.x + u.x * advance), float(origin.y + u.y * advance));
            if (item.ucs != ' ')
                inkEnd = expected;
        }
        flush();
    }
}

} // namespace pdf2cad
