#include "controls/VerticalLayoutExUI.h"

#include "conversion/PathText.h"

void* CVerticalLayoutExUI::GetInterface(std::string_view name) {
    if (conversion::EqualsIgnoreCaseAscii(name, "VerticalLayoutEx")) return this;
    return ui::VerticalLayout::GetInterface(name);
}
