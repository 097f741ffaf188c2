#pragma once
#include "cadrender/Device.h"
#include <cad/Drawing.h>
#include <string>

namespace cadrender {

// An installed face for a text style's SHX or TrueType font name, with a CJK
// face behind it for the characters the first one lacks.
Font FontForStyle(const cad::Drawing& d, const std::string& styleName);
Font FontForName(const std::string& fontFile);

} // namespace cadrender
