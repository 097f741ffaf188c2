#pragma once
#include "cad/DxfWriter.h"
#include <iosfwd>
#include <memory>

namespace cad {

// Writes a DXF whose model-space entities come one at a time, so that a drawing
// of any size never has to be held whole. Begin() writes the header, tables and
// blocks of `skeleton` (final by then, its model and paper space empty) and
// keeps handles for the `entityCount` entities that follow; Add() writes one;
// End() writes the objects. The bytes are those WriteDxfToString gives for the
// skeleton with the same entities in its model space, as long as the entities
// already fit the version (no down-conversion happens on the way) and name only
// layers, linetypes and styles the skeleton holds. R13 and later only. The
// bytes go to a stream the caller owns, so that a program writing several
// files can give them their names together.
class DxfStreamOut {
  public:
    DxfStreamOut(std::ostream& out, const DxfWriteOptions& opt);
    ~DxfStreamOut();
    DxfStreamOut(const DxfStreamOut&) = delete;
    DxfStreamOut& operator=(const DxfStreamOut&) = delete;

    Status Begin(const Drawing& skeleton, std::size_t entityCount);
    // Gives `e` the next handle and writes it.
    Status Add(Entity& e);
    // Fails when the entities added were not as many as announced.
    Status End();

  private:
    struct State;
    Status Flush(std::size_t atLeast);

    std::ostream& m_out;
    DxfWriteOptions m_options;
    std::unique_ptr<State> m_state;
};

} // namespace cad
