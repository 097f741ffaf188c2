#pragma once

#include "DrawOptions.h"

#include <string>

namespace mudraw {

// Renders every page of the input as the options say. All pages are written
// or none: on failure the images already made are removed again. Returns
// false with a one-line reason in `error`.
bool DrawDocument(const DrawOptions& options, std::string& error);

} // namespace mudraw
