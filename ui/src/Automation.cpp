#include "ui/Automation.h"

namespace ui {

namespace {
Automation*& Slot() {
    static Automation* a = nullptr;
    return a;
}
}  // namespace

Automation* Automation::Current() { return Slot(); }
void Automation::Install(Automation* a) { Slot() = a; }

}  // namespace ui
