// Entities whose body the reader does not decode. One that carries proxy
// graphics (an ACAD_PROXY_ENTITY, or an entity of an application class: walls,
// windows, columns ...) is kept as ACAD_PROXY_ENTITY with its graphics, data and
// object ids, so that it is drawn and written back; any other stays a named,
// hollow UnknownEntity. So does a kind that DXF has a form of its own for: it is
// its decoder's to read, and as a proxy it would lose its kind.
#include "ObjectReader.h"
#include "cad/proxy/ProxyEntity.h"
#include <algorithm>
#include <cstdio>
#include <string_view>

namespace cad::dwg {
namespace {

constexpr int kProxyEntityType = 0x1F2;

// Class-numbered entity kinds of the DXF reference.
constexpr std::string_view kDxfKinds[] = {"ACAD_TABLE",
                                          "ARC_DIMENSION",
                                          "CAMERA",
                                          "DGNUNDERLAY",
                                          "DWFUNDERLAY",
                                          "EXTRUDEDSURFACE",
                                          "GEOPOSITIONMARKER",
                                          "HATCH",
                                          "HELIX",
                                          "IMAGE",
                                          "LARGE_RADIAL_DIMENSION",
                                          "LIGHT",
                                          "LOFTEDSURFACE",
                                          "LWPOLYLINE",
                                          "MESH",
                                          "MLEADER",
                                          "MULTILEADER",
                                          "NURBSURFACE",
                                          "OLE2FRAME",
                                          "PDFUNDERLAY",
                                          "PLANESURFACE",
                                          "POINTCLOUD",
                                          "POINTCLOUDEX",
                                          "REVOLVEDSURFACE",
                                          "SECTIONOBJECT",
                                          "SWEPTSURFACE",
                                          "WIPEOUT"};

std::string HexHandle(uint64_t h) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%llX", (unsigned long long)h);
    return buf;
}

} // namespace

void ReadUndecodedEntity(Streams& s, DwgObject& o, Version v) {
    const bool dxfKind = std::ranges::find(kDxfKinds, o.dxfName) != std::end(kDxfKinds);
    if (o.type != kProxyEntityType && (o.graphics.empty() || dxfKind)) {
        o.entity.data = UnknownEntity{o.dxfName, {}};
        return;
    }
    proxy::ProxyEntity p;
    p.appClassId = o.type == kProxyEntityType ? 0 : o.type;
    BitReader& r = s.dat;
    if (o.type == kProxyEntityType && v >= Version::R2000) {
        p.appClassId = r.BL();
        if (v >= Version::R2018) {
            uint32_t version = uint32_t(r.BL()), maintenance = uint32_t(r.BL());
            p.drawingFormat = version | maintenance << 16;
        } else {
            p.drawingFormat = uint32_t(r.BL());
        }
        p.originalFormat = r.B() ? 1 : 0;
    }
    // The rest of the data stream is the application's own data, bit for bit.
    p.dataBits = uint32_t(r.bitsLeft());
    p.data.reserve((p.dataBits + 7) / 8);
    for (size_t left = p.dataBits; left > 0;) {
        const int n = int(std::min<size_t>(left, 8));
        p.data.push_back(uint8_t(r.Bits(n) << (8 - n)));
        left -= size_t(n);
    }
    // Its references: every handle left in the handle stream.
    BitReader& h = s.hdl();
    while (h.bitsLeft() >= 8) {
        try {
            HandleRef ref = h.H();
            p.ids.emplace_back(proxy::IdGroupOfHandleCode(ref.code),
                               HexHandle(ref.Resolve(o.handle)));
        } catch (const DwgError&) {
            break; // the stream's padding
        }
    }
    while (!p.ids.empty() && p.ids.back().value == "0")
        p.ids.pop_back();
    p.graphics = std::move(o.graphics);
    o.graphics.clear();
    o.entity.data = UnknownEntity{proxy::kProxyEntityName, proxy::ToGroups(p)};
}

} // namespace cad::dwg
