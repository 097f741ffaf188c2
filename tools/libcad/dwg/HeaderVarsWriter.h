#pragma once
// The header variables section, written from one table: every variable each version
// stores, in stored order, with the code it is stored in and the default a drawing gets
// when its source does not give the variable. HeaderVars.cpp reads the same layout.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "BitReader.h"

#include "cad/Drawing.h"

namespace cad::dwg {

enum class HvCode : uint8_t {
    B,
    BS,
    BL,
    BLL,
    BD,
    Angle, // BD in radians, degrees in DXF
    RC,
    TV,
    Date,     // BL day + BL milliseconds of a Julian date
    Days,     // the same for a duration in days
    Cmc,      // colour
    P2,       // 2RD
    P3,       // 3BD
    Seed,     // HANDSEED: a handle in the data stream
    H,        // a handle in the handle stream
    LwFlags,  // BL: CELWEIGHT ENDCAPS JOINSTYLE LWDISPLAY XEDIT EXTNAMES PSTYLEMODE OLESTARTUP
    PsnHandle // CPSNID: a handle present only when CEPSNTYPE is 3
};

// What a handle variable points at, so that a DXF name can be turned into a handle.
enum class HvRef : uint8_t {
    None,     // no target the writer knows: written as a null handle
    Layer,    // DXF gives a layer name
    Style,    // text style name
    Linetype, // linetype name
    DimStyle, // dimension style name
    MLStyle,  // multiline style name
    Ucs,      // UCS name
    Block,    // block name (arrow heads)
    Object,   // DXF gives the handle itself
    Root      // a handle the plan fixes (control objects, dictionaries, layouts' records)
};

struct HeaderVarDef {
    const char* name; // DXF name without '$' (Root handles: the plan's name); "" for none
    HvCode code;
    Version since, until;
    const char* def; // default in DXF form ("1", "0.2", "0,0,0", "Standard")
    HvRef ref = HvRef::None;
    uint8_t handleCode = 5; // reference code stored with a handle
};

// Every variable of every version, in stored order; an entry is stored by the versions
// from `since` to `until`.
std::span<const HeaderVarDef> HeaderVarTable();

// One variable's value in its stored form (numbers in x, points in x y z).
struct HeaderValue {
    double x = 0, y = 0, z = 0;
    std::string text;
    uint64_t handle = 0;
    Color color;
};

// The value of each table entry (parallel to HeaderVarTable()) from its default.
std::vector<HeaderValue> DefaultHeaderValues();

// Handles of names and of the plan's roots, as the header needs them.
class HeaderHandles {
  public:
    virtual ~HeaderHandles() = default;
    virtual uint64_t Find(HvRef ref, const std::string& name) const = 0;
};

// The values a drawing gives (its header variables in DXF form), the rest by default;
// handle variables through `handles`, HANDSEED as given.
std::vector<HeaderValue> HeaderValuesOf(const cad::Drawing& d, const HeaderHandles& handles,
                                        uint64_t handseed);

// The whole section: sentinel, size, body, CRC, end sentinel.
std::vector<uint8_t> WriteHeaderVarsSection(std::span<const HeaderValue> values, Version v,
                                            int maintenance, int codePage);

// The reading side (HeaderVarsDecode.cpp). Where each stored entry lies, for checks of the
// stored bits: data-stream bits of every entry (ends 0: not stored by the version).
struct HeaderLayout {
    size_t dataStart = 0, dataEnd = 0, handlesEnd = 0;
    std::vector<size_t> starts, ends;
};
class Streams;
// Every variable the version stores, read through the table from `s` (positioned at the
// first variable, the streams split); throws DwgError on a short section.
void DecodeHeaderValues(Streams& s, Version v, std::vector<HeaderValue>& values,
                        HeaderLayout* layout = nullptr);
// The DXF group code a variable's value takes in the model; 0 for what is no variable
// of the drawing (the plan's handles, HANDSEED, the lineweight flags word).
int HeaderDxfCode(const HeaderVarDef& d);
// The named variables as the drawing model holds them (DXF names and groups, in stored
// order); handle variables become the names `nameOf` gives their records (left out when
// it gives none), object handles hexadecimal.
std::vector<cad::HeaderVar> HeaderVarsOfValues(std::span<const HeaderValue> values, Version v,
                                               const std::function<std::string(uint64_t)>& nameOf);

} // namespace cad::dwg
