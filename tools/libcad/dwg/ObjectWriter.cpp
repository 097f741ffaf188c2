#include "ObjectWriter.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "../src/TextCodec.h"
#include "StringStream.h"
#include "TextCodec.h"

namespace cad::dwg {
namespace {

// The fixed widths a lineweight index stands for (1/100 mm).
constexpr int kLineweights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

void Put8(std::vector<uint8_t>& b, uint64_t v) {
    for (int i = 7; i >= 0; --i)
        b.push_back(uint8_t(v >> (8 * i)));
}

void PutLe(std::vector<uint8_t>& b, uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

void PutDouble(std::vector<uint8_t>& b, double d) {
    uint64_t v;
    std::memcpy(&v, &d, 8);
    PutLe(b, v, 8);
}

// Both string forms have a length code that cuts long strings; `cut` tells.
void PutString(std::vector<uint8_t>& b, const std::string& utf8, const EncodeContext& ctx,
               bool& cut) {
    b.push_back(0);
    if (ctx.version >= Version::R2007) {
        std::u16string u = Utf8ToUtf16(utf8);
        cut = u.size() > 0xFFFF;
        if (cut)
            u.resize(0xFFFF);
        PutLe(b, u.size(), 2);
        for (char16_t c : u)
            PutLe(b, c, 2);
        return;
    }
    std::string s = ctx.text ? ctx.text->Encode(utf8) : cad::EscapeNonAscii(utf8);
    cut = s.size() > 255; // the length is one byte, as DXF limits these strings too
    if (cut)
        s.resize(255);
    b.push_back(uint8_t(s.size()));
    PutLe(b, uint64_t(ctx.codePage), 2);
    b.insert(b.end(), s.begin(), s.end());
}

int HexNibble(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

void PutBinary(std::vector<uint8_t>& b, const std::string& hex, bool& cut) {
    std::vector<uint8_t> bytes;
    cut = hex.size() > 2 * 255;
    for (size_t i = 0; i + 1 < hex.size() && bytes.size() < 255; i += 2) {
        int hi = HexNibble(hex[i]), lo = HexNibble(hex[i + 1]);
        if (hi < 0 || lo < 0)
            break;
        bytes.push_back(uint8_t(hi * 16 + lo));
    }
    b.push_back(4);
    b.push_back(uint8_t(bytes.size()));
    b.insert(b.end(), bytes.begin(), bytes.end());
}

} // namespace

uint64_t EncodeContext::FindOrStandard(RecordKind k, std::string_view name) const {
    if (uint64_t h = Find(k, name))
        return h;
    // Names are matched without regard to case.
    return Find(k, k == RecordKind::Layer ? "0" : "Standard");
}

std::vector<XdataBlock> EncodeXdata(const cad::Tags& xdata, const EncodeContext& ctx,
                                    std::vector<std::string>& leftOut) {
    std::vector<XdataBlock> out;
    XdataBlock* cur = nullptr;
    bool skipping = false;
    for (size_t i = 0; i < xdata.size(); ++i) {
        const cad::Tag& t = xdata[i];
        if (t.code == 1001) {
            uint64_t app = ctx.Find(RecordKind::AppId, t.value);
            skipping = app == 0;
            cur = nullptr;
            if (skipping) {
                leftOut.push_back("extended data of " + t.value);
                continue;
            }
            out.push_back(XdataBlock{app, {}});
            cur = &out.back();
            continue;
        }
        if (!cur)
            continue; // before any application, or of one left out
        std::vector<uint8_t>& b = cur->bytes;
        int code = t.code;
        bool cut = false;
        if (code == 1000) {
            PutString(b, t.value, ctx, cut);
        } else if (code == 1002) {
            b.push_back(2);
            b.push_back(t.value == "}" ? 1 : 0);
        } else if (code == 1003) {
            // By name from a DXF source, by handle text from a DWG one; else layer 0.
            uint64_t layer = ctx.Find(RecordKind::Layer, t.value);
            if (!layer && ctx.Written(cad::ParseHandle(t.value)))
                layer = cad::ParseHandle(t.value);
            b.push_back(3);
            Put8(b, layer ? layer : ctx.FindOrStandard(RecordKind::Layer, ""));
        } else if (code == 1004) {
            PutBinary(b, t.value, cut);
        } else if (code == 1005) {
            b.push_back(5);
            Put8(b, cad::ParseHandle(t.value));
        } else if (code >= 1010 && code <= 1013) {
            // A point is three groups (x, then y and z 10 and 20 codes on), each optional.
            double xyz[3] = {t.AsDouble(), 0, 0};
            for (int k = 1; k <= 2 && i + 1 < xdata.size(); ++k) {
                if (xdata[i + 1].code != code + 10 * k)
                    break;
                xyz[k] = xdata[++i].AsDouble();
            }
            b.push_back(uint8_t(code - 1000));
            for (double d : xyz)
                PutDouble(b, d);
        } else if (code >= 1040 && code <= 1042) {
            b.push_back(uint8_t(code - 1000));
            PutDouble(b, t.AsDouble());
        } else if (code == 1070) {
            b.push_back(70);
            PutLe(b, uint64_t(t.AsInt()), 2);
        } else if (code == 1071) {
            b.push_back(71);
            PutLe(b, uint64_t(t.AsInt()), 4);
        } else {
            leftOut.push_back("extended data group " + std::to_string(code));
        }
        if (cut)
            leftOut.push_back("extended data group " + std::to_string(code) + " cut to its length");
    }
    // A block's size is a bit short; an empty one would end the list early.
    std::erase_if(out, [&](const XdataBlock& x) {
        if (x.bytes.empty())
            return true; // nothing of the application could be stored
        if (x.bytes.size() > 0x7FFF) {
            leftOut.push_back("extended data larger than an object holds");
            return true;
        }
        return false;
    });
    return out;
}

void ReadAppData(const cad::Tags& appData, const EncodeContext& ctx, ObjectHead& head) {
    enum { None, Reactors, Xdict } group = None;
    for (const cad::Tag& t : appData) {
        if (t.code == 102) {
            group = t.value == "{ACAD_REACTORS"      ? Reactors
                    : t.value == "{ACAD_XDICTIONARY" ? Xdict
                                                     : None;
            continue;
        }
        uint64_t h = cad::ParseHandle(t.value);
        if (!ctx.Written(h))
            continue;
        if (group == Reactors && t.code == 330)
            head.reactors.push_back(h);
        else if (group == Xdict && t.code == 360)
            head.xdict = h;
    }
}

int LineweightIndex(int lineweight) {
    if (lineweight == cad::lineweight::ByLayer)
        return 29;
    if (lineweight == cad::lineweight::ByBlock)
        return 30;
    if (lineweight < 0)
        return 31;
    // Widths between the fixed ones take the nearest.
    int best = 0;
    for (int i = 1; i < int(std::size(kLineweights)); ++i)
        if (std::abs(kLineweights[i] - lineweight) < std::abs(kLineweights[best] - lineweight))
            best = i;
    return best;
}

ObjectHead EntityObjectHead(const cad::Entity& e, int type, uint64_t handle,
                            const EntityPlace& place, const EncodeContext& ctx,
                            std::vector<std::string>& leftOut) {
    ObjectHead h;
    h.type = type;
    h.handle = handle;
    h.owner = place.owner;
    h.xdata = EncodeXdata(e.xdata, ctx, leftOut);
    ReadAppData(e.appData, ctx, h);
    return h;
}

uint64_t BookColorOf(const cad::Color& c, const EncodeContext& ctx) {
    // The reference goes with the colour's RGB value, which readers take when they do
    // not follow it.
    if (c.bookName.empty() || c.rgb < 0 || ctx.version < Version::R2004)
        return 0;
    const uint64_t h = ctx.Find(RecordKind::BookColor, c.bookName);
    return ctx.Written(h) ? h : 0;
}

EntityHead EntityHeadOf(const cad::Entity& e, const EntityPlace& place, const EncodeContext& ctx) {
    EntityHead h;
    h.entmode = place.entmode;
    h.prev = place.prev;
    h.next = place.next;
    h.color.index = e.color.index;
    if (ctx.version >= Version::R2004) {
        h.color.rgb = e.color.rgb;
        h.bookColor = BookColorOf(e.color, ctx);
        h.color.hasBookHandle = h.bookColor != 0;
        if (e.transparency >= 0 && e.transparency <= 1)
            h.color.transparency = int32_t(0x03000000 | std::lround((1 - e.transparency) * 255));
    }
    h.linetypeScale = e.linetypeScale;
    h.layer = ctx.FindOrStandard(RecordKind::Layer, e.layer);
    const std::string& lt = e.linetype;
    auto is = [&](const char* name) { return strcasecmp(lt.c_str(), name) == 0; };
    if (lt.empty() || is("ByLayer"))
        h.linetypeFlags = 0;
    else if (is("ByBlock"))
        h.linetypeFlags = 1;
    else if (is("Continuous") && ctx.version >= Version::R2000)
        h.linetypeFlags = 2;
    else
        h.linetypeFlags = 3;
    if (h.linetypeFlags != 0) {
        h.linetype = ctx.Find(RecordKind::Linetype, lt);
        // R13/R14 have no flags: everything but ByLayer goes by its record.
        if (ctx.version <= Version::R14 || h.linetypeFlags == 3)
            h.linetypeFlags = h.linetype ? 3 : 0;
    }
    if (uint64_t ps = cad::ParseHandle(e.plotStyle); ctx.Written(ps)) {
        h.plotStyleFlags = 3;
        h.plotStyle = ps;
    }
    if (uint64_t m = cad::ParseHandle(e.material); ctx.Written(m)) {
        h.materialFlags = 3;
        h.material = m;
    }
    h.invisible = e.invisible;
    h.lineweight = LineweightIndex(e.lineweight);
    return h;
}

ObjectWriter::ObjectWriter(const EncodeContext& ctx)
    : m_ctx(ctx), m_dat(ctx.version), m_str(ctx.version), m_hdl(ctx.version) {
    for (BitWriter* w : {&m_dat, &m_str, &m_hdl})
        w->setTextEncoder(ctx.text);
    // Room for a typical object, so that it grows once at most.
    m_dat.Reserve(128);
    m_hdl.Reserve(32);
}

void ObjectWriter::TV(std::string_view utf8) {
    if (m_ctx.version >= Version::R2007)
        m_str.WriteTU(utf8);
    else
        m_dat.WriteT8(utf8);
}

void ObjectWriter::Head(const ObjectHead& head, bool entity) {
    m_dat.Clear();
    m_str.Clear();
    m_hdl.Clear();
    m_handle = head.handle;
    Version v = m_ctx.version;
    m_dat.WriteOT(head.type);
    if (v >= Version::R2000 && v <= Version::R2007) {
        m_sizeAt = m_dat.bitPos();
        m_dat.WriteRL(0);
    }
    m_dat.WriteH(0, head.handle);
    for (const XdataBlock& x : head.xdata) {
        m_dat.WriteBS(int(x.bytes.size()));
        m_dat.WriteH(5, x.appHandle);
        m_dat.WriteBytes(x.bytes.data(), x.bytes.size());
    }
    m_dat.WriteBS(0);
    if (entity) {
        m_dat.WriteB(!head.graphics.empty());
        if (!head.graphics.empty()) {
            if (v >= Version::R2010)
                m_dat.WriteBLL(head.graphics.size());
            else
                m_dat.WriteRL(uint32_t(head.graphics.size()));
            m_dat.WriteBytes(head.graphics.data(), head.graphics.size());
        }
    }
    if (v <= Version::R14) {
        m_sizeAt = m_dat.bitPos();
        m_dat.WriteRL(0);
    }
}

void ObjectWriter::BeginObject(const ObjectHead& head) {
    Head(head, false);
    Version v = m_ctx.version;
    m_dat.WriteBL(int32_t(head.reactors.size()));
    if (v >= Version::R2004)
        m_dat.WriteB(head.xdict == 0);
    if (v >= Version::R2013)
        m_dat.WriteB(false); // nothing in the data store
    m_hdl.WriteH(4, head.owner);
    for (uint64_t r : head.reactors)
        m_hdl.WriteH(4, r);
    if (head.xdict || v < Version::R2004)
        m_hdl.WriteH(3, head.xdict);
}

void ObjectWriter::BeginEntity(const ObjectHead& head, const EntityHead& e) {
    Head(head, true);
    Version v = m_ctx.version;
    BitWriter& d = m_dat;
    d.WriteBB(uint8_t(e.entmode));
    d.WriteBL(int32_t(head.reactors.size()));
    if (v >= Version::R2004)
        d.WriteB(head.xdict == 0);
    if (v >= Version::R2013)
        d.WriteB(e.inDataStore);
    bool byLayerLt = e.linetypeFlags == 0;
    if (v <= Version::R14)
        d.WriteB(byLayerLt);
    // Links are always stored: the chain of the owner need not follow the handles.
    if (v < Version::R2004)
        d.WriteB(false);
    d.WriteENC(e.color);
    d.WriteBD(e.linetypeScale);
    if (v >= Version::R2000) {
        d.WriteBB(uint8_t(e.linetypeFlags));
        d.WriteBB(uint8_t(e.plotStyleFlags));
    }
    if (v >= Version::R2007) {
        d.WriteBB(uint8_t(e.materialFlags));
        d.WriteRC(0); // casts and receives shadows
    }
    if (v >= Version::R2010) {
        d.WriteB(false); // no full, face or edge visual style
        d.WriteB(false);
        d.WriteB(false);
    }
    d.WriteBS(e.invisible ? 1 : 0);
    if (v >= Version::R2000)
        d.WriteRC(uint8_t(e.lineweight));

    BitWriter& h = m_hdl;
    if (e.entmode == 0)
        h.WriteH(4, head.owner);
    for (uint64_t r : head.reactors)
        h.WriteH(4, r);
    if (head.xdict || v < Version::R2004)
        h.WriteH(3, head.xdict);
    if (v <= Version::R14) {
        h.WriteH(5, e.layer);
        if (!byLayerLt)
            h.WriteH(5, e.linetype);
    }
    if (v < Version::R2004) {
        h.WriteH(4, e.prev);
        h.WriteH(4, e.next);
    }
    if (v >= Version::R2004 && e.color.hasBookHandle)
        h.WriteH(5, e.bookColor);
    if (v >= Version::R2000) {
        h.WriteH(5, e.layer);
        if (e.linetypeFlags == 3)
            h.WriteH(5, e.linetype);
    }
    if (v >= Version::R2007 && e.materialFlags == 3)
        h.WriteH(5, e.material);
    if (v >= Version::R2000 && e.plotStyleFlags == 3)
        h.WriteH(5, e.plotStyle);
}

EncodedObject ObjectWriter::Finish() {
    // The size comes first, so it is worked out from the streams' lengths and the object
    // is then written once into its own buffer.
    Version v = m_ctx.version;
    size_t handlesAt = m_dat.bitPos();
    if (v >= Version::R2007) {
        const size_t strBits = m_str.bitPos();
        handlesAt += strBits == 0 ? 1 : strBits + (strBits >= 0x8000 ? 32 : 16) + 1;
    }
    const size_t size = (handlesAt + m_hdl.bitPos() + 7) >> 3;

    BitWriter out(v);
    out.Reserve(size + 12);
    out.WriteMS(uint32_t(size));
    if (v >= Version::R2010)
        out.WriteUMC(uint64_t(size * 8 - handlesAt));
    const size_t bodyAt = out.bitPos();
    out.Append(m_dat);
    if (v >= Version::R2007)
        AppendStringStream(out, m_str);
    if (v <= Version::R2007)
        out.PatchRL(bodyAt + m_sizeAt, uint32_t(handlesAt));
    out.Append(m_hdl);
    out.WriteCrc16(0xC0C1, 0);
    return EncodedObject{m_handle, out.TakeBytes()};
}

} // namespace cad::dwg
