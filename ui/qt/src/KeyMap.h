#pragma once
// Qt key codes and modifiers as the UI layer names them.
#include <Qt>

#include "ui/Host.h"

namespace ui::qt {

Key ToKey(int qtKey);
unsigned ToModifiers(Qt::KeyboardModifiers m);

}  // namespace ui::qt
