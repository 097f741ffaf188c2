#include "controls/ButtonExtUI.h"

#include "conversion/PathText.h"

void* CButtonExtUI::GetInterface(std::string_view name) {
    if (conversion::EqualsIgnoreCaseAscii(name, "ButtonExtUI")) return this;
    return ui::Button::GetInterface(name);
}
