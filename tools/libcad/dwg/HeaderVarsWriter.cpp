#include "HeaderVarsWriter.h"

#include <cmath>
#include <cstdlib>

#include "../src/TextCodec.h"
#include "BitWriter.h"
#include "ObjectWriter.h"
#include "SectionFrame.h"
#include "StringStream.h"
#include "TextCodec.h"
#include "cad/Drawing.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

constexpr double kRadiansPerDegree = 0.017453292519943295;

bool Stored(const HeaderVarDef& d, Version v) {
    return v >= d.since && v <= d.until;
}

// "x,y,z" (missing parts 0).
void ParseNumbers(const char* s, HeaderValue& out) {
    char* end = nullptr;
    double* parts[] = {&out.x, &out.y, &out.z};
    for (double* p : parts) {
        *p = std::strtod(s, &end);
        if (*end != ',')
            return;
        s = end + 1;
    }
}

// Julian dates and durations: whole days, then milliseconds into the day.
void WriteDays(BitWriter& w, double days) {
    double whole = std::floor(days);
    w.WriteBL(int32_t(whole));
    w.WriteBL(int32_t(std::llround((days - whole) * 86400000.0)));
}

class Values {
  public:
    explicit Values(const Drawing& d) : m_d(d) {}
    const Tags* Find(const char* name) const {
        if (!*name)
            return nullptr;
        const HeaderVar* h = m_d.FindHeader(std::string("$") + name);
        return h && !h->values.empty() ? &h->values : nullptr;
    }
    // The group with `code` of a variable, or null.
    const Tag* Group(const char* name, int code) const {
        if (const Tags* t = Find(name))
            for (const Tag& g : *t)
                if (g.code == code)
                    return &g;
        return nullptr;
    }

  private:
    const Drawing& m_d;
};

// The flags word of 2000 and later from its eight DXF variables.
uint32_t LineweightFlags(const Values& vals, uint32_t def) {
    uint32_t f = def;
    auto set = [&](uint32_t mask, int shift, const char* name, bool inverted = false) {
        if (const Tags* t = vals.Find(name)) {
            uint32_t v = uint32_t(t->front().AsInt());
            if (inverted)
                v = v ? 0 : 1;
            f = (f & ~mask) | ((v << shift) & mask);
        }
    };
    if (const Tags* t = vals.Find("CELWEIGHT"))
        f = (f & ~0x1Fu) | uint32_t(LineweightIndex(int(t->front().AsInt())));
    set(0x60, 5, "ENDCAPS");
    set(0x180, 7, "JOINSTYLE");
    set(0x200, 9, "LWDISPLAY", true);
    set(0x400, 10, "XEDIT", true);
    set(0x800, 11, "EXTNAMES");
    set(0x2000, 13, "PSTYLEMODE");
    set(0x4000, 14, "OLESTARTUP");
    return f;
}

} // namespace

std::vector<HeaderValue> DefaultHeaderValues() {
    std::vector<HeaderValue> out;
    for (const HeaderVarDef& d : HeaderVarTable()) {
        HeaderValue v;
        if (d.code == HvCode::TV)
            v.text = d.def;
        else if (d.code == HvCode::Cmc)
            v.color.index = std::atoi(d.def);
        else
            ParseNumbers(d.def, v);
        out.push_back(std::move(v));
    }
    return out;
}

std::vector<HeaderValue> HeaderValuesOf(const Drawing& d, const HeaderHandles& handles,
                                        uint64_t handseed) {
    std::vector<HeaderValue> out = DefaultHeaderValues();
    const Values vals(d);
    auto table = HeaderVarTable();
    for (size_t i = 0; i < table.size(); ++i) {
        const HeaderVarDef& def = table[i];
        HeaderValue& v = out[i];
        const Tags* t = vals.Find(def.name);
        switch (def.code) {
        case HvCode::Seed:
            v.handle = handseed;
            break;
        case HvCode::H:
        case HvCode::PsnHandle:
            if (def.ref == HvRef::Root)
                v.handle = handles.Find(HvRef::Root, def.name);
            else if (t && def.ref != HvRef::None)
                v.handle = handles.Find(def.ref, t->front().value);
            else if (def.ref != HvRef::None && def.ref != HvRef::Object)
                v.handle = handles.Find(def.ref, "");
            break;
        case HvCode::LwFlags:
            v.x = double(LineweightFlags(vals, uint32_t(v.x)));
            break;
        case HvCode::TV:
            if (t)
                v.text = t->front().value;
            break;
        case HvCode::Cmc:
            if (const Tag* g = vals.Group(def.name, 62); g)
                v.color.index = int(g->AsInt());
            else if (t)
                v.color.index = int(t->front().AsInt());
            if (const Tag* g = vals.Group(def.name, 420))
                v.color.rgb = int32_t(g->AsInt() & 0xFFFFFF);
            if (const Tag* g = vals.Group(def.name, 430))
                v.color.name = g->value;
            break;
        case HvCode::P2:
        case HvCode::P3:
            if (const Tag* g = vals.Group(def.name, 10))
                v.x = g->AsDouble();
            if (const Tag* g = vals.Group(def.name, 20))
                v.y = g->AsDouble();
            if (const Tag* g = vals.Group(def.name, 30))
                v.z = g->AsDouble();
            break;
        case HvCode::Angle:
            if (t)
                v.x = t->front().AsDouble() * kRadiansPerDegree;
            break;
        case HvCode::BD:
        case HvCode::Date:
        case HvCode::Days:
            if (t)
                v.x = t->front().AsDouble();
            break;
        default: // integers and flags
            if (t)
                v.x = double(t->front().AsInt());
            break;
        }
    }
    return out;
}

std::vector<uint8_t> WriteHeaderVarsSection(std::span<const HeaderValue> values, Version v,
                                            int maintenance, int codePage) {
    cad::TextEncoder text(CodePageName(codePage));
    BitWriter dat(v), str(v), hdl(v);
    dat.setTextEncoder(&text);
    const bool split = v >= Version::R2007;
    BitWriter& strings = split ? str : dat;
    BitWriter& handles = split ? hdl : dat;
    if (split)
        dat.WriteRL(0); // the size in bits of data and strings, patched below
    auto table = HeaderVarTable();
    int plotStyleType = 0;
    for (size_t i = 0; i < table.size() && i < values.size(); ++i) {
        const HeaderVarDef& def = table[i];
        if (!Stored(def, v))
            continue;
        const HeaderValue& x = values[i];
        switch (def.code) {
        case HvCode::B:
            dat.WriteB(x.x != 0);
            break;
        case HvCode::BS:
            dat.WriteBS(int(x.x));
            if (std::string_view(def.name) == "CEPSNTYPE")
                plotStyleType = int(x.x);
            break;
        case HvCode::BL:
        case HvCode::LwFlags:
            dat.WriteBL(int32_t(int64_t(x.x)));
            break;
        case HvCode::BLL:
            dat.WriteBLL(uint64_t(x.x));
            break;
        case HvCode::BD:
        case HvCode::Angle:
            dat.WriteBD(x.x);
            break;
        case HvCode::RC:
            dat.WriteRC(uint8_t(int(x.x)));
            break;
        case HvCode::TV:
            if (split)
                strings.WriteTU(x.text);
            else
                dat.WriteT8(x.text);
            break;
        case HvCode::Date:
        case HvCode::Days:
            WriteDays(dat, x.x);
            break;
        case HvCode::Cmc:
            dat.WriteCMC(x.color, split ? &str : nullptr);
            break;
        case HvCode::P2:
            dat.WriteRD2(Point2{x.x, x.y});
            break;
        case HvCode::P3:
            dat.WriteBD3(Point3{x.x, x.y, x.z});
            break;
        case HvCode::Seed:
            dat.WriteH(0, x.handle);
            break;
        case HvCode::PsnHandle:
            if (plotStyleType == 3)
                handles.WriteH(def.handleCode, x.handle);
            break;
        case HvCode::H:
            handles.WriteH(def.handleCode, x.handle);
            break;
        }
    }
    if (split) {
        AppendStringStream(dat, str);
        dat.PatchRL(0, uint32_t(dat.bitPos()));
        dat.Append(hdl);
    }
    dat.alignByte();
    std::vector<uint8_t> body = dat.TakeBytes();
    return FrameSection(kHeaderSentinel, body, v, maintenance);
}

} // namespace cad::dwg
