#pragma once
// Builds control trees from the skin's XML layouts.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/Control.h"

namespace pugi {
class xml_document;
}

namespace ui {

class PaintManager;
class SkinArchive;

// Asked for every element name the layer does not know itself (exact,
// case-sensitive); nullptr: the element and its sub-tree are skipped.
using ControlFactory = std::function<std::unique_ptr<Control>(std::string_view className)>;

// A new control for a built-in element name ("Button"), or nullptr.
std::unique_ptr<Control> CreateBuiltinControl(std::string_view elementName);

class DialogBuilder {
public:
    // Builds `file` from the global skin archive. With a <Window> root and
    // `applyWindow`, the window attributes go to `pm`'s skin info; fonts and
    // <Default>s always go to `pm`. The tree is not attached to anything.
    // nullptr when the file is missing or not well-formed XML.
    std::unique_ptr<Control> Create(const std::string& file, PaintManager& pm,
                                    const ControlFactory& factory = nullptr, bool applyWindow = false);
    std::unique_ptr<Control> CreateFromString(std::string_view xml, PaintManager& pm,
                                              const ControlFactory& factory = nullptr,
                                              bool applyWindow = false);
    // Set when the last Create failed: why.
    const std::string& GetError() const { return m_error; }

private:
    std::unique_ptr<Control> BuildDocument(const pugi::xml_document& doc, PaintManager& pm,
                                           const ControlFactory& factory, bool applyWindow);
    std::string m_error;
};

}  // namespace ui
