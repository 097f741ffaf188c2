#pragma once
#include <cad/Cad.h>
#include <map>
#include <string>

namespace odcopy {

// The one-line note of a copy, clause by clause, each per kind with counts:
// "AC1009 converted LWPOLYLINE x3; AC1009 exploded into what they draw:
// MULTILEADER x1; AC1009 cannot hold RAY x1; AC1009 has no objects section,
// not written: objects GROUP x1; kept raw as
// read: entities ACAD_TABLE x1; read as ACAD_PROXY_ENTITY with their graphics:
// entities AEC_WALL x3; not decoded from the input, left out:
// entities LIGHT x1, objects VISUALSTYLE x2", or empty. What the target
// version cannot hold and what the reader could not decode are told apart
// (the latter no version would change), and so are entities and objects.
// `d` is the drawing as read, before writing; `leftOutByWriter`, what a DWG
// writer could not encode (named by the caller, so not "kept raw" here). The
// reader's damage ends the note ("input is damaged; damaged, left out: …").
std::string DescribeReport(const cad::Drawing& d, const cad::DxfWriteReport& r, cad::Version v,
                           const cad::ReadNotes& notes = {},
                           const std::map<std::string, std::size_t>& leftOutByWriter = {});

} // namespace odcopy

namespace odcopy {

// Counts of a writer's note as "entities A x1, objects B x2" (its object
// kinds are named "objects B").
std::string ListByKind(const std::map<std::string, std::size_t>& counts);

} // namespace odcopy
