#pragma once
// The non-graphical objects of a plan: the tables (TableObjectsWriter.cpp, the mirror of
// TableObjects.cpp's records and control objects), the block records with their BLOCK and
// ENDBLK, and the objects the model holds as groups (ObjectsWriter.cpp: dictionaries,
// xrecords, layouts, groups, multiline styles, placeholders, dictionary variables,
// scales, image definitions and their reactors, wipeout variables).
#include <string_view>
#include <vector>

#include "ClassesWriter.h"
#include "WritePlan.h"

namespace cad::dwg {

// Whether the writer encodes objects of this DXF name.
bool CanEncodeObject(std::string_view dxfName);

// The control objects and records of every table but the block records, in file order.
void EncodeTables(const WritePlan& plan, const EncodeContext& ctx, ClassRegistry& classes,
                  std::vector<EncodedObject>& out);

// The block control object and one record per block. `entities[i]` are the handles of
// the entities written into block i (in order), which R2004+ records list.
void EncodeBlockRecords(const WritePlan& plan, const EncodeContext& ctx,
                        const std::vector<std::vector<uint64_t>>& entities,
                        std::vector<EncodedObject>& out);

// The BLOCK (begin) and ENDBLK (end) entity of block `b`.
EncodedObject EncodeBlockBegin(const cad::Block& b, const EncodeContext& ctx);
EncodedObject EncodeBlockEnd(const cad::Block& b, const EncodeContext& ctx);

// One object of the model; false (nothing appended) when its kind is not encoded.
bool EncodeObject(const cad::Object& o, const WritePlan& plan, const EncodeContext& ctx,
                  ClassRegistry& classes, std::vector<EncodedObject>& out);

} // namespace cad::dwg
