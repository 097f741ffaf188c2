#pragma once
// The non-graphical objects of a plan: the tables (TableObjectsWriter.cpp, the mirror of
// TableObjects.cpp's records and control objects), the block records with their BLOCK and
// ENDBLK, and the objects the model holds as groups (ObjectsWriter.cpp: dictionaries,
// xrecords, layouts, groups, multiline styles, placeholders, dictionary variables,
// scales, image definitions and their reactors, wipeout variables).
#include <functional>
#include <string_view>
#include <vector>

#include "ClassesWriter.h"
#include "WritePlan.h"

namespace cad::dwg {

// Whether the writer encodes the object in version `v`; `appId` gives the handle of an
// APPID record by name (0 when the drawing has none).
bool CanEncodeObject(const cad::Object& o, Version v,
                     const std::function<uint64_t(std::string_view)>& appId);

// The control objects and records of every table but the block records, in file order.
void EncodeTables(const WritePlan& plan, const EncodeContext& ctx, std::vector<EncodedObject>& out);

// What the record of a block lists: the entities written into it (in order; R2004+
// records list them, earlier ones name the first and last) and, from 2000 on, the
// INSERTs written anywhere that insert it.
struct BlockContents {
    std::vector<uint64_t> entities;
    std::vector<uint64_t> inserts;
};

// The block control object and one record per block; `contents[i]` is that of block i.
void EncodeBlockRecords(const WritePlan& plan, const EncodeContext& ctx,
                        const std::vector<BlockContents>& contents,
                        std::vector<EncodedObject>& out);

// The BLOCK (begin) and ENDBLK (end) entity of block `b`.
EncodedObject EncodeBlockBegin(const cad::Block& b, const EncodeContext& ctx);
EncodedObject EncodeBlockEnd(const cad::Block& b, const EncodeContext& ctx);

// One object of the model; false (nothing appended) when its kind is not encoded.
bool EncodeObject(const cad::Object& o, const WritePlan& plan, const EncodeContext& ctx,
                  ClassRegistry& classes, std::vector<EncodedObject>& out);

} // namespace cad::dwg
