#include "EntityWriter.h"

#include <variant>

namespace cad::dwg {

void EntityJob::Begin(int type, std::vector<uint8_t> graphics) {
    // From 2004 an entity refers to its colour-book colour by its DBCOLOR object; without
    // one written the name is lost.
    if (!e.color.bookName.empty() && ctx.version >= Version::R2004 && !BookColorOf(e.color, ctx))
        result.notes.push_back("colour-book name " + e.color.bookName);
    BeginPart(type, e.handle, e, place, std::move(graphics));
}

void EntityJob::BeginPart(int type, uint64_t handle, const cad::Entity& props,
                          const EntityPlace& at, std::vector<uint8_t> graphics) {
    ObjectHead head = EntityObjectHead(props, type, handle, at, ctx, result.notes);
    head.graphics = std::move(graphics);
    EntityHead eh = EntityHeadOf(props, at, ctx);
    eh.inDataStore = handle == e.handle && !result.storedBody.empty();
    w.BeginEntity(head, eh);
}

cad::Entity PartProperties(const cad::Entity& e) {
    cad::Entity p;
    p.layer = e.layer;
    p.linetype = e.linetype;
    p.color = e.color;
    p.lineweight = e.lineweight;
    p.linetypeScale = e.linetypeScale;
    p.invisible = e.invisible;
    p.transparency = e.transparency;
    p.plotStyle = e.plotStyle;
    p.material = e.material;
    return p;
}

void EntityJob::End() {
    if (w.dat().cutTexts() + w.str().cutTexts() > 0)
        result.notes.push_back(e.DxfName() + " text beyond 65534 characters");
    out.push_back(w.Finish());
}

bool EntityJob::Fail(std::string why) {
    result.leftOut = std::move(why);
    return false;
}

EntityEncoding EncodeEntity(const cad::Entity& e, const EntityPlace& place,
                            const EncodeContext& ctx, std::vector<EncodedObject>& out) {
    ObjectWriter w(ctx);
    return EncodeEntity(e, place, w, out);
}

EntityEncoding EncodeEntity(const cad::Entity& e, const EntityPlace& place, ObjectWriter& w,
                            std::vector<EncodedObject>& out) {
    const EncodeContext& ctx = w.context();
    EntityEncoding result;
    if (e.handle == 0) {
        result.leftOut = e.DxfName() + " (no handle)";
        return result;
    }
    size_t before = out.size();
    EntityJob job{ctx, e, place, w, out, result};
    // Every kind has its overload: a kind added to the model fails to compile here.
    bool ok = std::visit([&](const auto& data) { return Encode(job, data); }, e.data);
    if (!ok) {
        out.resize(before);
        result.convertedTo.clear();
        if (result.leftOut.empty())
            result.leftOut = e.DxfName();
        return result;
    }
    result.encoded = true;
    return result;
}

} // namespace cad::dwg
