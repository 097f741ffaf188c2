// REGION, 3DSOLID, BODY: the modeler body inline up to 2010 (SAT text in enciphered blocks,
// the first form; a binary body as it is from 2004, the second form), from 2013 in the data
// store, the entity keeping a wireframe summary and the body's revision id.
#include <cstdlib>
#include <string_view>

#include "DataStoreWriter.h"
#include "EntityWriter.h"
#include "acis/ModelerData.h"
#include "acis/SabText.h"
#include "acis/SatText.h"
#include "cad/Handle.h"

namespace cad::dwg {
namespace {

// From 2007 a 3DSOLID names the history of its construction (350 in AcDb3dSolid).
uint64_t History(const EntityJob& j, const cad::UnknownEntity& u) {
    bool solid = false;
    for (const cad::Tag& t : u.tags) {
        if (t.code == 100)
            solid = t.value == "AcDb3dSolid";
        else if (solid && t.code == 350) {
            const uint64_t h = ParseHandle(t.value);
            return j.ctx.Written(h) ? h : 0;
        }
    }
    return 0;
}

// The revision id of a body, {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx} (group 2): three
// numbers and eight bytes as stored; all zero when absent or malformed.
struct RevisionId {
    uint32_t major = 0;
    uint16_t minor1 = 0, minor2 = 0;
    uint8_t bytes[8] = {};
};

RevisionId ParseRevisionId(std::string_view s) {
    RevisionId id;
    if (s.size() != 38 || s.front() != '{' || s.back() != '}')
        return id;
    std::string hex;
    for (char c : s.substr(1, 36))
        if (c != '-')
            hex += c;
    if (hex.size() != 32 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return id;
    auto number = [&](size_t at, size_t n) {
        return std::strtoul(hex.substr(at, n).c_str(), nullptr, 16);
    };
    id.major = uint32_t(number(0, 8));
    id.minor1 = uint16_t(number(8, 4));
    id.minor2 = uint16_t(number(12, 4));
    for (size_t k = 0; k < 8; ++k)
        id.bytes[k] = uint8_t(number(16 + 2 * k, 2));
    return id;
}

// The groups 290 (whether the body has a revision id) and 2 (the id) of the entity's
// modeler subclass.
void RevisionOf(const cad::UnknownEntity& u, bool& has, RevisionId& id) {
    bool in = false;
    for (const cad::Tag& t : u.tags) {
        if (t.code == 100)
            in = t.value == "AcDbModelerGeometry";
        else if (in && t.code == 290)
            has = t.AsDouble() != 0;
        else if (in && t.code == 2)
            id = ParseRevisionId(t.value);
    }
}

// 2013+: the body goes to the data store; the entity says so and keeps what the stored
// files of this version keep: the wireframe part (its point, which the model does not
// hold, at the origin; the isoline count; no wires or silhouettes) and the revision id.
bool EncodeStored(EntityJob& j, const cad::UnknownEntity& u, int type) {
    std::string body = u.modelerData;
    if (body.empty()) {
        const std::string sat = acis::ModelerData(u);
        if (sat.empty())
            return j.Fail(u.dxfName + " (modeler data)");
        acis::SabConversion c = acis::SatToSab(sat);
        if (!c.bytes)
            return j.Fail(u.dxfName + " (text modeler data)");
        body = std::move(*c.bytes);
    }
    if (!FitsStoreRecord(body))
        return j.Fail(u.dxfName + " (modeler data over 256 KiB)");
    bool hasRevision = false;
    RevisionId id;
    RevisionOf(u, hasRevision, id);
    j.result.storedBody = std::move(body);
    j.Begin(type);
    BitWriter& r = j.d();
    r.WriteB(true); // nothing inline
    r.WriteB(true); // the wireframe part
    r.WriteBD3(Point3{0, 0, 0});
    r.WriteBL(4); // isolines
    r.WriteB(true);
    r.WriteBL(0);   // wires
    r.WriteBL(0);   // silhouettes
    r.WriteB(true); // no further modeler data
    r.WriteBL(0);   // materials
    r.WriteB(hasRevision);
    r.WriteBL(int32_t(id.major));
    r.WriteBS(id.minor1);
    r.WriteBS(id.minor2);
    r.WriteBytes(id.bytes, sizeof id.bytes);
    r.WriteBL(0);
    j.w.Hd(5, History(j, u));
    j.End();
    return true;
}

} // namespace

bool EncodeModeler(EntityJob& j, const cad::UnknownEntity& u, int type) {
    if (j.v() >= Version::R2013)
        return EncodeStored(j, u, type);
    bool binary = !u.modelerData.empty();
    std::string data = acis::ModelerData(u);
    if (binary && j.v() < Version::R2004) {
        // Before 2004 only the text form is stored.
        acis::SatConversion sat = acis::SabToSat(data);
        if (!sat.text)
            return j.Fail(u.dxfName + " (binary modeler data)");
        data = std::move(*sat.text);
        binary = false;
    }
    // Without its data (a form the reader does not decode) the solid would come out empty.
    if (data.empty())
        return j.Fail(u.dxfName + " (modeler data)");
    j.Begin(type);
    BitWriter& r = j.d();
    r.WriteB(false); // not empty
    r.WriteB(false);
    if (binary) {
        r.WriteBS(2);
        r.WriteBytes(data.data(), data.size());
    } else {
        std::string sat = acis::Encipher(data, false);
        r.WriteBS(1); // SAT text in blocks
        r.WriteBL(int32_t(sat.size()));
        r.WriteBytes(sat.data(), sat.size());
        r.WriteBL(0);
    }
    r.WriteB(false); // no wireframe
    r.WriteB(true);  // no further modeler data
    if (j.v() >= Version::R2007) {
        r.WriteBL(0);
        j.w.Hd(5, History(j, u));
    }
    j.End();
    return true;
}

} // namespace cad::dwg
