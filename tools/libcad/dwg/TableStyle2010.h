#pragma once
// TABLESTYLE of 2010 and later files and the groups a DXF gives of it.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "DwgVersion.h"
#include "cad/Tag.h"

namespace cad::dwg {

// The handle (as FormatHandle text) of the text style a DXF names.
using StyleHandle = std::function<std::string(std::string_view)>;

// The stored fields (as kTableStyleR24 decodes them) → the DXF groups after the
// AcDbTableStyle marker; text styles as handles in group 7, for the assembler to name.
void Stored2010ToDxf(const Tags& stored, Tags& dxf);
// The inverse: the earlier form's groups (with or without the leading version 280) → the
// stored fields, what the DXF does not give taking the values the writing program gives a
// style of that form.
// Styles written by 2010 and 2013 and those of 2018 differ in the table's own cell style.
void DxfToStored2010(std::span<const Tag> dxf, const StyleHandle& styleHandle, Version v,
                     Tags& stored);

} // namespace cad::dwg
