#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "Classes.h"
#include "DwgObject.h"
#include "Streams.h"

namespace cad::dwg {

// Decodes single objects of the objects section.
class ObjectReader {
  public:
    ObjectReader(Version v, int codePage, const std::vector<ClassDef>& classes)
        : m_version(v), m_codePage(codePage), m_classes(classes) {}

    // Reads the object at byte offset of the objects data. Never throws: a
    // damaged object comes back with kind Unread (nothing usable) or with
    // error set (decoded partly).
    DwgObject Read(std::span<const uint8_t> objects, size_t offset, bool& crcOk) const;

  private:
    void ReadCommonEntity(Streams& s, DwgObject& o) const;
    void ReadCommonEntityHandles(Streams& s, DwgObject& o) const;
    void ReadEntityBody(Streams& s, DwgObject& o) const;
    void ReadObjectBody(Streams& s, DwgObject& o) const;
    bool IsEntityType(int type, std::string& dxfName) const;

    Version m_version;
    int m_codePage;
    const std::vector<ClassDef>& m_classes;
};

// Per-kind decoders (one file per group of kinds).
void ReadTextLike(Streams& s, DwgObject& o, Version v);
void ReadEntityGeometry(Streams& s, DwgObject& o, Version v);
void ReadTableObject(Streams& s, DwgObject& o, Version v);
void ReadMLeader(Streams& s, DwgObject& o, Version v);
void ReadMLeaderStyle(Streams& s, DwgObject& o, Version v);
void ReadLight(Streams& s, DwgObject& o, Version v);
void ReadShape(Streams& s, DwgObject& o);
void ReadMesh(Streams& s, DwgObject& o);
// A spline's data after its common part (a SPLINE's, a HELIX's).
cad::Spline ReadSplineBody(Streams& s, Version v);
void ReadHelix(Streams& s, DwgObject& o, Version v);
bool IsUnderlay(std::string_view dxf);
void ReadUnderlay(Streams& s, DwgObject& o);
bool IsUnderlayDefinition(std::string_view dxf);
void ReadUnderlayDefinition(Streams& s, DwgObject& o);
// An entity no decoder reads: kept as ACAD_PROXY_ENTITY when it has graphics.
void ReadUndecodedEntity(Streams& s, DwgObject& o, Version v);

// A 3DSOLID's link to its history as a DXF lists it (AcDb3dSolid 350), when it has one.
void AppendHistory(uint64_t history, cad::Tags& tags);

// Angles are stored in radians; the model keeps degrees where DXF does.
inline double Deg(double rad) {
    return rad * 57.29577951308232;
}

} // namespace cad::dwg
