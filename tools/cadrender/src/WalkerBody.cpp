// A modeler body is drawn by its edges: the wireframe the library derives from its data.
#include "Walker.h"
#include "acis/Wireframe.h"

namespace cadrender {

void Walker::DrawBodyEdges(const cad::Entity& e, const Props& p, const Context& ctx) {
    for (const cad::Entity& edge : cad::acis::Wireframe(e)) {
        const Item item{edge, p, ctx, ctx.xf * Xform::Ocs(edge.extrusion)};
        std::visit([&](const auto& d) { DrawKind(d, item); }, edge.data);
    }
}

} // namespace cadrender
