#pragma once
#include "cad/DxfWriter.h"
#include <iosfwd>
#include <memory>
#include <string>

namespace cad {

// A DXF whose model space entities are fed one at a time, so that a program making
// millions of them never holds them all:
//     DxfStreamWriter out(path, {Version::AC1032, false});
//     out.Begin(std::move(drawing)); // header, tables, blocks, its own model space entities
//     out.Entity(std::move(e));      // one more model space entity, as often as needed
//     out.End(&report);              // paper space, objects; the file gets its name
// The header, tables and blocks are final at Begin: the layers, linetypes, text styles and
// blocks the fed entities use must be in that drawing (an insert of an unknown block is
// left out and named in the report). Each entity is made fit for the version as WriteDxf
// would and gets a fresh handle. Any failure is final: later calls fail too.
//
// Written to a file, nothing appears under its name before End succeeds and a writer
// destroyed before leaves no file. Written to a stream the caller owns (a program writing
// several files names them together), what is written on a failure is the caller's to
// throw away.
//
// $HANDSEED follows the handles the fed entities took. Begin(d) leaves it open and fills it
// in at End, which needs an output that can seek back (files and string streams can).
// Begin(d, handles) keeps that many handles for the fed entities instead (one each; a
// POLYLINE takes one more for each vertex and its end, an INSERT one for each attribute
// and their end), so the output is written straight through; End fails when the entities
// did not take them all. Then the bytes are those WriteDxfToString gives for the drawing
// with the fed entities after its own, as long as they already fit the version. Keeping
// handles needs R13 or later.
class DxfStreamWriter {
  public:
    DxfStreamWriter(std::string path, DxfWriteOptions opt);
    DxfStreamWriter(std::ostream& out, DxfWriteOptions opt);
    ~DxfStreamWriter();
    DxfStreamWriter(const DxfStreamWriter&) = delete;
    DxfStreamWriter& operator=(const DxfStreamWriter&) = delete;

    Status Begin(Drawing d);
    Status Begin(Drawing d, std::size_t handles);
    Status Entity(cad::Entity e);
    Status End(DxfWriteReport* report = nullptr);

  private:
    struct State;
    Status Start(Drawing d, std::size_t handles, bool seedLater);

    std::string m_path; // empty: the caller's stream
    std::ostream* m_out = nullptr;
    DxfWriteOptions m_opt;
    std::unique_ptr<State> m_state;
};

} // namespace cad
