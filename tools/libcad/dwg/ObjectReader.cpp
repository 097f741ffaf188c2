#include "ObjectReader.h"

#include "Checksums.h"

namespace cad::dwg {
namespace {

// DXF names of the fixed object types.
const char* FixedTypeName(int t) {
    switch (t) {
    case 1:
        return "TEXT";
    case 2:
        return "ATTRIB";
    case 3:
        return "ATTDEF";
    case 4:
        return "BLOCK";
    case 5:
        return "ENDBLK";
    case 6:
        return "SEQEND";
    case 7:
        return "INSERT";
    case 8:
        return "MINSERT";
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
        return "VERTEX";
    case 15:
    case 16:
    case 29:
    case 30:
        return "POLYLINE";
    case 17:
        return "ARC";
    case 18:
        return "CIRCLE";
    case 19:
        return "LINE";
    case 20:
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
        return "DIMENSION";
    case 27:
        return "POINT";
    case 28:
        return "3DFACE";
    case 31:
        return "SOLID";
    case 32:
        return "TRACE";
    case 33:
        return "SHAPE";
    case 34:
        return "VIEWPORT";
    case 35:
        return "ELLIPSE";
    case 36:
        return "SPLINE";
    case 37:
        return "REGION";
    case 38:
        return "3DSOLID";
    case 39:
        return "BODY";
    case 40:
        return "RAY";
    case 41:
        return "XLINE";
    case 42:
        return "DICTIONARY";
    case 43:
        return "OLEFRAME";
    case 44:
        return "MTEXT";
    case 45:
        return "LEADER";
    case 46:
        return "TOLERANCE";
    case 47:
        return "MLINE";
    case 48:
        return "BLOCK_CONTROL";
    case 49:
        return "BLOCK_RECORD";
    case 50:
        return "LAYER_CONTROL";
    case 51:
        return "LAYER";
    case 52:
        return "STYLE_CONTROL";
    case 53:
        return "STYLE";
    case 56:
        return "LTYPE_CONTROL";
    case 57:
        return "LTYPE";
    case 60:
        return "VIEW_CONTROL";
    case 61:
        return "VIEW";
    case 62:
        return "UCS_CONTROL";
    case 63:
        return "UCS";
    case 64:
        return "VPORT_CONTROL";
    case 65:
        return "VPORT";
    case 66:
        return "APPID_CONTROL";
    case 67:
        return "APPID";
    case 68:
        return "DIMSTYLE_CONTROL";
    case 69:
        return "DIMSTYLE";
    case 70:
        return "VP_ENT_HDR_CONTROL";
    case 71:
        return "VP_ENT_HDR";
    case 72:
        return "GROUP";
    case 73:
        return "MLINESTYLE";
    case 74:
        return "OLE2FRAME";
    case 76:
        return "LONG_TRANSACTION";
    case 77:
        return "LWPOLYLINE";
    case 78:
        return "HATCH";
    case 79:
        return "XRECORD";
    case 80:
        return "ACDBPLACEHOLDER";
    case 81:
        return "VBA_PROJECT";
    case 82:
        return "LAYOUT";
    case 0x1F2:
        return "ACAD_PROXY_ENTITY";
    case 0x1F3:
        return "ACAD_PROXY_OBJECT";
    default:
        return "";
    }
}

bool FixedIsEntity(int t) {
    return (t >= 1 && t <= 41 && t != 9) || (t >= 43 && t <= 47) || t == 74 || t == 77 || t == 78 ||
           t == 0x1F2;
}

} // namespace

bool ObjectReader::IsEntityType(int type, std::string& dxfName) const {
    if (type >= 500) {
        if (const ClassDef* c = FindClass(m_classes, type)) {
            dxfName = c->dxfName;
            return c->isEntity;
        }
        dxfName = "UNKNOWN_CLASS_" + std::to_string(type);
        return false;
    }
    dxfName = FixedTypeName(type);
    return FixedIsEntity(type);
}

DwgObject ObjectReader::Read(std::span<const uint8_t> objects, size_t offset, bool& crcOk) const {
    DwgObject o;
    crcOk = true;
    if (offset >= objects.size())
        return o;
    try {
        BitReader r(objects.data() + offset, objects.size() - offset, m_version);
        r.setCodePage(m_codePage);
        uint32_t size = r.MS();
        uint64_t handleBits = 0;
        if (m_version >= Version::R2010)
            handleBits = r.UMC();
        // The size counts from here, after the handle-stream size (R2010+).
        size_t start = r.bitPos();
        if (size_t(size) > objects.size() - offset - start / 8)
            throw DwgError("object size runs past the section");
        size_t end = start + size_t(size) * 8;
        o.storedLength = start / 8 + size + 2;
        if (start / 8 + size + 2 <= objects.size() - offset) {
            const uint8_t* p = objects.data() + offset;
            uint16_t stored = uint16_t(p[start / 8 + size] | (p[start / 8 + size + 1] << 8));
            crcOk = Crc16(0xC0C1, p, start / 8 + size) == stored;
        }
        r.setBitEnd(end);
        Streams s(r);
        o.type = s.dat.OT();
        bool isEntity = IsEntityType(o.type, o.dxfName);
        size_t handleStart = 0;
        if (m_version >= Version::R2010) {
            if (handleBits > size_t(size) * 8)
                throw DwgError("handle stream larger than object");
            handleStart = end - size_t(handleBits);
        } else if (m_version >= Version::R2000) {
            handleStart = start + size_t(uint32_t(s.dat.RL()));
        }
        o.handle = s.dat.H().value;
        // Extended data: blocks of (size, application, bytes) until size 0.
        for (int guard = 0; guard < 4096; ++guard) {
            uint32_t esize = uint16_t(s.dat.BS());
            if (esize == 0)
                break;
            EedBlock b;
            b.appHandle = s.dat.H().value;
            if (size_t(esize) * 8 > s.dat.bitsLeft())
                throw DwgError("extended data runs past the object");
            b.bytes.resize(esize);
            s.dat.Bytes(b.bytes.data(), esize);
            o.eed.push_back(std::move(b));
        }
        if (isEntity) {
            if (s.dat.B()) {
                uint64_t gsize = m_version >= Version::R2010 ? s.dat.BLL() : uint32_t(s.dat.RL());
                if (gsize > s.dat.bitsLeft() / 8)
                    throw DwgError("proxy graphics run past the object");
                o.graphics.resize(size_t(gsize));
                s.dat.Bytes(o.graphics.data(), size_t(gsize));
            }
        }
        if (m_version <= Version::R14)
            handleStart = start + size_t(uint32_t(s.dat.RL()));
        if (handleStart < s.dat.bitPos() || handleStart > end)
            throw DwgError("handle stream outside object");
        size_t dataEnd = handleStart;
        if (m_version >= Version::R2007)
            dataEnd = s.LocateStrings(handleStart);
        s.SplitHandles(handleStart, end);
        s.dat.setBitEnd(dataEnd);

        if (isEntity) {
            o.kind = DwgObject::Kind::Entity;
            // Stands until the body is read whole: a damaged entity is kept
            // by name, never as made-up geometry.
            o.entity.data = UnknownEntity{o.dxfName, {}};
            ReadCommonEntity(s, o);
            o.bodyBit = s.dat.bitPos();
            o.bodyEndBit = dataEnd;
            ReadEntityBody(s, o);
            std::vector<uint8_t>().swap(o.graphics); // a decoded kind draws from its own data
        } else {
            o.kind = DwgObject::Kind::OtherObject;
            uint32_t nreact = uint32_t(s.dat.BL());
            bool noXdict = false;
            if (m_version >= Version::R2004)
                noXdict = s.dat.B();
            if (m_version >= Version::R2013)
                s.dat.B();
            if (uint64_t(nreact) * 8 > s.hdl().bitsLeft())
                throw DwgError("impossible reactor count");
            o.owner = s.Hd().Resolve(o.handle);
            for (uint32_t i = 0; i < nreact; ++i)
                o.reactors.push_back(s.Hd().Resolve(o.handle));
            if (!noXdict)
                o.xdict = s.Hd().Resolve(o.handle);
            ReadObjectBody(s, o);
        }
    } catch (const DwgError& e) {
        o.error = e.what();
    }
    return o;
}

void ObjectReader::ReadCommonEntity(Streams& s, DwgObject& o) const {
    BitReader& r = s.dat;
    o.entmode = r.BB();
    uint32_t nreact = uint32_t(r.BL());
    // Every reactor takes at least a byte of the handle stream.
    if (uint64_t(nreact) * 8 > s.hdl().bitsLeft())
        throw DwgError("impossible reactor count");
    o.reactors.resize(nreact);
    bool noXdict = false;
    if (m_version >= Version::R2004)
        noXdict = r.B();
    if (m_version >= Version::R2013)
        r.B();
    bool byLayerLt = false, noLinks = true;
    if (m_version <= Version::R14)
        byLayerLt = r.B();
    if (m_version < Version::R2004)
        noLinks = r.B();
    Color c = r.ENC();
    Entity& e = o.entity;
    e.color.index = c.index;
    e.color.rgb = c.rgb;
    e.color.bookName = c.name;
    if (c.transparency >= 0) {
        uint32_t t = uint32_t(c.transparency);
        if ((t >> 24) == 3)
            e.transparency = 1.0 - double(t & 0xFF) / 255.0;
    }
    e.linetypeScale = r.BD();
    int plotFlags = 0, materialFlags = 0;
    bool fullVs = false, faceVs = false, edgeVs = false;
    if (m_version >= Version::R2000) {
        o.ltypeFlags = r.BB();
        plotFlags = r.BB();
    } else {
        o.ltypeFlags = byLayerLt ? 0 : 3;
    }
    if (m_version >= Version::R2007) {
        materialFlags = r.BB();
        r.RC();
    }
    if (m_version >= Version::R2010) {
        fullVs = r.B();
        faceVs = r.B();
        edgeVs = r.B();
    }
    e.invisible = (r.BS() & 1) != 0;
    if (m_version >= Version::R2000) {
        int lw = r.RC();
        static const int kLw[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                  53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
        e.lineweight = lw < 24 ? kLw[lw]
                               : (lw == 29   ? lineweight::ByLayer
                                  : lw == 30 ? lineweight::ByBlock
                                             : lineweight::Default);
    }
    e.handle = o.handle;
    e.paperSpace = o.entmode == 1;

    // Common handles, read now so that kind-specific handles follow.
    if (o.entmode == 0)
        o.owner = s.Hd().Resolve(o.handle);
    for (auto& h : o.reactors)
        h = s.Hd().Resolve(o.handle);
    if (!noXdict)
        o.xdict = s.Hd().Resolve(o.handle);
    if (m_version <= Version::R14) {
        o.layerH = s.Hd().Resolve(o.handle);
        if (!byLayerLt)
            o.ltypeH = s.Hd().Resolve(o.handle);
    }
    if (m_version < Version::R2004) {
        // Entities of one owner form a chain; without stored links the
        // neighbours are the adjacent handles.
        o.nextH = o.handle + 1;
        if (!noLinks) {
            s.Hd();
            o.nextH = s.Hd().Resolve(o.handle);
        }
    }
    if (m_version >= Version::R2004 && c.hasBookHandle)
        o.bookColorH = s.Hd().Resolve(o.handle);
    if (m_version >= Version::R2000) {
        o.layerH = s.Hd().Resolve(o.handle);
        if (o.ltypeFlags == 3)
            o.ltypeH = s.Hd().Resolve(o.handle);
    }
    if (m_version >= Version::R2007 && materialFlags == 3)
        o.materialH = s.Hd().Resolve(o.handle);
    if (m_version >= Version::R2000 && plotFlags == 3)
        o.plotStyleH = s.Hd().Resolve(o.handle);
    if (m_version >= Version::R2010) {
        if (fullVs)
            s.Hd();
        if (faceVs)
            s.Hd();
        if (edgeVs)
            s.Hd();
    }
}

void ObjectReader::ReadEntityBody(Streams& s, DwgObject& o) const {
    switch (o.type) {
    case 1:
    case 2:
    case 3:
        ReadTextLike(s, o, m_version);
        return;
    case 4:
        o.kind = DwgObject::Kind::BlockBegin;
        o.name = s.TV();
        return;
    case 5:
        o.kind = DwgObject::Kind::BlockEnd;
        return;
    case 6:
        o.kind = DwgObject::Kind::SeqEnd;
        return;
    default:
        ReadEntityGeometry(s, o, m_version);
    }
}

void ObjectReader::ReadObjectBody(Streams& s, DwgObject& o) const {
    ReadTableObject(s, o, m_version);
}

} // namespace cad::dwg
