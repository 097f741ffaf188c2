// The header variables read through the writer's table (HeaderVarTable.cpp): every stored
// variable, and its DXF form for the drawing model.
#include "HeaderVarsWriter.h"

#include <string_view>

#include "Streams.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

// DXF group codes that differ from the one the stored code implies (HeaderDxfCode).
struct CodeOverride {
    std::string_view name;
    int code;
};
constexpr CodeOverride kDxfCodes[] = {
    {"FINGERPRINTGUID", 2},
    {"VERSIONGUID", 2},
    {"TIMEZONE", 70},
    {"DIMCLRD", 70},
    {"DIMCLRE", 70},
    {"DIMCLRT", 70},
    {"CMATERIAL", 347},
    {"INTERFEREOBJVS", 345},
    {"INTERFEREVPVS", 346},
    {"DRAGVS", 349},
    {"CPSNID", 390},
    {"CEPSNTYPE", 380},
    {"CAMERADISPLAY", 290},
    {"SORTENTS", 280},
    {"INDEXCTL", 280},
    {"HIDETEXT", 280},
    {"XCLIPFRAME", 280},
    {"DIMASSOC", 280},
    {"HALOGAP", 280},
    {"OBSCUREDLTYPE", 280},
    {"INTERSECTIONDISPLAY", 280},
    {"SOLIDHIST", 280},
    {"SHOWHIST", 280},
    {"LOFTNORMALS", 280},
    {"LIGHTGLYPHDISPLAY", 280},
    {"TILEMODELIGHTSYNCH", 280},
    {"DWFFRAME", 280},
    {"DGNFRAME", 280},
    {"CSHADOW", 280},
};

int Override(std::string_view name, int code) {
    for (const CodeOverride& o : kDxfCodes)
        if (o.name == name)
            return o.code;
    return code;
}

// The lineweight of a stored index, in 1/100 mm (-1 ByLayer, -2 ByBlock, -3 Default).
int LineweightOf(int index) {
    static const int kLw[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                              53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return index < 24 ? kLw[index] : index == 29 ? -1 : index == 30 ? -2 : -3;
}

} // namespace

int HeaderDxfCode(const HeaderVarDef& d) {
    int code = 70;
    switch (d.code) {
    case HvCode::BL:
        code = 90;
        break;
    case HvCode::BLL:
        code = 160;
        break;
    case HvCode::BD:
    case HvCode::Date:
    case HvCode::Days:
        code = 40;
        break;
    case HvCode::Angle:
        code = 50;
        break;
    case HvCode::TV:
        code = 1;
        break;
    case HvCode::Cmc:
        code = 62;
        break;
    case HvCode::P2:
    case HvCode::P3:
        code = 10;
        break;
    case HvCode::H:
    case HvCode::PsnHandle:
        switch (d.ref) {
        case HvRef::Layer:
            code = 8;
            break;
        case HvRef::Style:
            code = 7;
            break;
        case HvRef::Linetype:
            code = 6;
            break;
        case HvRef::Block:
            code = 1;
            break;
        case HvRef::DimStyle:
        case HvRef::MLStyle:
        case HvRef::Ucs:
            code = 2;
            break;
        case HvRef::Object:
            code = 340;
            break;
        default:
            return 0; // the plan's own handles: not a variable of the drawing
        }
        break;
    case HvCode::Seed:
    case HvCode::LwFlags:
        return 0; // written apart
    default:
        break;
    }
    return Override(d.name, code);
}

void DecodeHeaderValues(Streams& s, Version v, std::vector<HeaderValue>& values,
                        HeaderLayout* layout) {
    auto table = HeaderVarTable();
    values = DefaultHeaderValues();
    if (layout) {
        layout->dataStart = s.dat.bitPos();
        layout->starts.assign(table.size(), 0);
        layout->ends.assign(table.size(), 0);
    }
    int plotStyleType = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const HeaderVarDef& def = table[i];
        if (v < def.since || v > def.until)
            continue;
        HeaderValue& x = values[i];
        if (layout)
            layout->starts[i] = s.dat.bitPos();
        switch (def.code) {
        case HvCode::B:
            x.x = s.dat.B();
            break;
        case HvCode::BS:
            x.x = s.dat.BS();
            if (std::string_view(def.name) == "CEPSNTYPE")
                plotStyleType = int(x.x);
            break;
        case HvCode::BL:
        case HvCode::LwFlags:
            x.x = s.dat.BL();
            break;
        case HvCode::BLL:
            x.x = double(s.dat.BLL());
            break;
        case HvCode::BD:
        case HvCode::Angle:
            x.x = s.dat.BD();
            break;
        case HvCode::RC:
            x.x = s.dat.RC();
            break;
        case HvCode::TV:
            x.text = s.TV();
            break;
        case HvCode::Date:
        case HvCode::Days: {
            double day = s.dat.BL();
            x.x = day + s.dat.BL() / 86400000.0;
            break;
        }
        case HvCode::Cmc:
            x.color = s.CMC();
            break;
        case HvCode::P2: {
            Point2 p = s.dat.RD2();
            x.x = p.x, x.y = p.y;
            break;
        }
        case HvCode::P3: {
            Point3 p = s.dat.BD3();
            x.x = p.x, x.y = p.y, x.z = p.z;
            break;
        }
        case HvCode::Seed:
            x.handle = s.dat.H().value;
            break;
        case HvCode::PsnHandle:
            if (plotStyleType == 3)
                x.handle = s.Hd().value;
            break;
        case HvCode::H:
            x.handle = s.Hd().value;
            break;
        }
        if (layout)
            layout->ends[i] = s.dat.bitPos();
    }
    if (layout) {
        layout->dataEnd = s.dat.bitPos();
        layout->handlesEnd = s.hdl().bitPos();
    }
}

std::vector<cad::HeaderVar> HeaderVarsOfValues(std::span<const HeaderValue> values, Version v,
                                               const std::function<std::string(uint64_t)>& nameOf) {
    std::vector<cad::HeaderVar> out;
    auto table = HeaderVarTable();
    auto add = [&](std::string_view name, Tags t) {
        out.push_back({"$" + std::string(name), std::move(t)});
    };
    for (size_t i = 0; i < table.size() && i < values.size(); ++i) {
        const HeaderVarDef& def = table[i];
        if (!*def.name || v < def.since || v > def.until)
            continue;
        const HeaderValue& x = values[i];
        if (def.code == HvCode::LwFlags) {
            const uint32_t f = uint32_t(int64_t(x.x));
            add("CELWEIGHT", {Tag(370, LineweightOf(int(f & 0x1F)))});
            add("ENDCAPS", {Tag(280, int((f >> 5) & 3))});
            add("JOINSTYLE", {Tag(280, int((f >> 7) & 3))});
            add("LWDISPLAY", {Tag(290, (f & 0x200) ? 0 : 1)});
            add("XEDIT", {Tag(290, (f & 0x400) ? 0 : 1)});
            add("EXTNAMES", {Tag(290, int((f >> 11) & 1))});
            add("PSTYLEMODE", {Tag(290, int((f >> 13) & 1))});
            add("OLESTARTUP", {Tag(290, int((f >> 14) & 1))});
            continue;
        }
        const int code = HeaderDxfCode(def);
        if (code == 0)
            continue;
        switch (def.code) {
        case HvCode::TV:
            add(def.name, {Tag(code, x.text)});
            break;
        case HvCode::Cmc: {
            Tags t{Tag(code, x.color.index)};
            if (x.color.rgb >= 0)
                t.push_back(Tag(420, int(x.color.rgb)));
            if (!x.color.name.empty())
                t.push_back(Tag(430, x.color.name));
            add(def.name, std::move(t));
            break;
        }
        case HvCode::P2:
            add(def.name, {Tag(10, x.x), Tag(20, x.y)});
            break;
        case HvCode::P3:
            add(def.name, {Tag(10, x.x), Tag(20, x.y), Tag(30, x.z)});
            break;
        case HvCode::H:
        case HvCode::PsnHandle:
            if (def.ref == HvRef::Object) {
                if (x.handle)
                    add(def.name, {Tag(code, FormatHandle(x.handle))});
            } else if (std::string n = x.handle ? nameOf(x.handle) : ""; !n.empty()) {
                add(def.name, {Tag(code, n)});
            }
            break;
        case HvCode::Angle:
            add(def.name, {Tag(code, x.x * kDegreesPerRadian)});
            break;
        case HvCode::BD:
        case HvCode::Date:
        case HvCode::Days:
            add(def.name, {Tag(code, x.x)});
            break;
        case HvCode::BLL:
            add(def.name, {Tag(code, (long long)(x.x))});
            break;
        default:
            add(def.name, {Tag(code, int(int64_t(x.x)))});
            break;
        }
    }
    return out;
}

} // namespace cad::dwg
