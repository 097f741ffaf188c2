#include "DxfEntityReader.h"
#include "cad/MTextBreaks.h"
#include <algorithm>
#include <cmath>

namespace cad {

namespace {

constexpr double kDegToRad = 0.017453292519943295;

// Sets one coordinate of p when code is base, base+10 or base+20.
bool Coord(Vec3& p, int code, int base, double v) {
    if (code == base)
        p.x = v;
    else if (code == base + 10)
        p.y = v;
    else if (code == base + 20)
        p.z = v;
    else
        return false;
    return true;
}

std::size_t RecordEnd(const Tags& tags, std::size_t pos, std::size_t end) {
    std::size_t i = pos + 1;
    while (i < end && tags[i].code != 0)
        ++i;
    return i;
}

// The common part of an entity record; the kind's own groups land in `own`.
struct Split {
    Tags own;
};

bool IsCommonCode(int c) {
    switch (c) {
    case 5:
    case 8:
    case 6:
    case 62:
    case 420:
    case 430:
    case 370:
    case 48:
    case 60:
    case 39:
    case 210:
    case 220:
    case 230:
    case 67:
    case 440:
    case 390:
    case 347:
        return true;
    default:
        return false;
    }
}

void ReadCommon(const Tags& tags, std::size_t b, std::size_t e, Entity& out, Tags& own,
                bool unknownKind) {
    bool specific = false; // past a subclass marker of the kind itself
    bool haveOwner = false;
    for (std::size_t i = b; i < e; ++i) {
        const Tag& t = tags[i];
        if (t.code >= 1000) {
            out.xdata.assign(tags.begin() + i, tags.begin() + e);
            return;
        }
        if (t.code == 102 && !t.value.empty() && t.value[0] == '{') {
            std::size_t j = i;
            while (j < e && !(tags[j].code == 102 && tags[j].value == "}"))
                ++j;
            std::size_t stop = std::min(j + 1, e);
            out.appData.insert(out.appData.end(), tags.begin() + i, tags.begin() + stop);
            i = stop - 1;
            continue;
        }
        if (t.code == 100) {
            if (t.value != "AcDbEntity")
                specific = true;
            if (unknownKind && specific)
                own.push_back(t);
            continue;
        }
        if (t.code == 330 && !haveOwner && !specific) {
            out.owner = ParseHandle(t.value);
            haveOwner = true;
            continue;
        }
        if (IsCommonCode(t.code) && !(unknownKind && specific)) {
            switch (t.code) {
            case 5:
                out.handle = ParseHandle(t.value);
                break;
            case 8:
                out.layer = t.value;
                break;
            case 6:
                out.linetype = t.value;
                break;
            case 62:
                out.color.index = int(t.AsInt());
                break;
            case 420:
                out.color.rgb = std::int32_t(t.AsInt() & 0xFFFFFF);
                break;
            case 430:
                out.color.bookName = t.value;
                break;
            case 370:
                out.lineweight = int(t.AsInt());
                break;
            case 48:
                out.linetypeScale = t.AsDouble();
                break;
            case 60:
                out.invisible = t.AsInt() != 0;
                break;
            case 39:
                out.thickness = t.AsDouble();
                break;
            case 210:
                out.extrusion.x = t.AsDouble();
                break;
            case 220:
                out.extrusion.y = t.AsDouble();
                break;
            case 230:
                out.extrusion.z = t.AsDouble();
                break;
            case 67:
                out.paperSpace = t.AsInt() != 0;
                break;
            case 440: {
                long long v = t.AsInt();
                // 0x02000000 | alpha: transparency = 1 - alpha/255
                if ((v & 0x02000000) != 0)
                    out.transparency = 1.0 - double(v & 0xFF) / 255.0;
                break;
            }
            case 390:
                out.plotStyle = t.value;
                break;
            case 347:
                out.material = t.value;
                break;
            }
            continue;
        }
        own.push_back(t);
    }
}

// ---- kinds ----

template <class F> void Each(const Tags& own, Tags& extra, F f) {
    for (const Tag& t : own)
        if (!f(t))
            extra.push_back(t);
}

// One ReadOwn per kind turns the kind's own groups into its model type; groups it
// does not model go to `extra`. Exact types only, so a kind without one fails to build.
template <class T> void ReadOwn(const Tags& own, Tags& extra, T& out) = delete;

void ReadText(const Tags& own, Tags& extra, Text& x, bool attribute) {
    Each(own, extra, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 1:
            x.value = t.value;
            return true;
        case 7:
            x.style = t.value;
            return true;
        case 40:
            x.height = v;
            return true;
        case 41:
            x.widthFactor = v;
            return true;
        case 50:
            x.rotation = v;
            return true;
        case 51:
            x.oblique = v;
            return true;
        case 71:
            x.generation = int(t.AsInt());
            return true;
        case 72:
            x.hAlign = int(t.AsInt());
            return true;
        case 73:
            if (attribute)
                return false;
            x.vAlign = int(t.AsInt());
            return true;
        case 74:
            if (!attribute)
                return false;
            x.vAlign = int(t.AsInt());
            return true;
        default:
            return Coord(x.insert, t.code, 10, v) || Coord(x.alignPoint, t.code, 11, v);
        }
    });
}

void ReadAttrib(const Tags& own, Tags& extra, Attrib& a, std::string* prompt) {
    Tags rest, embedded;
    bool inEmbedded = false;
    for (const Tag& t : own) {
        if (t.code == 101)
            inEmbedded = true;
        if (inEmbedded) {
            embedded.push_back(t);
            continue;
        }
        switch (t.code) {
        case 2:
            a.tag = t.value;
            break;
        case 3:
            if (prompt)
                *prompt = t.value;
            else
                rest.push_back(t);
            break;
        case 70:
            a.attFlags = int(t.AsInt());
            break;
        case 73:
            a.fieldLength = int(t.AsInt());
            break;
        case 280:
            break; // record version / lock flag: the writer sets them
        default:
            rest.push_back(t);
        }
    }
    ReadText(rest, extra, a, true);
    a.mtext = std::move(embedded);
}

void ReadOwn(const Tags& own, Tags& extra, MText& m) {
    std::string chunks;
    bool embedded = false;
    Each(own, extra, [&](const Tag& t) {
        if (t.code == 101)
            embedded = true;
        if (embedded)
            return false;
        double v = t.AsDouble();
        switch (t.code) {
        case 3:
            chunks += t.value;
            return true;
        case 1:
            m.value = chunks + t.value;
            chunks.clear();
            return true;
        case 7:
            m.style = t.value;
            return true;
        case 40:
            m.height = v;
            return true;
        case 41:
            m.refWidth = v;
            return true;
        case 44:
            m.lineSpacingFactor = v;
            return true;
        case 50:
            m.rotation = v;
            return true;
        case 71:
            m.attachment = int(t.AsInt());
            return true;
        case 72:
            m.drawingDirection = int(t.AsInt());
            return true;
        case 73:
            m.lineSpacingStyle = int(t.AsInt());
            return true;
        case 11:
        case 21:
        case 31:
            m.hasXAxis = true;
            return Coord(m.xAxis, t.code, 11, v);
        default:
            return Coord(m.insert, t.code, 10, v);
        }
    });
    if (!chunks.empty())
        m.value = chunks + m.value;
    m.value = MTextBreaksAsCodes(std::move(m.value));
}

void ReadOwn(const Tags& own, Tags& extra, LwPolyline& p) {
    Each(own, extra, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 70:
            p.flags = int(t.AsInt());
            return true;
        case 38:
            p.elevation = v;
            return true;
        case 43:
            p.constantWidth = v;
            return true;
        case 90:
        case 91:
            return true; // count / vertex ids: implied
        case 10:
            p.vertices.push_back({});
            p.vertices.back().x = v;
            return true;
        case 20:
            if (p.vertices.empty())
                return false;
            p.vertices.back().y = v;
            return true;
        case 40:
            if (p.vertices.empty())
                return false;
            p.vertices.back().startWidth = v;
            return true;
        case 41:
            if (p.vertices.empty())
                return false;
            p.vertices.back().endWidth = v;
            return true;
        case 42:
            if (p.vertices.empty())
                return false;
            p.vertices.back().bulge = v;
            return true;
        default:
            return false;
        }
    });
}

void ReadOwn(const Tags& own, Tags& extra, Spline& s) {
    Each(own, extra, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 70:
            s.flags = int(t.AsInt());
            return true;
        case 71:
            s.degree = int(t.AsInt());
            return true;
        case 72:
        case 73:
        case 74:
            return true; // counts: implied by the lists
        case 42:
            s.knotTolerance = v;
            return true;
        case 43:
            s.controlTolerance = v;
            return true;
        case 44:
            s.fitTolerance = v;
            return true;
        case 40:
            s.knots.push_back(v);
            return true;
        case 41:
            s.weights.push_back(v);
            return true;
        case 10:
            s.controlPoints.push_back({v, 0, 0});
            return true;
        case 20:
        case 30:
            if (s.controlPoints.empty())
                return false;
            return Coord(s.controlPoints.back(), t.code, 10, v);
        case 11:
            s.fitPoints.push_back({v, 0, 0});
            return true;
        case 21:
        case 31:
            if (s.fitPoints.empty())
                return false;
            return Coord(s.fitPoints.back(), t.code, 11, v);
        default:
            return Coord(s.startTangent, t.code, 12, v) || Coord(s.endTangent, t.code, 13, v);
        }
    });
}

// HATCH groups come in a fixed order with counts; walk them in sequence.
class HatchWalker {
  public:
    HatchWalker(const Tags& own, Tags& extra, Hatch& h) : m_t(own), m_extra(extra), m_h(h) {}

    void Run() {
        while (m_i < m_t.size()) {
            const Tag& t = m_t[m_i];
            double v = t.AsDouble();
            if (t.code >= 450 && t.code <= 470) { // gradient: the rest, raw
                m_h.gradient.assign(m_t.begin() + m_i, m_t.end());
                return;
            }
            ++m_i;
            switch (t.code) {
            case 2:
                m_h.pattern = t.value;
                break;
            case 70:
                m_h.solid = t.AsInt() != 0;
                break;
            case 71:
                m_h.associative = t.AsInt() != 0;
                break;
            case 91:
                Paths(Count(t));
                break;
            case 75:
                m_h.style = int(t.AsInt());
                break;
            case 76:
                m_h.patternType = int(t.AsInt());
                break;
            case 52:
                m_h.patternAngle = v;
                break;
            case 41:
                m_h.patternScale = v;
                break;
            case 77:
                m_h.doubleHatch = t.AsInt() != 0;
                break;
            case 78:
                PatternLines(Count(t));
                break;
            case 98:
                Seeds(Count(t));
                break;
            case 10:
            case 20:
                break; // elevation point: only its z means anything
            case 30:
                m_h.elevation = v;
                break;
            default:
                m_extra.push_back(t);
            }
        }
    }

  private:
    std::size_t Count(const Tag& t) const {
        long long n = t.AsInt();
        if (n < 0)
            return 0;
        return std::min<std::size_t>(std::size_t(n), m_t.size() - m_i);
    }
    bool Peek(int code) const { return m_i < m_t.size() && m_t[m_i].code == code; }
    double Take(int code) {
        if (!Peek(code))
            return 0;
        return m_t[m_i++].AsDouble();
    }
    Vec3 Take2(int code) {
        Vec3 p;
        p.x = Take(code);
        p.y = Take(code + 10);
        return p;
    }

    void Paths(std::size_t n) {
        for (std::size_t k = 0; k < n && Peek(92); ++k) {
            HatchPath p;
            p.flags = int(m_t[m_i++].AsInt());
            if (p.IsPolyline()) {
                bool bulges = Peek(72) && Take(72) != 0;
                if (Peek(73))
                    p.closed = Take(73) != 0;
                std::size_t nv = Peek(93) ? CountAt() : 0;
                for (std::size_t j = 0; j < nv && Peek(10); ++j) {
                    LwVertex vx;
                    Vec3 q = Take2(10);
                    vx.x = q.x;
                    vx.y = q.y;
                    if (bulges && Peek(42))
                        vx.bulge = Take(42);
                    p.polyline.push_back(vx);
                }
            } else {
                std::size_t ne = Peek(93) ? CountAt() : 0;
                for (std::size_t j = 0; j < ne && Peek(72); ++j)
                    p.edges.push_back(Edge());
            }
            if (Peek(97)) {
                std::size_t ns = CountAt();
                for (std::size_t j = 0; j < ns && Peek(330); ++j)
                    p.sources.push_back(ParseHandle(m_t[m_i++].value));
            }
            m_h.paths.push_back(std::move(p));
        }
    }
    std::size_t CountAt() { return Count(m_t[m_i++]); }

    HatchEdge Edge() {
        HatchEdge e;
        int kind = int(m_t[m_i++].AsInt());
        e.kind = (kind >= 1 && kind <= 4) ? HatchEdge::Kind(kind) : HatchEdge::LineEdge;
        switch (e.kind) {
        case HatchEdge::LineEdge:
            e.p1 = Take2(10);
            e.p2 = Take2(11);
            break;
        case HatchEdge::ArcEdge:
            e.p1 = Take2(10);
            e.radius = Take(40);
            e.startAngle = Take(50);
            e.endAngle = Take(51);
            e.ccw = !Peek(73) || Take(73) != 0;
            break;
        case HatchEdge::EllipseEdge:
            e.p1 = Take2(10);
            e.p2 = Take2(11);
            e.radius = Take(40);
            e.startAngle = Take(50);
            e.endAngle = Take(51);
            e.ccw = !Peek(73) || Take(73) != 0;
            break;
        case HatchEdge::SplineEdge: {
            Spline& s = e.spline;
            s.degree = int(Take(94));
            if (Take(73) != 0)
                s.flags |= 4;
            if (Take(74) != 0)
                s.flags |= 2;
            std::size_t nk = Peek(95) ? CountAt() : 0;
            std::size_t nc = Peek(96) ? CountAt() : 0;
            for (std::size_t j = 0; j < nk && Peek(40); ++j)
                s.knots.push_back(Take(40));
            for (std::size_t j = 0; j < nc && Peek(10); ++j) {
                s.controlPoints.push_back(Take2(10));
                if (Peek(42))
                    s.weights.push_back(Take(42));
            }
            if (Peek(97)) {
                std::size_t nf = CountAt();
                for (std::size_t j = 0; j < nf && Peek(11); ++j)
                    s.fitPoints.push_back(Take2(11));
                if (Peek(12))
                    s.startTangent = Take2(12);
                if (Peek(13))
                    s.endTangent = Take2(13);
            }
            break;
        }
        }
        return e;
    }

    void PatternLines(std::size_t n) {
        for (std::size_t k = 0; k < n && Peek(53); ++k) {
            HatchPatternLine l;
            l.angle = Take(53);
            l.base.x = Take(43);
            l.base.y = Take(44);
            l.offset.x = Take(45);
            l.offset.y = Take(46);
            std::size_t nd = Peek(79) ? CountAt() : 0;
            for (std::size_t j = 0; j < nd && Peek(49); ++j)
                l.dashes.push_back(Take(49));
            m_h.patternLines.push_back(std::move(l));
        }
    }

    void Seeds(std::size_t n) {
        for (std::size_t k = 0; k < n && Peek(10); ++k)
            m_h.seeds.push_back(Take2(10));
    }

    const Tags& m_t;
    Tags& m_extra;
    Hatch& m_h;
    std::size_t m_i = 0;
};

void ReadOwn(const Tags& own, Tags& extra, Dimension& d) {
    Each(own, extra, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 1:
            d.text = t.value;
            return true;
        case 2:
            d.blockName = t.value;
            return true;
        case 3:
            d.style = t.value;
            return true;
        case 70:
            d.dimType = int(t.AsInt());
            return true;
        case 71:
            d.attachment = int(t.AsInt());
            return true;
        case 72:
            d.lineSpacingStyle = int(t.AsInt());
            return true;
        case 41:
            d.lineSpacingFactor = v;
            return true;
        case 42:
            d.measurement = v;
            d.hasMeasurement = true;
            return true;
        case 50:
            d.angle = v;
            return true;
        case 51:
            d.horizontalDir = v;
            return true;
        case 52:
            d.oblique = v;
            return true;
        case 53:
            d.textRotation = v;
            return true;
        case 40:
            d.leaderLength = v;
            return true;
        case 280:
            return true; // record version: the writer sets it
        default:
            return Coord(d.defPoint, t.code, 10, v) || Coord(d.textMid, t.code, 11, v) ||
                   Coord(d.insert, t.code, 12, v) || Coord(d.defPoint2, t.code, 13, v) ||
                   Coord(d.defPoint3, t.code, 14, v) || Coord(d.defPoint4, t.code, 15, v) ||
                   Coord(d.defPoint5, t.code, 16, v);
        }
    });
}

void ReadOwn(const Tags& own, Tags& extra, Leader& l) {
    Each(own, extra, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 3:
            l.style = t.value;
            return true;
        case 71:
            l.arrowhead = int(t.AsInt());
            return true;
        case 72:
            l.pathType = int(t.AsInt());
            return true;
        case 73:
            l.creation = int(t.AsInt());
            return true;
        case 74:
            l.hooklineDirection = int(t.AsInt());
            return true;
        case 75:
            l.hookline = int(t.AsInt());
            return true;
        case 40:
            l.textHeight = v;
            return true;
        case 41:
            l.textWidth = v;
            return true;
        case 76:
            return true;
        case 340:
            l.annotation = ParseHandle(t.value);
            return true;
        case 10:
            l.vertices.push_back({v, 0, 0});
            return true;
        case 20:
        case 30:
            if (l.vertices.empty())
                return false;
            return Coord(l.vertices.back(), t.code, 10, v);
        default:
            return Coord(l.horizontalDirection, t.code, 211, v) ||
                   Coord(l.blockOffset, t.code, 212, v) ||
                   Coord(l.annotationOffset, t.code, 213, v);
        }
    });
}

void ReadOwn(const Tags& own, Tags& extra, MLine& m) {
    Each(own, extra, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 2:
            m.styleName = t.value;
            return true;
        case 340:
            m.styleHandle = ParseHandle(t.value);
            return true;
        case 40:
            m.scale = v;
            return true;
        case 70:
            m.justification = int(t.AsInt());
            return true;
        case 71:
            m.flags = int(t.AsInt());
            return true;
        case 72:
            return true;
        case 73:
            m.elementCount = int(t.AsInt());
            return true;
        case 11:
            m.vertices.push_back({});
            m.vertices.back().position.x = v;
            return true;
        case 74:
            if (m.vertices.empty())
                return false;
            m.vertices.back().elementParams.emplace_back();
            return true;
        case 41:
            if (m.vertices.empty() || m.vertices.back().elementParams.empty())
                return false;
            m.vertices.back().elementParams.back().push_back(v);
            return true;
        case 75:
            if (m.vertices.empty())
                return false;
            m.vertices.back().areaFillParams.emplace_back();
            return true;
        case 42:
            if (m.vertices.empty() || m.vertices.back().areaFillParams.empty())
                return false;
            m.vertices.back().areaFillParams.back().push_back(v);
            return true;
        default:
            if (Coord(m.start, t.code, 10, v))
                return true;
            if (m.vertices.empty())
                return false;
            return Coord(m.vertices.back().position, t.code, 11, v) ||
                   Coord(m.vertices.back().direction, t.code, 12, v) ||
                   Coord(m.vertices.back().miter, t.code, 13, v);
        }
    });
}

void ReadRaster(const Tags& own, Tags& extra, RasterImage& r) {
    Each(own, extra, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 13:
            r.sizeU = v;
            return true;
        case 23:
            r.sizeV = v;
            return true;
        case 340:
            r.imageDef = ParseHandle(t.value);
            return true;
        case 360:
            r.imageDefReactor = ParseHandle(t.value);
            return true;
        case 70:
            r.displayFlags = int(t.AsInt());
            return true;
        case 280:
            r.clipping = int(t.AsInt());
            return true;
        case 281:
            r.brightness = int(t.AsInt());
            return true;
        case 282:
            r.contrast = int(t.AsInt());
            return true;
        case 283:
            r.fade = int(t.AsInt());
            return true;
        case 71:
            r.clipType = int(t.AsInt());
            return true;
        case 90:
        case 91:
            return true; // class version, clip count: implied
        case 14:
            r.clip.push_back({v, 0, 0});
            return true;
        case 24:
            if (r.clip.empty())
                return false;
            r.clip.back().y = v;
            return true;
        default:
            return Coord(r.insert, t.code, 10, v) || Coord(r.uVector, t.code, 11, v) ||
                   Coord(r.vVector, t.code, 12, v);
        }
    });
}

void ReadOwn(const Tags& own, Tags& extra, Viewport& vp) {
    for (const Tag& t : own) {
        double v = t.AsDouble();
        switch (t.code) {
        case 40:
            vp.width = v;
            break;
        case 41:
            vp.height = v;
            break;
        case 68:
            vp.status = int(t.AsInt());
            break;
        case 69:
            vp.id = int(t.AsInt());
            break;
        default:
            if (!Coord(vp.center, t.code, 10, v))
                vp.view.push_back(t);
        }
    }
    (void)extra;
}

template <class Q> void ReadCorners(const Tags& own, Tags& extra, Q& q, int* flags) {
    Each(own, extra, [&](const Tag& t) {
        double v = t.AsDouble();
        if (t.code == 70 && flags) {
            *flags = int(t.AsInt());
            return true;
        }
        for (int k = 0; k < 4; ++k)
            if (Coord(q.corners[k], t.code, 10 + k, v))
                return true;
        return false;
    });
}

void ReadVertex(const Tags& tags, std::size_t b, std::size_t e, Vertex& vx) {
    Entity tmp;
    Tags own;
    ReadCommon(tags, b, e, tmp, own, false);
    vx.handle = tmp.handle;
    for (const Tag& t : own) {
        double v = t.AsDouble();
        switch (t.code) {
        case 40:
            vx.startWidth = v;
            break;
        case 41:
            vx.endWidth = v;
            break;
        case 42:
            vx.bulge = v;
            break;
        case 50:
            vx.tangent = v;
            break;
        case 70:
            vx.flags = int(t.AsInt());
            break;
        case 71:
        case 72:
        case 73:
        case 74:
            vx.faceIndices[t.code - 71] = int(t.AsInt());
            break;
        default:
            Coord(vx.position, t.code, 10, v);
        }
    }
}

void ReadOwn(const Tags& own, Tags& x, Line& l) {
    Each(own, x, [&](const Tag& t) {
        double v = t.AsDouble();
        return Coord(l.start, t.code, 10, v) || Coord(l.end, t.code, 11, v);
    });
}
void ReadOwn(const Tags& own, Tags& x, Point& p) {
    Each(own, x, [&](const Tag& t) {
        if (t.code == 50) {
            p.xAxisAngle = t.AsDouble();
            return true;
        }
        return Coord(p.position, t.code, 10, t.AsDouble());
    });
}
void ReadOwn(const Tags& own, Tags& x, Arc& a) {
    Each(own, x, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 40:
            a.radius = v;
            return true;
        case 50:
            a.startAngle = v;
            return true;
        case 51:
            a.endAngle = v;
            return true;
        default:
            return Coord(a.center, t.code, 10, v);
        }
    });
}
void ReadOwn(const Tags& own, Tags& x, Circle& c) {
    Each(own, x, [&](const Tag& t) {
        double v = t.AsDouble();
        if (t.code == 40) {
            c.radius = v;
            return true;
        }
        return Coord(c.center, t.code, 10, v);
    });
}
void ReadOwn(const Tags& own, Tags& x, Ellipse& el) {
    Each(own, x, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 40:
            el.ratio = v;
            return true;
        case 41:
            el.startParam = v;
            return true;
        case 42:
            el.endParam = v;
            return true;
        default:
            return Coord(el.center, t.code, 10, v) || Coord(el.majorAxis, t.code, 11, v);
        }
    });
}
void ReadOwn(const Tags& own, Tags& x, Text& t) {
    ReadText(own, x, t, false);
}
void ReadOwn(const Tags& own, Tags& x, Attrib& a) {
    ReadAttrib(own, x, a, nullptr);
}
void ReadOwn(const Tags& own, Tags& x, AttDef& a) {
    ReadAttrib(own, x, a, &a.prompt);
}
void ReadOwn(const Tags& own, Tags& x, Hatch& h) {
    HatchWalker(own, x, h).Run();
}
void ReadOwn(const Tags& own, Tags& x, Solid& q) {
    ReadCorners(own, x, q, nullptr);
}
void ReadOwn(const Tags& own, Tags& x, Trace& q) {
    ReadCorners(own, x, q, nullptr);
}
void ReadOwn(const Tags& own, Tags& x, Face3D& q) {
    ReadCorners(own, x, q, &q.invisibleEdges);
}
template <class R> void ReadDirected(const Tags& own, Tags& x, R& r) {
    Each(own, x, [&](const Tag& t) {
        double v = t.AsDouble();
        return Coord(r.start, t.code, 10, v) || Coord(r.direction, t.code, 11, v);
    });
}
void ReadOwn(const Tags& own, Tags& x, Ray& r) {
    ReadDirected(own, x, r);
}
void ReadOwn(const Tags& own, Tags& x, XLine& r) {
    ReadDirected(own, x, r);
}
void ReadOwn(const Tags& own, Tags& x, Image& r) {
    ReadRaster(own, x, r);
}
void ReadOwn(const Tags& own, Tags& x, Wipeout& r) {
    ReadRaster(own, x, r);
}
void ReadOwn(const Tags& own, Tags& x, Polyline& p) {
    Each(own, x, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 66:
            return true;
        case 70:
            p.flags = int(t.AsInt());
            return true;
        case 40:
            p.startWidth = v;
            return true;
        case 41:
            p.endWidth = v;
            return true;
        case 71:
            p.meshM = int(t.AsInt());
            return true;
        case 72:
            p.meshN = int(t.AsInt());
            return true;
        case 73:
            p.smoothM = int(t.AsInt());
            return true;
        case 74:
            p.smoothN = int(t.AsInt());
            return true;
        case 75:
            p.curveType = int(t.AsInt());
            return true;
        case 10:
        case 20:
            return true; // always 0 in a POLYLINE
        case 30:
            p.elevation = v;
            return true;
        default:
            return false;
        }
    });
}
void ReadOwn(const Tags& own, Tags& x, Insert& ins) {
    Each(own, x, [&](const Tag& t) {
        double v = t.AsDouble();
        switch (t.code) {
        case 2:
            ins.blockName = t.value;
            return true;
        case 66:
            return true;
        case 41:
            ins.scale.x = v;
            return true;
        case 42:
            ins.scale.y = v;
            return true;
        case 43:
            ins.scale.z = v;
            return true;
        case 50:
            ins.rotation = v;
            return true;
        case 70:
            ins.columns = int(t.AsInt());
            return true;
        case 71:
            ins.rows = int(t.AsInt());
            return true;
        case 44:
            ins.columnSpacing = v;
            return true;
        case 45:
            ins.rowSpacing = v;
            return true;
        default:
            return Coord(ins.insert, t.code, 10, v);
        }
    });
}

// The records that follow a kind's own (VERTEX and ATTRIB lists, SEQEND);
// returns the position after them.
template <class T> std::size_t ReadFollowers(const Tags&, std::size_t i, std::size_t, T&) {
    return i;
}
std::size_t ReadFollowers(const Tags& tags, std::size_t i, std::size_t end, Polyline& p) {
    while (i < end && tags[i].value == "VERTEX") {
        std::size_t ve = RecordEnd(tags, i, end);
        Vertex vx;
        ReadVertex(tags, i + 1, ve, vx);
        p.vertices.push_back(vx);
        i = ve;
    }
    if (i < end && tags[i].value == "SEQEND") {
        std::size_t se = RecordEnd(tags, i, end);
        p.seqendHandle = SplitRecord(tags, i + 1, se).handle;
        i = se;
    }
    return i;
}
std::size_t ReadFollowers(const Tags& tags, std::size_t i, std::size_t end, Insert& ins) {
    bool any = false;
    while (i < end && tags[i].value == "ATTRIB") {
        Entity a;
        i = ReadEntity(tags, i, end, a);
        ins.attribs.push_back(std::move(a));
        any = true;
    }
    if (any && i < end && tags[i].value == "SEQEND") {
        std::size_t se = RecordEnd(tags, i, end);
        ins.seqendHandle = SplitRecord(tags, i + 1, se).handle;
        i = se;
    }
    return i;
}

} // namespace

RecordParts SplitRecord(const Tags& tags, std::size_t b, std::size_t e) {
    RecordParts r;
    bool haveOwner = false;
    for (std::size_t i = b; i < e; ++i) {
        const Tag& t = tags[i];
        if (t.code >= 1000) {
            r.xdata.assign(tags.begin() + i, tags.begin() + e);
            break;
        }
        if (t.code == 102 && !t.value.empty() && t.value[0] == '{') {
            std::size_t j = i;
            while (j < e && !(tags[j].code == 102 && tags[j].value == "}"))
                ++j;
            std::size_t stop = std::min(j + 1, e);
            r.appData.insert(r.appData.end(), tags.begin() + i, tags.begin() + stop);
            i = stop - 1;
            continue;
        }
        if ((t.code == 5 || t.code == 105) && r.handle == 0) {
            r.handle = ParseHandle(t.value);
            continue;
        }
        if (t.code == 330 && !haveOwner) {
            r.owner = ParseHandle(t.value);
            haveOwner = true;
            continue;
        }
        r.rest.push_back(t);
    }
    return r;
}

std::size_t ReadEntity(const Tags& tags, std::size_t pos, std::size_t end, Entity& out) {
    out = Entity{};
    // Drawings of R10 and before store a line with z as 3DLINE: it is a LINE.
    static const std::string kLine = "LINE";
    const std::string& name = tags[pos].value == "3DLINE" ? kLine : tags[pos].value;
    std::size_t recEnd = RecordEnd(tags, pos, end);
    const bool known = FindEntityKind(name) != nullptr;
    Tags own;
    ReadCommon(tags, pos + 1, recEnd, out, own, !known);
    if (!known) {
        // A binary file holds a tolerance's row breaks as they are, an ASCII one (and the
        // DWG reader) in caret form: the model keeps the one form every writer takes.
        if (name == "TOLERANCE")
            for (Tag& t : own)
                if (t.code == 1 && t.value.find_first_of("\r\n") != std::string::npos) {
                    std::string caret;
                    for (char c : t.value)
                        if (c == '\r' || c == '\n')
                            caret += {'^', char(c + 0x40)};
                        else
                            caret += c;
                    t.value = std::move(caret);
                }
        out.data = UnknownEntity{name, std::move(own)};
        return recEnd;
    }
    std::size_t next = recEnd;
    AnyKind(kEntityKinds, [&](const auto& row) {
        using T = typename std::decay_t<decltype(row)>::Type;
        if (row.dxfName != name)
            return false;
        T data;
        Tags extra;
        ReadOwn(own, extra, data);
        out.extra = std::move(extra);
        next = ReadFollowers(tags, recEnd, end, data);
        out.data = std::move(data);
        return true;
    });
    return next;
}

} // namespace cad
