#pragma once
// The style both modal dialogs are created with: a captioned popup with a system menu.
#include "ui/Window.h"

namespace dialogs {

inline constexpr unsigned kModalDialogStyle = ui::kStylePopup | ui::kStyleVisible | ui::kStyleClipSiblings |
                                              ui::kStyleClipChildren | ui::kStyleCaption | ui::kStyleSysMenu;

}  // namespace dialogs
