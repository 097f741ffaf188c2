#pragma once
#include "cadrender/BlockClips.h"
#include "BudgetDevice.h"
#include "Linetypes.h"
#include "cadrender/Device.h"
#include "cadrender/RenderOptions.h"
#include <array>
#include <cad/Drawing.h>
#include <map>
#include <string>
#include <vector>

namespace cadrender {

// What a block reference hands down to the entities of its block.
struct Context {
    Xform xf;                                  // block space -> drawing space
    std::string layer = "0";                   // for entities on layer 0
    cad::Color color = cad::Color::Index(7);   // for ByBlock
    std::string linetype = "CONTINUOUS";       // for ByBlock
    int lineweight = cad::lineweight::Default; // for ByBlock
    int depth = 0;
    bool inBlock = false;
};

// The properties of one entity, ByLayer and ByBlock resolved.
struct Props {
    bool visible = true;
    std::string layer;
    cad::Color color;
    std::string linetype;
    int lineweight = 25;      // 1/100 mm
    double linetypeScale = 1; // entity scale x LTSCALE
};

inline EntityStyle StyleOf(const Props& p) {
    return {p.layer, p.color, p.lineweight, p.linetype};
}

// A point whose marker size depends on the extents (PDSIZE <= 0), drawn after the walk.
struct PendingPoint {
    Vec2 at;
    Stroke stroke;
    EntityStyle style;
};

struct UnboundedLine {
    Vec2 start, direction;
    bool bothWays = false; // construction line (both ways) or ray
    Stroke stroke;
    EntityStyle style;
};

class Walker {
  public:
    Walker(const cad::Drawing& d, TextMeasurer& m, const RenderOptions& o, Device& out);
    void Entities(const std::vector<cad::Entity>& list, const Context& ctx);
    void Draw(const cad::Entity& e, const Context& ctx);
    const std::vector<UnboundedLine>& Unbounded() const { return m_unbounded; }
    const std::vector<PendingPoint>& PendingPoints() const { return m_pendingPoints; }
    // The primitives outgrew the budget of the options: what came after is left out.
    bool OverBudget() const { return m_out.Exhausted(); }
    // It ran out in the content of a block reference.
    bool CutInBlockReference() const { return m_cutInBlock; }
    // Marker size of the pending points: 5% of the drawing's height, or -$PDSIZE percent.
    double PendingMarkerSize(const Box& extents) const;
    // The point marker of $PDMODE at `at`, `size` across (drawing units).
    void PointMarker(Vec2 at, double size, const Stroke& stroke);

  private:
    // What each kind's drawing gets besides its own data.
    struct Item {
        const cad::Entity& e;
        const Props& p;
        const Context& ctx;
        Xform ocs; // the entity's object coordinates -> drawing space
    };
    // One DrawKind per model type; exact types only, so a kind without one fails to build.
    template <class T> void DrawKind(const T&, const Item&) = delete;
    void DrawKind(const cad::Line& l, const Item& it);
    void DrawKind(const cad::Point& pt, const Item& it);
    void DrawKind(const cad::Circle& c, const Item& it);
    void DrawKind(const cad::Arc& a, const Item& it);
    void DrawKind(const cad::Ellipse& el, const Item& it);
    void DrawKind(const cad::LwPolyline& lw, const Item& it);
    void DrawKind(const cad::Polyline& pl, const Item& it);
    void DrawKind(const cad::Spline& sp, const Item& it);
    void DrawKind(const cad::Text& t, const Item& it);
    void DrawKind(const cad::MText& mt, const Item& it);
    void DrawKind(const cad::Attrib& at, const Item& it);
    void DrawKind(const cad::AttDef& ad, const Item& it);
    void DrawKind(const cad::Insert& ins, const Item& it);
    void DrawKind(const cad::Dimension& dim, const Item& it);
    void DrawKind(const cad::Hatch& h, const Item& it);
    void DrawKind(const cad::Solid& s, const Item& it);
    void DrawKind(const cad::Trace& tr, const Item& it);
    void DrawKind(const cad::Face3D& f, const Item& it);
    void DrawKind(const cad::Leader& ld, const Item& it);
    void DrawKind(const cad::MLine& ml, const Item& it);
    void DrawKind(const cad::Ray& ray, const Item& it);
    void DrawKind(const cad::XLine& xl, const Item& it);
    void DrawKind(const cad::Viewport& vp, const Item& it);
    void DrawKind(const cad::Image& img, const Item& it);
    void DrawKind(const cad::Wipeout& wo, const Item& it);
    void DrawKind(const cad::UnknownEntity& u, const Item& it);

    Props Resolve(const cad::Entity& e, const Context& ctx) const;
    Stroke StrokeFor(const Props& p, const Xform& xf) const;
    Rgb ColorOf(const Props& p) const;
    void Emit(const Path& path, const Props& p, const Xform& xf);
    void Fill(const Path& path, const Props& p);

    void DrawInsert(const cad::Entity& e, const cad::Insert& ins, const Props& p,
                    const Context& ctx);
    void DrawBlockAsIs(const std::string& name, const cad::Entity& e, const Props& p,
                       const Context& ctx);
    void DrawLwPolyline(const cad::LwPolyline& pl, const Props& p, const Xform& ocs);
    void DrawPolyline(const cad::Polyline& pl, const Props& p, const Xform& xf,
                      const cad::Entity& e);
    void DrawWideSegments(const std::vector<cad::LwVertex>& v, bool closed, const Props& p,
                          const Xform& ocs);
    void DrawText(const cad::Text& t, const Props& p, const Xform& ocs, const std::string& value);
    // Returns the corners of the laid-out text, `gap` outside it all round (plan view).
    std::array<Vec2, 4> DrawMText(const cad::MText& t, const Props& p, const Context& ctx,
                                  const cad::Entity& e, double gap = 0);
    void DrawHatch(const cad::Hatch& h, const Props& p, const Xform& ocs);
    void DrawLeader(const cad::Leader& l, const Props& p, const Xform& xf);
    void DrawLeaderPath(const cad::Leader& l, const Props& p, const Xform& xf, double arrowSize);
    // A modeler body (3DSOLID, REGION, ...) as the wireframe of its edges.
    void DrawBodyEdges(const cad::Entity& e, const Props& p, const Context& ctx);
    void DrawMLeader(const cad::UnknownEntity& u, const cad::Entity& e, const Props& p,
                     const Context& ctx);
    void DrawMLine(const cad::MLine& ml, const Props& p, const Xform& xf);
    void DrawQuad(const std::array<cad::Vec3, 4>& c, const Props& p, const Xform& xf);
    void DrawFrame(const cad::RasterImage& img, const Props& p, const Xform& xf, bool wipeout);
    void DrawUnknown(const cad::UnknownEntity& u, const cad::Entity& e, const Props& p,
                     const Context& ctx);
    void DrawProxy(const cad::UnknownEntity& u, const Props& p, const Context& ctx);
    void DrawHelix(const cad::UnknownEntity& u, const cad::Entity& e, const Props& p,
                   const Context& ctx);
    void AddUnbounded(Vec2 start, Vec2 dir, bool both, const Props& p, const Xform& xf);
    double DimArrowSize(const std::string& dimStyle) const;

    const cad::Drawing& m_d;
    TextMeasurer& m_measure;
    RenderOptions m_opt;
    BudgetDevice m_out;
    Linetypes m_linetypes;
    BlockClips m_clips;
    std::map<std::string, const cad::Layer*> m_layers; // upper-case names
    std::map<std::string, const cad::Block*> m_blocks; // upper-case names
    std::vector<const cad::Block*> m_blockStack;       // against self-referencing blocks
    bool m_cutInBlock = false;
    std::vector<UnboundedLine> m_unbounded;
    std::vector<PendingPoint> m_pendingPoints;
    int m_pdmode = 0;
    double m_pdsize = 0;
    double m_ltscale = 1;
    int m_lwDefault = 25;
};

} // namespace cadrender
