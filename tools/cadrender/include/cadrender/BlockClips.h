#pragma once
#include <cad/Drawing.h>
#include <unordered_map>
#include <vector>

namespace cadrender {

// The clip boundaries of block references (a SPATIAL_FILTER in the reference's extension
// dictionary, under ACAD_FILTER/SPATIAL): for each clipped INSERT, by its handle, the
// boundary polygon in the coordinates of its block, so that it moves with the reference.
// A filter that is switched off, or whose boundary cannot be placed, clips nothing.
class BlockClips {
  public:
    explicit BlockClips(const cad::Drawing& d);
    const std::vector<cad::Vec3>* Find(cad::Handle insert) const;

  private:
    std::unordered_map<cad::Handle, std::vector<cad::Vec3>> m_byInsert;
};

// The boundary of a SPATIAL_FILTER's groups in block coordinates; empty when it has no
// area, is switched off or its matrices cannot be inverted.
std::vector<cad::Vec3> SpatialFilterBoundary(const cad::Tags& tags);

} // namespace cadrender
