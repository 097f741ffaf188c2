#include "RenderFixture.h"

namespace rendertest {

double FixedMeasurer::Advance(const std::string& utf8, const cadrender::Font&)
{
    size_t chars = 0;
    for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
    return 0.6 * double(chars);
}

void RecordingDevice::StrokePath(const cadrender::Path& p, const cadrender::Stroke& s)
{
    const auto& pts = p.Points();
    size_t k = 0;
    cadrender::Path piece;
    for (auto op : p.Ops()) {
        using Op = cadrender::Path::Op;
        if (op == Op::Move && !piece.Empty()) {
            m_r.strokes.push_back({piece, s});
            piece = {};
        }
        switch (op) {
        case Op::Move: piece.MoveTo(pts[k++]); break;
        case Op::Line: piece.LineTo(pts[k++]); break;
        case Op::Curve: piece.CurveTo(pts[k], pts[k + 1], pts[k + 2]); k += 3; break;
        case Op::Close: piece.Close(); break;
        }
    }
    if (!piece.Empty()) m_r.strokes.push_back({piece, s});
}

cad::Drawing NewDrawing()
{
    cad::Drawing d;
    AddLayer(d, "0", 7);
    cad::Linetype cont;
    cont.name = "CONTINUOUS";
    d.tables.linetypes.records.push_back(cont);
    d.ModelSpace();
    return d;
}

cad::Layer& AddLayer(cad::Drawing& d, const std::string& name, int aci, int flags)
{
    cad::Layer l;
    l.name = name;
    l.color = cad::Color::Index(aci);
    l.flags = flags;
    d.tables.layers.records.push_back(l);
    return d.tables.layers.records.back();
}

cad::Entity MakeEntity(cad::EntityData data, const std::string& layer)
{
    cad::Entity e;
    e.layer = layer;
    e.data = std::move(data);
    return e;
}

cad::Entity LineEntity(cadrender::Vec2 a, cadrender::Vec2 b, const std::string& layer)
{
    return MakeEntity(cad::Line{{a.x, a.y, 0}, {b.x, b.y, 0}}, layer);
}

cad::Block& AddBlock(cad::Drawing& d, const std::string& name, std::vector<cad::Entity> entities)
{
    cad::Block& b = d.AddBlock(name);
    b.entities = std::move(entities);
    return b;
}

cad::Entity InsertEntity(const std::string& block, cad::Vec3 at, double rotation, cad::Vec3 scale, const std::string& layer)
{
    cad::Insert ins;
    ins.blockName = block;
    ins.insert = at;
    ins.rotation = rotation;
    ins.scale = scale;
    return MakeEntity(ins, layer);
}

Recorded Render(const cad::Drawing& d, const cadrender::RenderOptions& opt)
{
    FixedMeasurer m;
    cadrender::Scene s = cadrender::RenderModelSpace(d, m, opt);
    Recorded r;
    RecordingDevice dev(r);
    s.items.Replay(dev);
    r.extents = s.extents;
    return r;
}

std::vector<cadrender::Vec2> Points(const cadrender::Path& p) { return p.Points(); }

} // namespace rendertest
