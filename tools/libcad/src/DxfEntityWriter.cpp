#include "DxfEntityWriter.h"
#include "TextCodec.h"
#include <cmath>

namespace cad {

namespace {

bool IsZ(const Vec3& n) {
    return n.x == 0 && n.y == 0 && n.z == 1;
}
bool IsZero(const Vec3& v) {
    return v.x == 0 && v.y == 0 && v.z == 0;
}

class EntityOut {
  public:
    EntityOut(DxfTagWriter& w, const Entity& e, Handle owner, bool ps)
        : w(w), e(e), m_owner(owner), m_ps(ps), m_r12(w.version() == Version::AC1009) {}

    void Run() {
        std::visit([&](const auto& d) { Kind(d); }, e.data);
    }

  private:
    // 0 NAME, handle, owner, AcDbEntity and the shared properties.
    void Head(std::string_view name, const Entity& src, Handle owner, bool withAppData = true) {
        w.Str(0, name);
        if (!m_r12) {
            w.Hex(5, src.handle);
            if (withAppData && w.AtLeast(Version::AC1014))
                w.Raw(src.appData);
            w.Hex(330, owner);
            w.Str(100, "AcDbEntity");
        }
        if (m_ps)
            w.Int(67, 1);
        w.Str(8, src.layer.empty() ? "0" : src.layer);
        if (!src.linetype.empty() && !(m_r12 && src.linetype == "BYLAYER"))
            w.Str(6, src.linetype);
        if (!m_r12 && w.AtLeast(Version::AC1021) && !src.material.empty())
            w.Raw(Tag(347, src.material));
        WriteColor(w, src.color, false);
        if (w.AtLeast(Version::AC1015) && src.lineweight != lineweight::ByLayer)
            w.Int(370, src.lineweight);
        if (src.linetypeScale != 1 && !m_r12)
            w.Real(48, src.linetypeScale);
        if (src.invisible && !m_r12)
            w.Int(60, 1);
        if (w.AtLeast(Version::AC1015) && !src.plotStyle.empty())
            w.Raw(Tag(390, src.plotStyle));
        if (w.AtLeast(Version::AC1018) && src.transparency >= 0) {
            long alpha = std::lround((1.0 - std::min(1.0, src.transparency)) * 255);
            w.Int(440, 0x02000000L | alpha);
        }
    }
    void Sub(std::string_view marker) {
        if (!m_r12 && !marker.empty())
            w.Str(100, marker);
    }
    // The kind's name, the shared properties and its first subclass marker.
    template <class T> void Begin() {
        Head(KindOf<T>().dxfName, e, m_owner);
        Sub(KindOf<T>().subclasses[0]);
    }
    // The kind's second subclass marker, where its groups place it.
    template <class T> void Marker() { Sub(KindOf<T>().subclasses[1]); }

    // One Kind per model type; exact types only, so a kind without one fails to build.
    template <class T> void Kind(const T&) = delete;
    void Thickness() {
        if (e.thickness != 0)
            w.Real(39, e.thickness);
    }
    void Extrusion() {
        if (!IsZ(e.extrusion))
            w.Point(210, e.extrusion);
    }
    void Tail() {
        if (!m_r12)
            w.Raw(e.extra);
        w.Raw(e.xdata);
    }

    void Kind(const Line& l) {
        Begin<Line>();
        Thickness();
        w.Point(10, l.start);
        w.Point(11, l.end);
        Extrusion();
        Tail();
    }
    void Kind(const Point& p) {
        Begin<Point>();
        w.Point(10, p.position);
        Thickness();
        Extrusion();
        if (p.xAxisAngle != 0)
            w.Real(50, p.xAxisAngle);
        Tail();
    }
    void Kind(const Circle& c) {
        Begin<Circle>();
        Thickness();
        w.Point(10, c.center);
        w.Real(40, c.radius);
        Extrusion();
        Tail();
    }
    void Kind(const Arc& a) {
        Begin<Arc>();
        Thickness();
        w.Point(10, a.center);
        w.Real(40, a.radius);
        Extrusion();
        Marker<Arc>();
        w.Real(50, a.startAngle);
        w.Real(51, a.endAngle);
        Tail();
    }
    void Kind(const Ellipse& el) {
        Begin<Ellipse>();
        w.Point(10, el.center);
        w.Point(11, el.majorAxis);
        Extrusion();
        w.Real(40, el.ratio);
        w.Real(41, el.startParam);
        w.Real(42, el.endParam);
        Tail();
    }
    void Kind(const LwPolyline& p) {
        Begin<LwPolyline>();
        w.Int(90, (long long)(p.vertices.size()));
        w.Int(70, p.flags);
        if (p.constantWidth != 0)
            w.Real(43, p.constantWidth);
        if (p.elevation != 0)
            w.Real(38, p.elevation);
        Thickness();
        for (const auto& v : p.vertices) {
            w.Real(10, v.x);
            w.Real(20, v.y);
            if (v.startWidth != 0 || v.endWidth != 0) {
                w.Real(40, v.startWidth);
                w.Real(41, v.endWidth);
            }
            if (v.bulge != 0)
                w.Real(42, v.bulge);
        }
        Extrusion();
        Tail();
    }
    void Kind(const Polyline& p) {
        const bool face = p.flags & 64, mesh = p.flags & 16, threeD = p.flags & 8;
        Begin<Polyline>();
        Sub(face     ? "AcDbPolyFaceMesh"
            : mesh   ? "AcDbPolygonMesh"
            : threeD ? "AcDb3dPolyline"
                     : "AcDb2dPolyline");
        w.Int(66, 1);
        w.Point(10, {0, 0, (face || mesh || threeD) ? 0 : p.elevation});
        Thickness();
        w.Int(70, p.flags);
        if (p.startWidth != 0)
            w.Real(40, p.startWidth);
        if (p.endWidth != 0)
            w.Real(41, p.endWidth);
        if (p.meshM)
            w.Int(71, p.meshM);
        if (p.meshN)
            w.Int(72, p.meshN);
        if (p.smoothM)
            w.Int(73, p.smoothM);
        if (p.smoothN)
            w.Int(74, p.smoothN);
        if (p.curveType)
            w.Int(75, p.curveType);
        Extrusion();
        Tail();
        for (const Vertex& v : p.vertices) {
            Entity ve;
            ve.handle = v.handle;
            ve.layer = e.layer;
            Head("VERTEX", ve, e.handle, false);
            Sub("AcDbVertex");
            bool faceRecord = face && (v.flags & 128) && !(v.flags & 64);
            if (faceRecord)
                Sub("AcDbFaceRecord");
            else if (face)
                Sub("AcDbPolyFaceMeshVertex");
            else if (mesh)
                Sub("AcDbPolygonMeshVertex");
            else if (threeD)
                Sub("AcDb3dPolylineVertex");
            else
                Sub("AcDb2dVertex");
            w.Point(10, v.position);
            if (v.startWidth != 0)
                w.Real(40, v.startWidth);
            if (v.endWidth != 0)
                w.Real(41, v.endWidth);
            if (v.bulge != 0)
                w.Real(42, v.bulge);
            int flags = v.flags;
            if (face && !faceRecord)
                flags |= 64 | 128;
            if (threeD && !face && !mesh)
                flags |= 32;
            if (mesh)
                flags |= 64;
            w.Int(70, flags);
            if (v.tangent != 0)
                w.Real(50, v.tangent);
            if (faceRecord)
                for (int k = 0; k < 4; ++k)
                    if (v.faceIndices[k] != 0 || k < 3)
                        w.Int(71 + k, v.faceIndices[k]);
        }
        Seqend(p.seqendHandle);
    }
    void Seqend(Handle h) {
        Entity se;
        se.handle = h;
        se.layer = e.layer;
        Head("SEQEND", se, e.handle, false);
    }
    void Kind(const Spline& s) {
        Begin<Spline>();
        if (!IsZ(e.extrusion) || (s.flags & 8))
            w.Point(210, e.extrusion);
        w.Int(70, s.flags);
        w.Int(71, s.degree);
        w.Int(72, (long long)(s.knots.size()));
        w.Int(73, (long long)(s.controlPoints.size()));
        w.Int(74, (long long)(s.fitPoints.size()));
        w.Real(42, s.knotTolerance);
        w.Real(43, s.controlTolerance);
        if (!s.fitPoints.empty())
            w.Real(44, s.fitTolerance);
        if (!IsZero(s.startTangent))
            w.Point(12, s.startTangent);
        if (!IsZero(s.endTangent))
            w.Point(13, s.endTangent);
        for (double k : s.knots)
            w.Real(40, k);
        if (s.weights.size() == s.controlPoints.size())
            for (double wt : s.weights)
                w.Real(41, wt);
        for (const auto& p : s.controlPoints)
            w.Point(10, p);
        for (const auto& p : s.fitPoints)
            w.Point(11, p);
        Tail();
    }
    void TextBody(const Text& t) {
        Thickness();
        w.Point(10, t.insert);
        w.Real(40, t.height);
        w.Str(1, t.value);
        if (t.rotation != 0)
            w.Real(50, t.rotation);
        if (t.widthFactor != 1)
            w.Real(41, t.widthFactor);
        if (t.oblique != 0)
            w.Real(51, t.oblique);
        w.Str(7, t.style.empty() ? "Standard" : t.style);
        if (t.generation)
            w.Int(71, t.generation);
        if (t.hAlign)
            w.Int(72, t.hAlign);
        if (t.hAlign || t.vAlign)
            w.Point(11, t.alignPoint);
        Extrusion();
    }
    void Kind(const Text& t) {
        Begin<Text>();
        TextBody(t);
        Marker<Text>();
        if (t.vAlign)
            w.Int(73, t.vAlign);
        Tail();
    }
    template <class A> void AttribBody(const A& a, const std::string* prompt) {
        TextBody(a);
        Marker<A>();
        if (w.AtLeast(Version::AC1024))
            w.Int(280, 0);
        if (prompt)
            w.Str(3, *prompt);
        w.Str(2, a.tag);
        w.Int(70, a.attFlags);
        if (a.fieldLength)
            w.Int(73, a.fieldLength);
        if (a.vAlign)
            w.Int(74, a.vAlign);
        if (!m_r12)
            w.Raw(e.extra);
        if (w.AtLeast(Version::AC1032))
            w.Raw(a.mtext);
        w.Raw(e.xdata);
    }
    void Kind(const Attrib& a) {
        Begin<Attrib>();
        AttribBody(a, nullptr);
    }
    void Kind(const AttDef& a) {
        Begin<AttDef>();
        AttribBody(a, &a.prompt);
    }
    void Kind(const MText& m) {
        Begin<MText>();
        w.Point(10, m.insert);
        w.Real(40, m.height);
        w.Real(41, m.refWidth);
        w.Int(71, m.attachment);
        w.Int(72, m.drawingDirection);
        // Long contents go in chunks of at most 250 bytes, cut between characters.
        const std::string& v = m.value;
        std::size_t pos = 0;
        while (v.size() - pos > 250) {
            std::size_t cut = pos + 250;
            while (cut > pos && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80)
                --cut;
            w.Str(3, std::string_view(v).substr(pos, cut - pos));
            pos = cut;
        }
        w.Str(1, std::string_view(v).substr(pos));
        w.Str(7, m.style.empty() ? "Standard" : m.style);
        Extrusion();
        if (m.hasXAxis)
            w.Point(11, m.xAxis);
        else if (m.rotation != 0)
            w.Real(50, m.rotation);
        w.Int(73, m.lineSpacingStyle);
        w.Real(44, m.lineSpacingFactor);
        Tail();
    }
    void Kind(const Insert& ins) {
        Begin<Insert>();
        bool minsert = ins.columns > 1 || ins.rows > 1;
        Sub(minsert ? "AcDbMInsertBlock" : "AcDbBlockReference");
        if (!ins.attribs.empty())
            w.Int(66, 1);
        w.Str(2, ins.blockName);
        w.Point(10, ins.insert);
        if (ins.scale.x != 1)
            w.Real(41, ins.scale.x);
        if (ins.scale.y != 1)
            w.Real(42, ins.scale.y);
        if (ins.scale.z != 1)
            w.Real(43, ins.scale.z);
        if (ins.rotation != 0)
            w.Real(50, ins.rotation);
        if (minsert) {
            w.Int(70, ins.columns);
            w.Int(71, ins.rows);
            w.Real(44, ins.columnSpacing);
            w.Real(45, ins.rowSpacing);
        }
        Extrusion();
        Tail();
        if (ins.attribs.empty())
            return;
        for (const Entity& a : ins.attribs)
            WriteEntity(w, a, e.handle, m_ps);
        Seqend(ins.seqendHandle);
    }
    void Kind(const Dimension& d) {
        Begin<Dimension>();
        if (w.AtLeast(Version::AC1015))
            w.Int(280, 0);
        w.Str(2, d.blockName);
        w.Point(10, d.defPoint);
        w.Point(11, d.textMid);
        if (!IsZero(d.insert))
            w.Point(12, d.insert);
        w.Int(70, d.dimType);
        if (!m_r12) {
            w.Int(71, d.attachment);
            w.Int(72, d.lineSpacingStyle);
            w.Real(41, d.lineSpacingFactor);
            if (d.hasMeasurement)
                w.Real(42, d.measurement);
        }
        if (!d.text.empty())
            w.Str(1, d.text);
        if (d.textRotation != 0)
            w.Real(53, d.textRotation);
        if (d.horizontalDir != 0)
            w.Real(51, d.horizontalDir);
        Extrusion();
        w.Str(3, d.style.empty() ? "Standard" : d.style);
        switch (d.dimType & 7) {
        case 0:
        case 1:
            Sub("AcDbAlignedDimension");
            w.Point(13, d.defPoint2);
            w.Point(14, d.defPoint3);
            if ((d.dimType & 7) == 0) {
                if (d.angle != 0 || m_r12)
                    w.Real(50, d.angle);
                if (d.oblique != 0)
                    w.Real(52, d.oblique);
                Sub("AcDbRotatedDimension");
            } else if (d.oblique != 0) {
                w.Real(52, d.oblique);
            }
            break;
        case 2:
            Sub("AcDb2LineAngularDimension");
            w.Point(13, d.defPoint2);
            w.Point(14, d.defPoint3);
            w.Point(15, d.defPoint4);
            w.Point(16, d.defPoint5);
            break;
        case 3:
        case 4:
            Sub((d.dimType & 7) == 3 ? "AcDbDiametricDimension" : "AcDbRadialDimension");
            w.Point(15, d.defPoint4);
            w.Real(40, d.leaderLength);
            break;
        case 5:
            Sub("AcDb3PointAngularDimension");
            w.Point(13, d.defPoint2);
            w.Point(14, d.defPoint3);
            w.Point(15, d.defPoint4);
            break;
        case 6:
            Sub("AcDbOrdinateDimension");
            w.Point(13, d.defPoint2);
            w.Point(14, d.defPoint3);
            break;
        default:
            break;
        }
        Tail();
    }
    void Kind(const Hatch& h) {
        Begin<Hatch>();
        w.Point(10, {0, 0, h.elevation});
        w.Point(210, e.extrusion);
        w.Str(2, h.pattern);
        w.Int(70, h.solid ? 1 : 0);
        w.Int(71, h.associative ? 1 : 0);
        w.Int(91, (long long)(h.paths.size()));
        for (const HatchPath& p : h.paths)
            Path(p);
        w.Int(75, h.style);
        w.Int(76, h.patternType);
        if (!h.solid) {
            w.Real(52, h.patternAngle);
            w.Real(41, h.patternScale);
            w.Int(77, h.doubleHatch ? 1 : 0);
            w.Int(78, (long long)(h.patternLines.size()));
            for (const auto& l : h.patternLines) {
                w.Real(53, l.angle);
                w.Real(43, l.base.x);
                w.Real(44, l.base.y);
                w.Real(45, l.offset.x);
                w.Real(46, l.offset.y);
                w.Int(79, (long long)(l.dashes.size()));
                for (double d : l.dashes)
                    w.Real(49, d);
            }
        }
        w.Int(98, (long long)(h.seeds.size()));
        for (const auto& s : h.seeds)
            w.Point(10, s, false);
        if (w.AtLeast(Version::AC1018))
            w.Raw(h.gradient);
        Tail();
    }
    void Path(const HatchPath& p) {
        w.Int(92, p.flags);
        if (p.IsPolyline()) {
            bool bulges = false;
            for (const auto& v : p.polyline)
                bulges |= v.bulge != 0;
            w.Int(72, bulges ? 1 : 0);
            w.Int(73, p.closed ? 1 : 0);
            w.Int(93, (long long)(p.polyline.size()));
            for (const auto& v : p.polyline) {
                w.Real(10, v.x);
                w.Real(20, v.y);
                if (bulges)
                    w.Real(42, v.bulge);
            }
        } else {
            w.Int(93, (long long)(p.edges.size()));
            for (const HatchEdge& ed : p.edges)
                Edge(ed);
        }
        w.Int(97, (long long)(p.sources.size()));
        for (Handle h : p.sources)
            w.Hex(330, h);
    }
    void Edge(const HatchEdge& ed) {
        w.Int(72, int(ed.kind));
        switch (ed.kind) {
        case HatchEdge::LineEdge:
            w.Point(10, ed.p1, false);
            w.Point(11, ed.p2, false);
            break;
        case HatchEdge::ArcEdge:
        case HatchEdge::EllipseEdge:
            w.Point(10, ed.p1, false);
            if (ed.kind == HatchEdge::EllipseEdge)
                w.Point(11, ed.p2, false);
            w.Real(40, ed.radius);
            w.Real(50, ed.startAngle);
            w.Real(51, ed.endAngle);
            w.Int(73, ed.ccw ? 1 : 0);
            break;
        case HatchEdge::SplineEdge: {
            const Spline& s = ed.spline;
            bool rational = (s.flags & 4) && s.weights.size() == s.controlPoints.size();
            w.Int(94, s.degree);
            w.Int(73, rational ? 1 : 0);
            w.Int(74, (s.flags & 2) ? 1 : 0);
            w.Int(95, (long long)(s.knots.size()));
            w.Int(96, (long long)(s.controlPoints.size()));
            for (double k : s.knots)
                w.Real(40, k);
            for (std::size_t i = 0; i < s.controlPoints.size(); ++i) {
                w.Point(10, s.controlPoints[i], false);
                if (rational)
                    w.Real(42, s.weights[i]);
            }
            if (w.AtLeast(Version::AC1024)) {
                w.Int(97, (long long)(s.fitPoints.size()));
                for (const auto& f : s.fitPoints)
                    w.Point(11, f, false);
                if (!s.fitPoints.empty()) {
                    w.Point(12, s.startTangent, false);
                    w.Point(13, s.endTangent, false);
                }
            }
            break;
        }
        }
    }
    template <class Q> void Corners(const Q& q) {
        for (int k = 0; k < 4; ++k)
            w.Point(10 + k, q.corners[k]);
    }
    void Kind(const Solid& s) {
        Begin<Solid>();
        Corners(s);
        Thickness();
        Extrusion();
        Tail();
    }
    void Kind(const Trace& s) {
        Begin<Trace>();
        Corners(s);
        Thickness();
        Extrusion();
        Tail();
    }
    void Kind(const Face3D& f) {
        Begin<Face3D>();
        Corners(f);
        if (f.invisibleEdges)
            w.Int(70, f.invisibleEdges);
        Tail();
    }
    void Kind(const Leader& l) {
        Begin<Leader>();
        w.Str(3, l.style.empty() ? "Standard" : l.style);
        w.Int(71, l.arrowhead);
        w.Int(72, l.pathType);
        w.Int(73, l.creation);
        w.Int(74, l.hooklineDirection);
        w.Int(75, l.hookline);
        w.Real(40, l.textHeight);
        w.Real(41, l.textWidth);
        w.Int(76, (long long)(l.vertices.size()));
        for (const auto& v : l.vertices)
            w.Point(10, v);
        if (l.annotation)
            w.Hex(340, l.annotation);
        Extrusion();
        w.Point(211, l.horizontalDirection);
        w.Point(212, l.blockOffset);
        w.Point(213, l.annotationOffset);
        Tail();
    }
    void Kind(const MLine& m) {
        Begin<MLine>();
        w.Str(2, m.styleName);
        if (m.styleHandle)
            w.Hex(340, m.styleHandle);
        w.Real(40, m.scale);
        w.Int(70, m.justification);
        w.Int(71, m.flags);
        w.Int(72, (long long)(m.vertices.size()));
        w.Int(73, m.elementCount);
        w.Point(10, m.start);
        w.Point(210, e.extrusion);
        for (const auto& v : m.vertices) {
            w.Point(11, v.position);
            w.Point(12, v.direction);
            w.Point(13, v.miter);
            for (int k = 0; k < m.elementCount; ++k) {
                const std::vector<double> none;
                const auto& ep =
                    std::size_t(k) < v.elementParams.size() ? v.elementParams[k] : none;
                const auto& af =
                    std::size_t(k) < v.areaFillParams.size() ? v.areaFillParams[k] : none;
                w.Int(74, (long long)(ep.size()));
                for (double d : ep)
                    w.Real(41, d);
                w.Int(75, (long long)(af.size()));
                for (double d : af)
                    w.Real(42, d);
            }
        }
        Tail();
    }
    void Kind(const Ray& r) {
        Begin<Ray>();
        w.Point(10, r.start);
        w.Point(11, r.direction);
        Tail();
    }
    void Kind(const XLine& r) {
        Begin<XLine>();
        w.Point(10, r.start);
        w.Point(11, r.direction);
        Tail();
    }
    void Kind(const Viewport& v) {
        Begin<Viewport>();
        w.Point(10, v.center);
        w.Real(40, v.width);
        w.Real(41, v.height);
        w.Int(68, v.status);
        w.Int(69, v.id);
        if (!m_r12)
            w.Raw(v.view);
        Tail();
    }
    template <class R> void Raster(const R& r) {
        Begin<R>();
        w.Int(90, 0);
        w.Point(10, r.insert);
        w.Point(11, r.uVector);
        w.Point(12, r.vVector);
        w.Real(13, r.sizeU);
        w.Real(23, r.sizeV);
        w.Hex(340, r.imageDef);
        w.Int(70, r.displayFlags);
        w.Int(280, r.clipping);
        w.Int(281, r.brightness);
        w.Int(282, r.contrast);
        w.Int(283, r.fade);
        w.Hex(360, r.imageDefReactor);
        w.Int(71, r.clipType);
        w.Int(91, (long long)(r.clip.size()));
        for (const auto& p : r.clip)
            w.Point(14, p, false);
        Marker<R>();
        Tail();
    }
    void Kind(const Image& r) { Raster(r); }
    void Kind(const Wipeout& r) { Raster(r); }
    void Kind(const UnknownEntity& u) {
        Head(u.dxfName, e, m_owner);
        if (m_r12) {
            for (const Tag& t : u.tags)
                if (t.code != 100 && t.code != 102 && TypeOfCode(t.code) != TagType::Handle)
                    w.Raw(t);
        } else {
            w.Raw(u.tags);
        }
        w.Raw(e.xdata);
    }

    DxfTagWriter& w;
    const Entity& e;
    Handle m_owner;
    bool m_ps;
    bool m_r12;
};

} // namespace

void WriteColor(DxfTagWriter& w, const Color& c, bool always) {
    int index = c.index;
    if (c.HasTrueColor() && !w.AtLeast(Version::AC1018)) {
        int nearest = NearestAci(c.rgb);
        index = index < 0 ? -nearest : nearest;
    }
    if (always || index != Color::ByLayer)
        w.Int(62, index);
    if (c.HasTrueColor() && w.AtLeast(Version::AC1018)) {
        w.Int(420, c.rgb);
        if (!c.bookName.empty())
            w.Str(430, c.bookName);
    }
}

void WriteEntity(DxfTagWriter& w, const Entity& e, Handle owner, bool paperSpace) {
    EntityOut(w, e, owner, paperSpace).Run();
}

} // namespace cad
