#pragma once
// A kind stored as a run of fields, described once as a table (bit code, DXF group,
// versions) that the decoder and the encoder both walk: decoding turns the stored fields
// into the groups a DXF of the drawing carries, in that file's order; encoding reads
// those groups front to back, a group the source lacks taking the field's default.
#include <cstdint>
#include <span>
#include <string>

#include "DwgError.h"
#include "ObjectWriter.h"
#include "Streams.h"
#include "cad/Tag.h"

// Apart from the other kinds' field tables (FieldTable.h) until they are one.
namespace cad::dwg::tablefields {

enum class Op : uint8_t {
    B,
    BS,
    BL,
    BD,
    RC,
    RS,
    TV,          // with arg 1, an empty text goes as its terminating zero alone (before 2007)
    BD3,         // groups code, code+10, code+20
    Utf16,       // a text as its byte count (BL) and UTF-16 bytes with a terminating zero,
                 // in the data
    Color,       // BS, colour word (BL), names byte: the DXF index in `code`, a true colour also
                 // in group `arg`; the BS, which no DXF gives, is `text` ("256" ...) or 0
    Handle,      // a handle group; `arg` the stored reference code
    StyleName,   // a text style by handle, named in the DXF (the assembler names it)
    Mark,        // a group of fixed value (`text`) that only the DXF has
    Repeat,      // the fields up to the matching End, `arg` times or, with arg 0, as many
                 // times as the last value of group `code`; each pass shifts codes by `step`
    If,          // the fields up to the matching End when the last value of group `code`
                 // has a bit of `arg` (any value but 0 when arg is 0)
    Unless,      // the fields up to the matching End when If would skip them
    Run,         // the fields of `run`; what they read counts for them alone
    Unsupported, // a form not decoded: decoding throws FieldsNotDecoded
    NoBytes,     // a byte count (BL) no DXF gives: 0 is read and written, more throws
                 // FieldsNotDecoded (named by `text`)
    End,
};

struct Field {
    Op op;
    int code = 0;
    int arg = 0;
    const char* text = nullptr; // Mark's value, else the default when encoding
    Version since = Version::R13;
    Version until = Version::R2018; // the last version that stores it
    int step = 0;
    std::span<const Field> run = {};
};
using FieldRun = std::span<const Field>;

// A stored form the tables do not describe (named by `what`): the object stays as stored.
class FieldsNotDecoded : public DwgError {
  public:
    using DwgError::DwgError;
};

// The fields of `run` read from `s` into groups appended to `out`; text styles go as
// handles in group 7 (FormatHandle) for the assembler to name. Throws DwgError when the
// object ends early or a count is more than it can hold.
void DecodeFields(FieldRun run, Streams& s, uint64_t self, Tags& out);

// The fields of `run` written from `groups` (read front to back). Empty when every group
// found its field, else what stopped it.
std::string EncodeFields(FieldRun run, std::span<const Tag> groups, ObjectWriter& w);

} // namespace cad::dwg::tablefields
