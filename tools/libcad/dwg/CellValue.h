#pragma once
// The value a table cell, a custom data item or a field holds, as one table of fields
// (FieldTable.h) shared by the table's content and, in 2007 files, its cells.
#include <span>

#include "TableFields.h"

namespace cad::dwg {
using namespace tablefields;

// The flags (93) a DXF gives a value of a kind: 1 no data (general and unknown values), 2
// with data, 4 texts, general and unknown values.
long long DxfValueFlags(long long type);
// A value's groups (93 … 302, without its end mark) as a DXF gives them, whatever flags
// and value string the file stored (2018 saves store others): the flags of its kind, a
// text also as its value string, an empty text (and in a table's cells an empty general
// value) as an unknown one.
cad::Tags ValueAsDxfGives(std::span<const cad::Tag> value, bool ofCell);

// A value of a cell or of custom data: its kind (90) and, unless the flags (93, from 2007)
// make it general, its data; from 2007 its unit, format and text.
inline constexpr Field kCellValue[] = {
    {Op::BL, 93, 0, nullptr, Version::R2007},
    {Op::BL, 90},
    {Op::Unless, 93, 0x1},
    {Op::Unless, 90},
    {Op::BL, 91},
    {Op::End},
    {Op::If, 90, 0x1},
    {Op::BL, 91},
    {Op::End},
    {Op::If, 90, 0x2},
    {Op::BD, 140},
    {Op::End},
    // A text: before 2007 as other texts are, then in the data by its byte count.
    {Op::If, 90, 0x4, nullptr, Version::R13, Version::R2004},
    {Op::TV, 1},
    {Op::End},
    {Op::If, 90, 0x4, nullptr, Version::R2007},
    {Op::Utf16, 1},
    {Op::End},
    {Op::If, 90, 0x40},
    {Op::Handle, 330, 4},
    {Op::End},
    {Op::If, 90, 0x1B8},
    {Op::Unsupported, 0, 0, "a cell value of a kind not described (date, point, buffer)"},
    {Op::End},
    // A general value: a text before 2007, bytes of a form not described from then.
    {Op::If, 90, 0x200, nullptr, Version::R13, Version::R2004},
    {Op::TV, 1, 1},
    {Op::End},
    {Op::If, 90, 0x200, nullptr, Version::R2007},
    // A text as its byte count and UTF-16 bytes, as the writing program keeps one.
    {Op::Utf16, 1},
    {Op::End},
    {Op::End},
    {Op::BL, 94, 0, nullptr, Version::R2007},
    {Op::TV, 300, 0, nullptr, Version::R2007},
    {Op::TV, 302, 0, nullptr, Version::R2007},
    {Op::Mark, 304, 0, "ACVALUE_END", Version::R2007},
};

} // namespace cad::dwg
