#include "ClassesWriter.h"

#include "../src/TextCodec.h"
#include "BitWriter.h"
#include "FieldKinds.h"
#include "SectionFrame.h"
#include "StringStream.h"
#include "TextCodec.h"
#include "cad/Drawing.h"

namespace cad::dwg {
namespace {

// The kinds the writer stores as classes somewhere, with the class name and flags files
// give them; `fixed` is their type from `fixedSince` on. The application that defines a
// class is taken from the source's classes where it has one.
struct KnownClass {
    const char* dxf;
    const char* cpp;
    int proxyFlags;
    bool entity;
    int fixed = 0;
    Version fixedSince = Version::Unknown;
};

constexpr KnownClass kKnown[] = {
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 0, false},
    {"ACDBPLACEHOLDER", "AcDbPlaceHolder", 0, false, 80, Version::R2004},
    {"LAYOUT", "AcDbLayout", 0, false, 82, Version::R2004},
    {"DICTIONARYVAR", "AcDbDictionaryVar", 0, false},
    {"XRECORD", "AcDbXrecord", 0, false, 79, Version::R2000},
    {"LWPOLYLINE", "AcDbPolyline", 0, true, 77, Version::R2000},
    {"HATCH", "AcDbHatch", 0, true, 78, Version::R2000},
    {"SCALE", "AcDbScale", 1153, false},
    {"SORTENTSTABLE", "AcDbSortentsTable", 0, false},
    {"IMAGE", "AcDbRasterImage", 127, true},
    {"IMAGEDEF", "AcDbRasterImageDef", 0, false},
    {"IMAGEDEF_REACTOR", "AcDbRasterImageDefReactor", 1, false},
    {"RASTERVARIABLES", "AcDbRasterVariables", 0, false},
    {"WIPEOUT", "AcDbWipeout", 2175, true},
    {"WIPEOUTVARIABLES", "AcDbWipeoutVariables", 0, false},
    {"ARC_DIMENSION", "AcDbArcDimension", 1025, true},
    {"ACAD_TABLE", "AcDbTable", 1025, true},
    {"OLE2FRAME", "AcDbOle2Frame", 0, true, 74, Version::R13},
    {"MLEADERSTYLE", "AcDbMLeaderStyle", 4095, false},
    {"MULTILEADER", "AcDbMLeader", 1025, true},
    {"LIGHT", "AcDbLight", 1025, true},
    {"MESH", "AcDbSubDMesh", 0, true},
    {"HELIX", "AcDbHelix", 4095, true},
    {"PDFUNDERLAY", "AcDbPdfReference", 4095, true},
    {"DWFUNDERLAY", "AcDbDwfReference", 4095, true},
    {"DGNUNDERLAY", "AcDbDgnReference", 4095, true},
    {"PDFDEFINITION", "AcDbPdfDefinition", 1153, false},
    {"DWFDEFINITION", "AcDbDwfDefinition", 1153, false},
    {"DGNDEFINITION", "AcDbDgnDefinition", 1153, false},
    {"VISUALSTYLE", "AcDbVisualStyle", 4095, false},
    {"MATERIAL", "AcDbMaterial", 1153, false},
    {"SUN", "AcDbSun", 1153, false},
    {"ACDBDETAILVIEWSTYLE", "AcDbDetailViewStyle", 1025, false},
    {"ACDBSECTIONVIEWSTYLE", "AcDbSectionViewStyle", 1025, false},
    {"DIMASSOC", "AcDbDimAssoc", 0, false},
    {"SPATIAL_FILTER", "AcDbSpatialFilter", 0, false},
};

// Fixed types of the non-entity kinds every version has.
struct Fixed {
    const char* dxf;
    int type;
};
constexpr Fixed kFixed[] = {{"DICTIONARY", 42}, {"GROUP", 72}, {"MLINESTYLE", 73}};

const KnownClass* Known(std::string_view dxf) {
    for (const KnownClass& k : kKnown)
        if (dxf == k.dxf)
            return &k;
    return nullptr;
}

// A class of the source's CLASSES section (groups 1 dxf, 2 cpp, 3 app, 90 flags, 281
// entity) for a kind this writer has no entry for.
bool FromSource(const cad::Drawing& d, std::string_view dxf, ClassDef& out) {
    for (const cad::ClassDef& c : d.classes) {
        ClassDef def;
        for (const Tag& t : c.tags) {
            if (t.code == 1)
                def.dxfName = t.value;
            else if (t.code == 2)
                def.cppName = t.value;
            else if (t.code == 3)
                def.appName = t.value;
            else if (t.code == 90)
                def.proxyFlags = int(t.AsInt());
            else if (t.code == 281)
                def.isEntity = t.AsInt() != 0;
        }
        if (def.dxfName == dxf) {
            out = def;
            return true;
        }
    }
    return false;
}

} // namespace

int FixedType(std::string_view dxfName, Version v) {
    for (const Fixed& f : kFixed)
        if (dxfName == f.dxf)
            return f.type;
    if (const KnownClass* k = Known(dxfName); k && k->fixed && v >= k->fixedSince)
        return k->fixed;
    return 0;
}

ClassRegistry::ClassRegistry(Version v, const cad::Drawing& d) : m_version(v), m_drawing(d) {}

int ClassRegistry::ClassOf(std::string_view dxfName) {
    for (const ClassDef& c : m_classes)
        if (c.dxfName == dxfName)
            return c.number;
    ClassDef def;
    const bool inSource = FromSource(m_drawing, dxfName, def);
    if (const KnownClass* k = Known(dxfName)) {
        def.dxfName = k->dxf;
        def.cppName = k->cpp;
        def.proxyFlags = k->proxyFlags;
        def.isEntity = k->entity;
    } else if (const FieldKind* f = FieldKindOf(dxfName); f && !inSource) {
        def.dxfName = f->dxf;
        def.cppName = f->cpp;
        def.appName = f->app;
        def.proxyFlags = f->proxyFlags;
    } else if (!inSource) {
        return 0;
    }
    def.number = 500 + int(m_classes.size());
    m_classes.push_back(std::move(def));
    return m_classes.back().number;
}

int ClassRegistry::TypeOf(std::string_view dxfName) {
    if (int t = FixedType(dxfName, m_version))
        return t;
    return ClassOf(dxfName);
}

void ClassRegistry::Count(int type) {
    if (type >= 500 && size_t(type - 500) < m_classes.size())
        ++m_classes[size_t(type - 500)].instances;
}

std::vector<uint8_t> WriteClassesSection(const std::vector<ClassDef>& classes, Version v,
                                         int maintenance, int codePage) {
    cad::TextEncoder text(CodePageName(codePage));
    BitWriter dat(v), str(v);
    dat.setTextEncoder(&text);
    const bool split = v >= Version::R2007;
    auto tv = [&](const std::string& s) {
        if (split)
            str.WriteTU(s);
        else
            dat.WriteT8(s);
    };
    if (split)
        dat.WriteRL(0); // the size in bits of data and strings, patched below
    if (v >= Version::R2004) {
        dat.WriteBS(499 + int(classes.size())); // the highest class number
        dat.WriteRC(0);
        dat.WriteRC(0);
        dat.WriteB(true);
    }
    for (const ClassDef& c : classes) {
        dat.WriteBS(c.number);
        dat.WriteBS(c.proxyFlags);
        tv(c.appName);
        tv(c.cppName);
        tv(c.dxfName);
        dat.WriteB(c.wasZombie);
        dat.WriteBS(c.isEntity ? 0x1F2 : 0x1F3);
        if (v >= Version::R2004) {
            dat.WriteBL(c.instances);
            dat.WriteBS(22); // the release and maintenance the class dates from, as the
            dat.WriteBS(42); // writing program gives its own classes
            dat.WriteBL(0);
            dat.WriteBL(0);
        }
    }
    if (split) {
        AppendStringStream(dat, str);
        dat.PatchRL(0, uint32_t(dat.bitPos()));
    }
    dat.alignByte();
    std::vector<uint8_t> body = dat.TakeBytes();
    return FrameSection(kClassesSentinel, body, v, maintenance);
}

} // namespace cad::dwg
