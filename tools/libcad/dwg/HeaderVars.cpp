#include "HeaderVars.h"
#include "SectionFrame.h"

#include <cstring>

#include "Checksums.h"
#include "Streams.h"

namespace cad::dwg {
namespace {

double JulianDate(BitReader& r) {
    double day = r.BL();
    double ms = r.BL();
    return day + ms / 86400000.0;
}

// Paper space and then model space each hold the same run of variables: insertion
// base, extents, limits, elevation, the UCS (origin, x and y axes, name) and, from
// 2000 on, its orthographic reference and view, its base and the six orthographic
// origins.
void ReadSpaceVars(Streams& s, bool r2000p, Point3& insBase, Point3& extMin, Point3& extMax,
                   Point2& limMin, Point2& limMax) {
    BitReader& r = s.dat;
    insBase = r.BD3();
    extMin = r.BD3();
    extMax = r.BD3();
    limMin = r.RD2();
    limMax = r.RD2();
    r.BD();
    r.BD3();
    r.BD3();
    r.BD3();
    s.Hd();
    if (r2000p) {
        s.Hd();
        r.BS();
        s.Hd();
        for (int i = 0; i < 6; ++i)
            r.BD3();
    }
}

void ParseVars(Streams& s, Version v, HeaderVars& h) {
    BitReader& r = s.dat;
    const bool r13_14 = v <= Version::R14;
    const bool r2000p = v >= Version::R2000;
    const bool r2004p = v >= Version::R2004;
    const bool r2007p = v >= Version::R2007;
    const bool r2010p = v >= Version::R2010;
    const bool r2013p = v >= Version::R2013;

    if (r2013p)
        r.BLL();
    r.BD();
    r.BD();
    r.BD();
    r.BD();
    s.TV();
    s.TV();
    s.TV();
    s.TV();
    r.BL();
    r.BL();
    if (r13_14)
        r.BS();
    if (!r2004p)
        s.Hd();
    r.B();
    r.B(); // DIMASO DIMSHO
    if (r13_14)
        r.B();
    r.B();
    r.B();
    r.B(); // PLINEGEN ORTHOMODE REGENMODE
    h.fillMode = r.B();
    r.B();
    r.B();
    r.B(); // QTEXT PSLTSCALE LIMCHECK
    if (r13_14)
        r.B();
    if (r2004p)
        r.B();
    r.B();
    r.B(); // USRTIMER SKPOLY
    h.angDir = r.B();
    r.B(); // SPLFRAME
    if (r13_14) {
        r.B();
        r.B();
    }
    r.B();
    r.B(); // MIRRTEXT WORLDVIEW
    if (r13_14)
        r.B();
    h.tileMode = r.B();
    r.B();
    r.B(); // PLIMCHECK VISRETAIN
    if (r13_14)
        r.B();
    r.B();
    r.B();  // DISPSILH PELLIPSE
    r.BS(); // PROXYGRAPHICS
    if (r13_14)
        r.BS();
    r.BS(); // TREEDEPTH
    h.lUnits = r.BS();
    h.lUPrec = r.BS();
    h.aUnits = r.BS();
    h.aUPrec = r.BS();
    if (r13_14)
        r.BS();
    r.BS(); // ATTMODE
    if (r13_14)
        r.BS();
    h.pdMode = r.BS();
    if (r13_14)
        r.BS();
    if (r2004p) {
        r.BL();
        r.BL();
        r.BL();
    }
    for (int i = 0; i < 5; ++i)
        r.BS(); // USERI1-5
    // SPLINESEGS SURFU SURFV SURFTYPE SURFTAB1 SURFTAB2 SPLINETYPE SHADEDGE
    // SHADEDIF UNITMODE MAXACTVP ISOLINES CMLJUST TEXTQLTY
    for (int i = 0; i < 14; ++i)
        r.BS();
    h.ltScale = r.BD();
    h.textSize = r.BD();
    r.BD();
    r.BD();
    r.BD();
    r.BD(); // TRACEWID SKETCHINC FILLETRAD THICKNESS
    h.angBase = r.BD();
    h.pdSize = r.BD();
    r.BD(); // PLINEWID
    for (int i = 0; i < 5; ++i)
        r.BD(); // USERR1-5
    for (int i = 0; i < 4; ++i)
        r.BD(); // CHAMFERA-D
    r.BD();
    r.BD(); // FACETRES CMLSCALE
    h.celtScale = r.BD();
    h.menuName = s.TV(); // every version stores it; 2007 and later in the string stream
    h.tdCreate = JulianDate(r);
    h.tdUpdate = JulianDate(r);
    if (r2004p) {
        r.BL();
        r.BL();
        r.BL();
    }
    JulianDate(r);
    JulianDate(r); // TDINDWG TDUSRTIMER
    h.ceColor = s.CMC();
    h.handSeed = r.H().value; // in the data stream even when handles are split
    h.cLayer = s.Hd().value;
    h.textStyle = s.Hd().value;
    h.cLtype = s.Hd().value;
    if (r2007p)
        s.Hd();
    h.dimStyle = s.Hd().value;
    s.Hd(); // CMLSTYLE
    if (r2000p)
        r.BD();
    ReadSpaceVars(s, r2000p, h.pInsBase, h.pExtMin, h.pExtMax, h.pLimMin, h.pLimMax);
    ReadSpaceVars(s, r2000p, h.insBase, h.extMin, h.extMax, h.limMin, h.limMax);
    if (r2000p) {
        s.TV();
        s.TV(); // DIMPOST DIMAPOST
    }
    if (r13_14) {
        for (int i = 0; i < 11; ++i)
            r.B();
        r.RC();
        r.RC();
        r.B();
        r.B();
        r.RC();
        r.RC();
        r.RC();
        r.B();
        r.RC();
        r.RC();
        r.RC();
        r.RC();
        for (int i = 0; i < 6; ++i)
            r.BS();
        s.Hd();
    }
    h.dimScale = r.BD();
    for (int i = 0; i < 8; ++i)
        r.BD(); // DIMASZ .. DIMTM
    if (r2007p) {
        r.BD();
        r.BD();
        r.BS();
        s.CMC();
    }
    if (r2000p) {
        for (int i = 0; i < 6; ++i)
            r.B();
        r.BS();
        r.BS();
        r.BS();
    }
    if (r2007p)
        r.BS();
    for (int i = 0; i < 8; ++i)
        r.BD(); // DIMTXT .. DIMGAP
    if (r13_14)
        for (int i = 0; i < 5; ++i)
            s.TV();
    if (r2000p) {
        r.BD();
        r.B();
        r.BS();
        r.B();
        r.B();
        r.B();
        r.B();
    }
    s.CMC();
    s.CMC();
    s.CMC(); // DIMCLRD DIMCLRE DIMCLRT
    if (r2000p) {
        for (int i = 0; i < 11; ++i)
            r.BS(); // DIMADEC .. DIMJUST
        r.B();
        r.B();
        r.BS();
        r.BS();
        r.BS();
        r.BS();
        r.B();
        r.BS();
    }
    if (r2007p)
        r.B();
    if (r2010p) {
        r.B();
        r.BD();
        s.TV();
        r.BD();
        s.TV();
    }
    if (r2000p)
        for (int i = 0; i < 5; ++i)
            s.Hd();
    if (r2007p)
        for (int i = 0; i < 3; ++i)
            s.Hd();
    if (r2000p) {
        r.BS();
        r.BS();
    }
    h.blockControl = s.Hd().value;
    h.layerControl = s.Hd().value;
    h.styleControl = s.Hd().value;
    h.ltypeControl = s.Hd().value;
    h.viewControl = s.Hd().value;
    h.ucsControl = s.Hd().value;
    h.vportControl = s.Hd().value;
    h.appidControl = s.Hd().value;
    h.dimstyleControl = s.Hd().value;
    if (!r2004p)
        s.Hd();
    h.dictGroup = s.Hd().value;
    h.dictMlineStyle = s.Hd().value;
    h.dictNamed = s.Hd().value;
    if (r2000p) {
        r.BS();
        r.BS();
        s.TV();
        s.TV();
        h.dictLayouts = s.Hd().value;
        h.dictPlotSettings = s.Hd().value;
        h.dictPlotStyles = s.Hd().value;
    }
    if (r2004p) {
        s.Hd();
        s.Hd();
    }
    if (r2007p)
        s.Hd();
    if (r2013p)
        s.Hd();
    if (r2000p) {
        uint32_t flags = uint32_t(r.BL());
        int cw = int(flags & 0x1F);
        // Lineweight index to hundredths of a millimetre; 29..31 are the specials.
        static const int kLw[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                  53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
        h.celWeight = cw < 24 ? kLw[cw] : (cw == 29 ? -1 : cw == 30 ? -2 : -3);
        h.lwDisplay = !(flags & 0x200);
        h.insUnits = r.BS();
        int cepsn = r.BS();
        if (cepsn == 3)
            s.Hd();
        h.fingerprintGuid = s.TV();
        h.versionGuid = s.TV();
    }
    if (r2004p) {
        for (int i = 0; i < 6; ++i)
            r.RC();
        r.BS();
        r.BS();
        r.RC();
        r.RC();
        s.TV();
    }
    h.paperSpace = s.Hd().value;
    h.modelSpace = s.Hd().value;
    h.ltByLayer = s.Hd().value;
    h.ltByBlock = s.Hd().value;
    h.ltContinuous = s.Hd().value;
    h.valid = true;
}

} // namespace

bool ReadHeaderVars(const std::vector<uint8_t>& sec, Version v, int maintenance, int codePage,
                    HeaderVars& vars, std::string& error, std::vector<std::string>& warnings) {
    SectionBody frame;
    if (!OpenSectionFrame(sec, kHeaderSentinel, v, maintenance, "header variables", frame, error,
                          warnings))
        return false;
    const uint32_t size = frame.size;
    // Size in bits of the data and string streams of 2007 and later; handles follow.
    auto open = [&](Streams& s) {
        if (v >= Version::R2007) {
            size_t endBit = size_t(uint32_t(s.dat.RL()));
            if (endBit > size_t(size) * 8)
                throw DwgError("header bit size too large");
            s.LocateStrings(endBit);
            s.SplitHandles(endBit, size_t(size) * 8);
        }
    };
    try {
        Streams s(frame.Reader(sec, v, codePage));
        open(s);
        ParseVars(s, v, vars);
    } catch (const DwgError& e) {
        error = std::string("header variables: ") + e.what();
        return false;
    }
    try {
        Streams s(frame.Reader(sec, v, codePage));
        open(s);
        DecodeHeaderValues(s, v, vars.values);
    } catch (const DwgError&) {
        vars.values.clear(); // the variables above still stand
    }
    return true;
}

} // namespace cad::dwg
