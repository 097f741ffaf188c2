// ACAD_PROXY_ENTITY (type 0x1F2): the common entity data with its graphics, then the
// application's class, drawing format and data as the groups keep them, then its object
// ids. The mirror of ProxyEntityRead.cpp.
#include "EntityWriter.h"
#include "cad/Handle.h"
#include "cad/proxy/ProxyEntity.h"

namespace cad::dwg {
namespace {

constexpr int kProxyEntityType = 0x1F2;

} // namespace

bool EncodeProxyEntity(EntityJob& j, const cad::UnknownEntity& u) {
    // R13 and R14 proxies are not described beyond their graphics (is the application's
    // class stored?): left out rather than guessed.
    if (j.v() < Version::R2000)
        return j.Fail("ACAD_PROXY_ENTITY (R13/R14)");
    proxy::ProxyEntity p;
    std::string problem;
    if (!proxy::FromGroups(u.tags, p, problem))
        return j.Fail("ACAD_PROXY_ENTITY (" + problem + ")");
    ObjectHead head =
        EntityObjectHead(j.e, kProxyEntityType, j.e.handle, j.place, j.ctx, j.result.notes);
    head.graphics = std::move(p.graphics);
    j.w.BeginEntity(head, EntityHeadOf(j.e, j.place, j.ctx));
    BitWriter& d = j.d();
    d.WriteBL(p.appClassId);
    if (j.v() >= Version::R2018) {
        d.WriteBL(int32_t(p.drawingFormat & 0xFFFF));
        d.WriteBL(int32_t(p.drawingFormat >> 16));
    } else {
        d.WriteBL(int32_t(p.drawingFormat));
    }
    d.WriteB(p.originalFormat != 0);
    for (uint32_t bit = 0; bit < p.dataBits; bit += 8) {
        const int n = int(std::min<uint32_t>(8, p.dataBits - bit));
        d.WriteBits(p.data[bit / 8] >> (8 - n), n);
    }
    // References to what is not written go as null handles: the ids keep their places.
    for (const cad::Tag& t : p.ids) {
        const uint64_t h = cad::ParseHandle(t.value);
        j.w.Hd(proxy::HandleCodeOfIdGroup(t.code), j.ctx.Written(h) ? h : 0);
    }
    j.End();
    return true;
}

} // namespace cad::dwg
