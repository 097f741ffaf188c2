#pragma once
// The control trees of the open windows as JSON, and the properties that
// scripts read.
#include <optional>
#include <string>

namespace ui {

class Control;

// Topmost window first; each with its class name, title and control tree.
std::string DumpWindowsJson();
// The value of a script property of `c` ("text", "visible", "attr:NAME", ...);
// nullopt when the property does not apply to that control.
std::optional<std::string> ReadProperty(Control* c, const std::string& property);
std::string JsonQuote(const std::string& s);

}  // namespace ui
