#include "DecodedEntity.h"

namespace cad::dwg {

DecodedEntity SplitEntity(DwgObject&& o, EntityStage& stage) {
    DecodedEntity d;
    d.handle = o.handle;
    d.owner = o.owner;
    d.nextH = o.nextH;
    d.layerH = o.layerH;
    d.ltypeH = o.ltypeH;
    d.styleH = o.styleH;
    d.blockH = o.blockH;
    d.type = o.type;
    d.entmode = std::int8_t(o.entmode);
    d.ltypeFlags = std::int8_t(o.ltypeFlags);
    d.isVertex = o.isVertex;
    d.damaged = !o.error.empty();
    const auto* unknown = o.entity.As<cad::UnknownEntity>();
    if (o.xdict || o.plotStyleH || o.materialH || o.bookColorH || o.dimstyleH || o.seqendH || o.firstH || o.lastH ||
        !o.reactors.empty() || !o.owned.empty() || !o.eed.empty() || unknown || !o.stored.empty() ||
        o.isVertex) {
        d.rare = std::make_unique<DecodedEntity::Rare>();
        DecodedEntity::Rare& r = *d.rare;
        r.xdict = o.xdict;
        r.plotStyleH = o.plotStyleH;
        r.materialH = o.materialH;
        r.bookColorH = o.bookColorH;
        r.dimstyleH = o.dimstyleH;
        r.seqendH = o.seqendH;
        r.firstH = o.firstH;
        r.lastH = o.lastH;
        r.reactors = std::move(o.reactors);
        r.owned = std::move(o.owned);
        r.eed = std::move(o.eed);
        if (unknown || !o.stored.empty())
            r.dxfName = std::move(o.dxfName);
        r.stored = std::move(o.stored);
        r.vertex = o.vertex;
    }
    if (!o.isVertex)
        d.slot = stage.Add(o.entmode, o.owner, std::move(o.entity));
    return d;
}

} // namespace cad::dwg
