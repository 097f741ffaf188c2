#pragma once
#include "cad/DxfWriter.h"
#include <memory>
#include <string>

namespace cad {

// A DXF file whose model space entities are fed one at a time, so that a program making
// millions of them never holds them all:
//     DxfStreamWriter out(path, {Version::AC1032, false});
//     out.Begin(std::move(drawing)); // header, tables, blocks, its own model space entities
//     out.Entity(e);                 // one more model space entity, as often as needed
//     out.End(&report);              // paper space, objects; the file gets its name
// The header, tables and blocks are final at Begin: the layers, linetypes, text styles and
// blocks the fed entities use must be in that drawing (an insert of an unknown block is
// left out and named in the report). Each entity is made fit for the version as WriteDxf
// would and gets a fresh handle. Nothing appears under `path` before End succeeds; a writer
// destroyed before leaves no file. Any failure is final: later calls fail too.
class DxfStreamWriter {
  public:
    DxfStreamWriter(std::string path, DxfWriteOptions opt);
    ~DxfStreamWriter();
    DxfStreamWriter(const DxfStreamWriter&) = delete;
    DxfStreamWriter& operator=(const DxfStreamWriter&) = delete;

    Status Begin(Drawing d);
    Status Entity(cad::Entity e);
    Status End(DxfWriteReport* report = nullptr);

  private:
    struct State;
    std::string m_path;
    DxfWriteOptions m_opt;
    std::unique_ptr<State> m_state;
};

} // namespace cad
