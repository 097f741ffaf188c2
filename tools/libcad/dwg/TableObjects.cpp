// Non-graphical objects: table records, their control objects, dictionaries.
#include <cstring>

#include "FieldKinds.h"
#include "ObjectReader.h"
#include "DimAssoc.h"
#include "StyleObjects.h"
#include "TableFamily.h"
#include "TextCodec.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

Vec3 V(const Point3& p) {
    return Vec3{p.x, p.y, p.z};
}

int LineweightFromIndex(int i) {
    static const int kLw[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                              53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    if (i >= 0 && i < 24)
        return kLw[i];
    return i == 29 ? lineweight::ByLayer : i == 30 ? lineweight::ByBlock : lineweight::Default;
}

// Name and xref flags shared by every table record.
void ReadRecordCommon(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    o.name = s.TV();
    // Files with a string stream keep only the xref index here.
    bool b64 = s.unicode() ? false : r.B();
    r.BS(); // xref index + 1
    bool xdep = s.unicode() ? false : r.B();
    o.flags = (b64 ? 64 : 0) | (xdep ? 16 : 0);
}

std::vector<uint64_t> Handles(Streams& s, const DwgObject& o, uint64_t n) {
    if (n * 8 > s.hdl().bitsLeft())
        throw DwgError("handle count larger than the object");
    std::vector<uint64_t> out;
    out.reserve(size_t(n));
    for (uint64_t i = 0; i < n; ++i)
        out.push_back(s.Hd().Resolve(o.handle));
    return out;
}

void ReadBlockHeader(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    o.kind = DwgObject::Kind::BlockHeader;
    ReadRecordCommon(s, o);
    bool anon = r.B(), hasAtt = r.B(), isXref = r.B(), overlay = r.B();
    o.flags |= (anon ? 1 : 0) | (hasAtt ? 2 : 0) | (isXref ? 4 : 0) | (overlay ? 8 : 0);
    if (v >= Version::R2000)
        r.B(); // loaded
    uint32_t owned = 0;
    if (v >= Version::R2004)
        owned = uint32_t(r.BL());
    o.base = V(r.BD3());
    o.xrefPath = s.TV();
    uint32_t inserts = 0;
    if (v >= Version::R2000) {
        for (int guard = 0; guard < 1000000 && r.RC() != 0; ++guard)
            ++inserts;
        o.description = s.TV();
        uint32_t preview = uint32_t(r.BL());
        if (preview > r.bitsLeft() / 8)
            throw DwgError("block preview runs past the object");
        r.SkipBits(size_t(preview) * 8);
    }
    if (v >= Version::R2007) {
        o.insertUnits = r.BS();
        o.explodable = r.B() ? 1 : 0;
        o.scalable = r.RC();
    }
    s.Hd(); // null
    o.blockBeginH = s.Hd().Resolve(o.handle);
    if (v >= Version::R2004) {
        o.owned = Handles(s, o, owned);
    } else if (!isXref && !overlay) {
        o.firstH = s.Hd().Resolve(o.handle);
        o.lastH = s.Hd().Resolve(o.handle);
    }
    o.blockEndH = s.Hd().Resolve(o.handle);
    if (v >= Version::R2000) {
        Handles(s, o, inserts);
        o.layoutH = s.Hd().Resolve(o.handle);
    }
}

void ReadLayer(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    o.kind = DwgObject::Kind::Layer;
    ReadRecordCommon(s, o);
    Layer& l = o.Rec().layer;
    bool on = true;
    if (v <= Version::R14) {
        bool frozen = r.B();
        // The bit is set for a layer that is off, as bit 2 of the later flags is;
        // the corpus's R13 and R14 saves of drawings whose layers are all on have
        // it clear.
        on = !r.B();
        bool frzNew = r.B();
        bool locked = r.B();
        o.flags |= (frozen ? 1 : 0) | (frzNew ? 2 : 0) | (locked ? 4 : 0);
    } else {
        int f = r.BS();
        o.flags |= ((f & 1) ? 1 : 0) | ((f & 4) ? 2 : 0) | ((f & 8) ? 4 : 0);
        on = !(f & 2);
        l.plot = (f & 16) != 0;
        l.lineweight = LineweightFromIndex((f & 0x3E0) >> 5);
    }
    Color c = s.CMC();
    l.color.index = c.index;
    l.color.rgb = c.rgb;
    l.color.bookName = c.name;
    // Off layers keep a negative colour index, as in DXF.
    if (c.index < 0) {
        on = false;
        l.color.index = -c.index;
    }
    if (!on)
        l.color.index = -l.color.index;
    s.Hd(); // xref block
    if (v >= Version::R2000)
        o.plotStyleH = s.Hd().Resolve(o.handle);
    if (v >= Version::R2007)
        o.materialH = s.Hd().Resolve(o.handle);
    o.ltypeH = s.Hd().Resolve(o.handle);
}

void ReadStyle(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    o.kind = DwgObject::Kind::TextStyle;
    ReadRecordCommon(s, o);
    TextStyle& t = o.Rec().style;
    bool vertical = r.B(), shape = r.B();
    o.flags |= (vertical ? 4 : 0) | (shape ? 1 : 0);
    t.height = r.BD();
    t.widthFactor = r.BD();
    t.oblique = Deg(r.BD());
    t.generation = r.RC();
    t.lastHeight = r.BD();
    t.font = s.TV();
    t.bigFont = s.TV();
}

void ReadLinetype(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    o.kind = DwgObject::Kind::Linetype;
    ReadRecordCommon(s, o);
    Linetype& lt = o.Rec().linetype;
    lt.description = s.TV();
    lt.patternLength = r.BD();
    r.RC(); // alignment 'A'
    int n = r.RC();
    bool hasText = false;
    for (int i = 0; i < n; ++i) {
        LinetypeElement el;
        el.length = r.BD();
        el.shape = r.BS();
        el.offsetX = r.RD();
        el.offsetY = r.RD();
        el.scale = r.BD();
        el.rotation = Deg(r.BD());
        el.type = r.BS();
        if (el.type & 2)
            hasText = true;
        lt.elements.push_back(el);
    }
    // The text area: fixed 256 bytes up to R2004, 512 (UTF-16) later when used.
    std::vector<uint8_t> area;
    if (v <= Version::R2004) {
        area.resize(256);
        r.Bytes(area.data(), area.size());
    } else if (hasText) {
        area.resize(512);
        r.Bytes(area.data(), area.size());
    }
    for (auto& el : lt.elements) {
        if (!(el.type & 2) || area.empty())
            continue;
        size_t at = size_t(el.shape);
        if (v <= Version::R2004) {
            std::string txt;
            while (at < area.size() && area[at] != 0)
                txt += char(area[at++]);
            el.text = txt;
        } else {
            size_t units = 0;
            while (at + 2 * units + 1 < area.size() &&
                   (area[at + 2 * units] | area[at + 2 * units + 1]))
                ++units;
            if (at < area.size())
                el.text = Utf16ToUtf8(area.data() + at, units);
        }
        el.shape = 0;
    }
    s.Hd(); // xref block
    for (auto& el : lt.elements)
        if (el.type & 6)
            el.styleHandle = FormatHandle(s.Hd().Resolve(o.handle));
        else
            s.Hd();
}

void ReadDictionary(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    o.kind = DwgObject::Kind::Dictionary;
    uint32_t n = uint32_t(r.BL());
    if (uint64_t(n) * 8 > s.hdl().bitsLeft())
        throw DwgError("dictionary larger than the object");
    // The class-defined variant (with a default entry) has the later
    // layout even in R13/R14 files.
    const bool later = v >= Version::R2000 || o.type != 42;
    if (v == Version::R14 && !later)
        r.RC();
    if (later) {
        o.flags = r.BS();       // cloning
        o.insertUnits = r.RC(); // hard owner flag, kept here
    }
    for (uint32_t i = 0; i < n; ++i)
        o.names.push_back(s.TV());
    o.owned = Handles(s, o, n);
}

void ReadControl(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    o.kind = DwgObject::Kind::Control;
    uint32_t n = uint32_t(r.BL());
    uint32_t extra = (o.type == 48 || o.type == 56) ? 2 : 0;
    o.owned = Handles(s, o, uint64_t(n) + extra);
}

void P2(Tags& t, int code, const Point2& p) {
    t.push_back(Tag(code, p.x));
    t.push_back(Tag(code + 10, p.y));
}
void P3(Tags& t, int code, const Point3& p) {
    t.push_back(Tag(code, p.x));
    t.push_back(Tag(code + 10, p.y));
    t.push_back(Tag(code + 20, p.z));
}

// LAYOUT: its plot settings and the layout proper, as DXF groups.
void ReadLayout(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Tags& t = o.tags;
    std::string pageSetup = s.TV(), printer = s.TV();
    int plotFlags = r.BS();
    double margins[4] = {r.BD(), r.BD(), r.BD(), r.BD()};
    double paperW = r.BD(), paperH = r.BD();
    std::string paperSize = s.TV();
    Point2 origin = r.BD2();
    int paperUnits = r.BS(), rotation = r.BS(), plotType = r.BS();
    Point2 winMin = r.BD2(), winMax = r.BD2();
    std::string viewName;
    if (v <= Version::R2000)
        viewName = r.T8();
    double realUnits = r.BD(), drawingUnits = r.BD();
    std::string styleSheet = s.TV();
    int scaleType = r.BS();
    double scaleFactor = r.BD();
    Point2 imageOrigin = r.BD2();
    int shadeMode = 0, shadeLevel = 0, shadeDpi = 0;
    if (v >= Version::R2004) {
        shadeMode = r.BS();
        shadeLevel = r.BS();
        shadeDpi = r.BS();
    }
    std::string name = s.TV();
    int tabOrder = r.BL();
    int flags = r.BS();
    Point3 ucsOrigin = r.BD3();
    Point2 limMin = r.RD2(), limMax = r.RD2();
    Point3 insBase = r.BD3(), ucsX = r.BD3(), ucsY = r.BD3();
    double elevation = r.BD();
    int orthoType = r.BS();
    Point3 extMin = r.BD3(), extMax = r.BD3();
    if (v >= Version::R2004) {
        r.BL(); // viewport count
        s.Hd(); // plot view
    }
    if (v >= Version::R2007)
        s.Hd(); // visual style
    uint64_t block = s.Hd().Resolve(o.handle);
    uint64_t lastViewport = s.Hd().Resolve(o.handle);

    o.name = name;
    t = {Tag(100, "AcDbPlotSettings"),
         Tag(1, pageSetup),
         Tag(2, printer),
         Tag(4, paperSize),
         Tag(6, viewName),
         Tag(40, margins[0]),
         Tag(41, margins[1]),
         Tag(42, margins[2]),
         Tag(43, margins[3]),
         Tag(44, paperW),
         Tag(45, paperH),
         Tag(46, origin.x),
         Tag(47, origin.y),
         Tag(48, winMin.x),
         Tag(49, winMin.y),
         Tag(140, winMax.x),
         Tag(141, winMax.y),
         Tag(142, realUnits),
         Tag(143, drawingUnits),
         Tag(70, plotFlags),
         Tag(72, paperUnits),
         Tag(73, rotation),
         Tag(74, plotType),
         Tag(7, styleSheet),
         Tag(75, scaleType)};
    t.push_back(Tag(147, scaleFactor));
    if (v >= Version::R2004) {
        t.push_back(Tag(76, shadeMode));
        t.push_back(Tag(77, shadeLevel));
        t.push_back(Tag(78, shadeDpi));
    }
    t.push_back(Tag(148, imageOrigin.x));
    t.push_back(Tag(149, imageOrigin.y));
    t.push_back(Tag(100, "AcDbLayout"));
    t.push_back(Tag(1, name));
    t.push_back(Tag(70, flags));
    t.push_back(Tag(71, tabOrder));
    P2(t, 10, limMin);
    P2(t, 11, limMax);
    P3(t, 12, insBase);
    P3(t, 14, extMin);
    P3(t, 15, extMax);
    t.push_back(Tag(146, elevation));
    P3(t, 13, ucsOrigin);
    P3(t, 16, ucsX);
    P3(t, 17, ucsY);
    t.push_back(Tag(76, orthoType));
    t.push_back(Tag(330, FormatHandle(block)));
    if (lastViewport)
        t.push_back(Tag(331, FormatHandle(lastViewport)));
    o.blockH = block;
    o.decoded = true;
}

// DIMSTYLE: its variables as the DXF groups of the record, in stored order.
void ReadDimStyle(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Tags& t = o.tags;
    auto b = [&](int code) { t.push_back(Tag(code, r.B() ? 1 : 0)); };
    auto rc = [&](int code) { t.push_back(Tag(code, int(r.RC()))); };
    auto bs = [&](int code) { t.push_back(Tag(code, int(r.BS()))); };
    auto bd = [&](int code) { t.push_back(Tag(code, r.BD())); };
    auto tv = [&](int code) { t.push_back(Tag(code, s.TV())); };
    auto color = [&](int code) {
        Color c = s.CMC();
        t.push_back(Tag(code, c.index));
    };
    if (v <= Version::R14) {
        for (int code : {71, 72, 73, 74, 75, 76, 170, 172, 173, 174, 175})
            b(code);
        rc(171);
        rc(78);
        b(281);
        b(282);
        rc(283);
        rc(280);
        rc(287);
        b(288);
        rc(284);
        rc(285);
        rc(286);
        rc(77);
        for (int code : {270, 275, 271, 272, 273, 274})
            bs(code);
        for (int code :
             {40, 41, 42, 43, 44, 45, 46, 47, 48, 140, 141, 142, 143, 144, 145, 146, 147})
            bd(code);
        tv(3);
        tv(4);
        tv(5);
        tv(6);
        tv(7); // block names (by name before R2000)
        color(176);
        color(177);
        color(178);
    } else {
        tv(3);
        tv(4);
        for (int code : {40, 41, 42, 43, 44, 45, 46, 47, 48})
            bd(code);
        if (v >= Version::R2007) {
            bd(49);
            bd(50);
            bs(69);
            s.CMC(); // DIMTFILLCLR: its DXF group 70 would clash with the record flags
        }
        for (int code : {71, 72, 73, 74, 75, 76})
            b(code);
        bs(77);
        bs(78);
        bs(79);
        if (v >= Version::R2007)
            bs(90);
        for (int code : {140, 141, 142, 143, 144, 145, 146, 147, 148})
            bd(code);
        b(170);
        bs(171);
        b(172);
        b(173);
        b(174);
        b(175);
        color(176);
        color(177);
        color(178);
        for (int code : {179, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280})
            bs(code);
        b(281);
        b(282);
        bs(283);
        bs(284);
        bs(285);
        bs(286);
        b(288);
        bs(289); // DIMFIT of the file is DIMATFIT in DXF from 2000 on
        if (v >= Version::R2007)
            b(290);
        if (v >= Version::R2010) {
            b(295);
            r.BD();
            s.TV();
            r.BD();
            s.TV(); // alternate / primary sub-unit settings
        }
        bs(371);
        bs(372);
    }
    if (r.B())
        o.flags |= 1;
    s.Hd(); // xref block
    auto handle = [&](int code) {
        uint64_t h = s.Hd().Resolve(o.handle);
        if (h)
            t.push_back(Tag(code, FormatHandle(h)));
    };
    handle(340);
    if (v >= Version::R2000)
        for (int code : {341, 342, 343, 344})
            handle(code);
    if (v >= Version::R2007)
        for (int code : {345, 346, 347})
            handle(code);
}

// MLINESTYLE: name, flags, fill, and per line offset, colour, linetype. The
// linetype comes as a table index (handle from 2018); the assembler puts
// its name into the 6 groups, told by `names`.
void ReadMLineStyle(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Tags& t = o.tags;
    o.name = s.TV();
    std::string desc = s.TV();
    int f = r.BS();
    // The stored bits differ from the DXF ones in a few places.
    static const int kMap[][2] = {{1, 2},   {2, 1},     {16, 16},    {32, 64},
                                  {64, 32}, {256, 256}, {512, 1024}, {1024, 512}};
    int flags = 0;
    for (const auto& m : kMap)
        if (f & m[0])
            flags |= m[1];
    Color fill = s.CMC();
    double start = r.BD(), end = r.BD();
    int lines = r.RC();
    t = {Tag(100, "AcDbMlineStyle"), Tag(2, o.name),      Tag(70, flags),    Tag(3, desc),
         Tag(62, fill.index),        Tag(51, Deg(start)), Tag(52, Deg(end)), Tag(71, lines)};
    for (int i = 0; i < lines; ++i) {
        double offset = r.BD();
        Color c = s.CMC();
        t.push_back(Tag(49, offset));
        t.push_back(Tag(62, c.index));
        t.push_back(Tag(6, "BYLAYER"));
        if (v >= Version::R2018)
            o.names.push_back("h" + FormatHandle(s.Hd().Resolve(o.handle)));
        else
            o.names.push_back("i" + std::to_string(uint16_t(r.BS())));
    }
    o.decoded = true;
}

// GROUP: description, flags and its members (handles to entities).
void ReadGroup(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    std::string desc = s.TV();
    int unnamed = r.BS();
    int selectable = r.BS();
    uint32_t n = uint32_t(r.BL());
    o.tags = {Tag(100, "AcDbGroup"), Tag(300, desc), Tag(70, unnamed), Tag(71, selectable)};
    o.owned = Handles(s, o, n);
    o.decoded = true;
}

// IMAGEDEF (the file behind IMAGE entities) and its reactor.
void ReadImageDef(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    int version = r.BL();
    Point2 size = r.RD2();
    std::string path = s.TV();
    int loaded = r.B() ? 1 : 0;
    int units = r.RC();
    Point2 pixel = r.RD2();
    o.tags = {Tag(100, "AcDbRasterImageDef"),
              Tag(90, version),
              Tag(1, path),
              Tag(10, size.x),
              Tag(20, size.y),
              Tag(11, pixel.x),
              Tag(21, pixel.y),
              Tag(280, loaded),
              Tag(281, units)};
    o.decoded = true;
}

void ReadImageDefReactor(Streams& s, DwgObject& o) {
    o.tags = {Tag(100, "AcDbRasterImageDefReactor"), Tag(90, int(s.dat.BL()))};
    o.decoded = true;
}

// XRECORD: its groups are stored as (group code, value) pairs in a byte
// block, each value in the form its code calls for.
void ReadXRecord(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    uint32_t n = uint32_t(r.BL());
    if (n > r.bitsLeft() / 8)
        throw DwgError("xrecord data runs past the object");
    std::vector<uint8_t> d(n);
    r.Bytes(d.data(), n);
    int cloning = v >= Version::R2000 ? r.BS() : 1;
    Tags& t = o.tags;
    t = {Tag(100, "AcDbXrecord"), Tag(280, cloning)};
    size_t p = 0;
    auto need = [&](size_t k) {
        if (k > d.size() - p)
            throw DwgError("xrecord item runs past its data");
    };
    auto le = [&](size_t k) {
        need(k);
        uint64_t x = 0;
        for (size_t i = k; i-- > 0;)
            x = (x << 8) | d[p + i];
        p += k;
        return x;
    };
    auto real = [&]() {
        uint64_t bits = le(8);
        double x;
        std::memcpy(&x, &bits, 8);
        return x;
    };
    while (p + 2 <= d.size()) {
        int code = int(int16_t(le(2)));
        if (code >= 280 && code <= 289) { // 8-bit integers take one byte here
            t.push_back(Tag(code, int(int8_t(le(1)))));
            continue;
        }
        switch (TypeOfCode(code)) {
        case TagType::String: {
            if (v >= Version::R2007) {
                size_t len = size_t(le(2));
                need(len * 2);
                t.push_back(Tag(code, Utf16ToUtf8(&d[p], len)));
                p += len * 2;
            } else {
                size_t len = size_t(le(2));
                le(1); // code page
                need(len);
                std::string raw(d.begin() + long(p), d.begin() + long(p + len));
                t.push_back(Tag(code, CodePageToUtf8(raw, r.codePage())));
                p += len;
            }
            break;
        }
        case TagType::Double:
            if ((code >= 10 && code <= 18) || (code >= 1010 && code <= 1013)) {
                double x = real(), y = real(), z = real();
                t.push_back(Tag(code, x));
                t.push_back(Tag(code + 10, y));
                t.push_back(Tag(code + 20, z));
            } else if (code >= 50 && code <= 58) {
                t.push_back(Tag(code, Deg(real()))); // angles: radians here, degrees in DXF
            } else {
                t.push_back(Tag(code, real()));
            }
            break;
        case TagType::Int16:
            t.push_back(Tag(code, int(int16_t(le(2)))));
            break;
        case TagType::Int32:
            t.push_back(Tag(code, int(int32_t(le(4)))));
            break;
        case TagType::Int64:
            t.push_back(Tag(code, (long long)(le(8))));
            break;
        case TagType::Bool:
            t.push_back(Tag(code, int(le(1))));
            break;
        case TagType::Handle:
            t.push_back(Tag(code, FormatHandle(le(8))));
            break;
        case TagType::Binary: {
            size_t len = size_t(le(1));
            need(len);
            static const char* kHex = "0123456789ABCDEF";
            std::string hex;
            for (size_t i = 0; i < len; ++i) {
                hex += kHex[d[p + i] >> 4];
                hex += kHex[d[p + i] & 15];
            }
            p += len;
            t.push_back(Tag(code, hex));
            break;
        }
        }
    }
    o.decoded = true;
}

// DICTIONARYVAR (a named value of a dictionary) and SCALE (annotation scale).
void ReadDictionaryVar(Streams& s, DwgObject& o) {
    int schema = s.dat.RC();
    o.tags = {Tag(100, "DictionaryVariables"), Tag(280, schema), Tag(1, s.TV())};
    o.decoded = true;
}

// SORTENTSTABLE: the draw order of a block's entities, as (entity, sort handle) pairs;
// the sort handles sit in the data stream.
void ReadSortentsTable(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    uint32_t n = uint32_t(r.BL());
    if (uint64_t(n) * 8 > r.bitsLeft())
        throw DwgError("sort table larger than the object");
    std::vector<uint64_t> sort;
    for (uint32_t i = 0; i < n; ++i)
        sort.push_back(r.H().value);
    uint64_t block = s.Hd().Resolve(o.handle);
    std::vector<uint64_t> ents = Handles(s, o, n);
    o.tags = {Tag(100, "AcDbSortentsTable"), Tag(330, FormatHandle(block))};
    for (uint32_t i = 0; i < n; ++i) {
        o.tags.push_back(Tag(331, FormatHandle(ents[i])));
        o.tags.push_back(Tag(5, FormatHandle(sort[i])));
    }
    o.decoded = true;
}

// RASTERVARIABLES: how images show (frame, quality, units).
void ReadRasterVariables(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    int version = r.BL();
    int frame = r.BS(), quality = r.BS(), units = r.BS();
    o.tags = {Tag(100, "AcDbRasterVariables"), Tag(90, version), Tag(70, frame), Tag(71, quality),
              Tag(72, units)};
    o.decoded = true;
}

void ReadWipeoutVariables(Streams& s, DwgObject& o) {
    o.tags = {Tag(100, "AcDbWipeoutVariables"), Tag(70, int(s.dat.BS()))};
    o.decoded = true;
}

void ReadScale(Streams& s, DwgObject& o) {
    BitReader& r = s.dat;
    int unknown = r.BS();
    std::string name = s.TV();
    double paper = r.BD(), drawing = r.BD();
    int unit = r.B() ? 1 : 0;
    o.tags = {Tag(100, "AcDbScale"), Tag(70, unknown),  Tag(300, name),
              Tag(140, paper),       Tag(141, drawing), Tag(290, unit)};
    o.decoded = true;
}

// VIEW, UCS and VPORT records: their values as the DXF groups of the record (angles in
// degrees), in the order TableObjectsWriter.cpp stores them.
void ViewMode(BitReader& r, Tags& t, int extra) {
    int mode = (r.B() ? 1 : 0) | (r.B() ? 2 : 0) | (r.B() ? 4 : 0) | (r.B() ? 0 : 16);
    t.push_back(Tag(71, mode | extra));
}

void Lighting(Streams& s, Tags& t) {
    BitReader& r = s.dat;
    t.push_back(Tag(292, r.B() ? 1 : 0));
    t.push_back(Tag(282, int(r.RC())));
    t.push_back(Tag(141, r.BD()));
    t.push_back(Tag(142, r.BD()));
    t.push_back(Tag(63, s.CMC().index));
}

void OwnUcs(BitReader& r, Tags& t) {
    P3(t, 110, r.BD3());
    P3(t, 111, r.BD3());
    P3(t, 112, r.BD3());
    t.push_back(Tag(146, r.BD()));
    t.push_back(Tag(79, int(r.BS())));
}

void ReadView(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Tags& t = o.tags;
    t.push_back(Tag(40, r.BD()));
    t.push_back(Tag(41, r.BD()));
    P2(t, 10, r.RD2());
    P3(t, 12, r.BD3());
    P3(t, 11, r.BD3());
    t.push_back(Tag(50, Deg(r.BD())));
    t.push_back(Tag(42, r.BD()));
    t.push_back(Tag(43, r.BD()));
    t.push_back(Tag(44, r.BD()));
    ViewMode(r, t, 0);
    if (v >= Version::R2000)
        t.push_back(Tag(281, int(r.RC())));
    if (v >= Version::R2007)
        Lighting(s, t);
    if (r.B())
        o.flags |= 1; // paper space view
    if (v >= Version::R2000) {
        bool ucs = r.B();
        t.push_back(Tag(72, ucs ? 1 : 0));
        if (ucs)
            OwnUcs(r, t);
    }
    if (v >= Version::R2007)
        t.push_back(Tag(73, r.B() ? 1 : 0));
}

void ReadUcs(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Tags& t = o.tags;
    P3(t, 10, r.BD3());
    P3(t, 11, r.BD3());
    P3(t, 12, r.BD3());
    if (v >= Version::R2000) {
        t.push_back(Tag(146, r.BD()));
        t.push_back(Tag(79, int(r.BS())));
        t.push_back(Tag(71, int(r.BS())));
    }
}

void ReadVport(Streams& s, DwgObject& o, Version v) {
    BitReader& r = s.dat;
    Tags& t = o.tags;
    double height = r.BD();
    double aspect = r.BD(); // stored times the height
    Point2 center = r.RD2();
    Point3 target = r.BD3(), dir = r.BD3();
    double twist = r.BD(), lens = r.BD(), front = r.BD(), back = r.BD();
    Tags mode;
    ViewMode(r, mode, 0);
    Tags render;
    if (v >= Version::R2000)
        render.push_back(Tag(281, int(r.RC())));
    if (v >= Version::R2007)
        Lighting(s, render);
    Point2 lower = r.RD2(), upper = r.RD2();
    if (r.B())
        mode.front().value = std::to_string(mode.front().AsInt() | 8); // UCSFOLLOW
    t.push_back(Tag(72, int(r.BS())));
    t.push_back(Tag(73, r.B() ? 1 : 0));
    int icon = (r.B() ? 1 : 0) | (r.B() ? 2 : 0);
    t.push_back(Tag(74, icon));
    t.push_back(Tag(76, r.B() ? 1 : 0));
    P2(t, 15, r.RD2());
    t.push_back(Tag(75, r.B() ? 1 : 0));
    t.push_back(Tag(77, r.B() ? 1 : 0));
    t.push_back(Tag(78, int(r.BS())));
    t.push_back(Tag(50, Deg(r.BD())));
    P2(t, 13, r.RD2());
    P2(t, 14, r.RD2());
    if (v >= Version::R2000) {
        r.B();
        t.push_back(Tag(65, r.B() ? 1 : 0));
        OwnUcs(r, t);
    }
    if (v >= Version::R2007) {
        t.push_back(Tag(60, int(r.BS())));
        t.push_back(Tag(61, int(r.BS())));
    }
    Tags head;
    P2(head, 10, lower);
    P2(head, 11, upper);
    P2(head, 12, center);
    P3(head, 16, dir);
    P3(head, 17, target);
    head.push_back(Tag(40, height));
    head.push_back(Tag(41, height != 0 ? aspect / height : aspect));
    head.push_back(Tag(42, lens));
    head.push_back(Tag(43, front));
    head.push_back(Tag(44, back));
    head.push_back(Tag(51, Deg(twist)));
    head.insert(head.end(), mode.begin(), mode.end());
    head.insert(head.end(), render.begin(), render.end());
    t.insert(t.begin(), head.begin(), head.end());
}

} // namespace

void ReadTableObject(Streams& s, DwgObject& o, Version v) {
    switch (o.type) {
    case 42:
        ReadDictionary(s, o, v);
        return;
    case 48:
    case 50:
    case 52:
    case 56:
    case 60:
    case 62:
    case 64:
    case 66:
    case 68:
    case 70:
        ReadControl(s, o);
        return;
    case 49:
        ReadBlockHeader(s, o, v);
        return;
    case 51:
        ReadLayer(s, o, v);
        return;
    case 53:
        ReadStyle(s, o);
        return;
    case 57:
        ReadLinetype(s, o, v);
        return;
    case 69:
        o.kind = DwgObject::Kind::DimStyle;
        ReadRecordCommon(s, o);
        ReadDimStyle(s, o, v);
        return;
    case 61:
    case 63:
    case 65:
    case 67:
    case 71:
        o.kind = DwgObject::Kind::GenericRecord;
        ReadRecordCommon(s, o);
        o.tableName = o.dxfName;
        if (o.type == 61)
            ReadView(s, o, v);
        else if (o.type == 63)
            ReadUcs(s, o, v);
        else if (o.type == 65)
            ReadVport(s, o, v);
        return;
    default:
        break;
    }
    if (o.dxfName == "ACDBDICTIONARYWDFLT" || o.dxfName == "DICTIONARYWDFLT") {
        ReadDictionary(s, o, v);
        return;
    }
    if (o.type == 79 || o.dxfName == "XRECORD") {
        o.kind = DwgObject::Kind::OtherObject;
        ReadXRecord(s, o, v);
        return;
    }
    if (o.dxfName == "DICTIONARYVAR" || o.dxfName == "SCALE" || o.dxfName == "WIPEOUTVARIABLES" ||
        o.dxfName == "RASTERVARIABLES") {
        o.kind = DwgObject::Kind::OtherObject;
        if (o.dxfName == "SCALE")
            ReadScale(s, o);
        else if (o.dxfName == "WIPEOUTVARIABLES")
            ReadWipeoutVariables(s, o);
        else if (o.dxfName == "RASTERVARIABLES")
            ReadRasterVariables(s, o);
        else
            ReadDictionaryVar(s, o);
        return;
    }
    if (o.type == 72 || o.dxfName == "GROUP") {
        o.kind = DwgObject::Kind::OtherObject;
        ReadGroup(s, o);
        return;
    }
    if (o.dxfName == "IMAGEDEF" || o.dxfName == "IMAGEDEF_REACTOR") {
        o.kind = DwgObject::Kind::OtherObject;
        if (o.dxfName == "IMAGEDEF")
            ReadImageDef(s, o);
        else
            ReadImageDefReactor(s, o);
        return;
    }
    if (o.type == 73) {
        o.kind = DwgObject::Kind::OtherObject;
        ReadMLineStyle(s, o, v);
        return;
    }
    if (o.dxfName == "SORTENTSTABLE") {
        o.kind = DwgObject::Kind::OtherObject;
        ReadSortentsTable(s, o);
        return;
    }
    if (IsUnderlayDefinition(o.dxfName)) {
        ReadUnderlayDefinition(s, o);
        return;
    }
    if (o.dxfName == "MLEADERSTYLE") {
        o.kind = DwgObject::Kind::OtherObject;
        ReadMLeaderStyle(s, o, v);
        return;
    }
    if (const FieldKind* k = FieldKindOf(o.dxfName)) {
        o.kind = DwgObject::Kind::OtherObject;
        Tags t; // kept only when read whole
        DecodeFields(k->fields, s, o.handle, t);
        o.tags = std::move(t);
        o.decoded = true;
        return;
    }
    if (ReadTableFamily(s, o, v))
        return;
    if (o.dxfName == "LAYOUT") {
        o.kind = DwgObject::Kind::Layout;
        ReadLayout(s, o, v);
        return;
    }
    if (ReadStyleObject(s, o, v))
        return;
    if (o.dxfName == "DIMASSOC" && v >= Version::R2000) {
        ReadDimAssoc(s, o, v);
        return;
    }
    o.kind = DwgObject::Kind::OtherObject;
}

} // namespace cad::dwg
