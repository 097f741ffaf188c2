#include "Guarded.h"

#include <QtGlobal>

#include <exception>

namespace ui::qt {

bool RunGuarded(const char* where, const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        qCritical("quillon: exception escaped from %s: %s", where, e.what());
    } catch (...) {
        qCritical("quillon: exception escaped from %s", where);
    }
    return false;
}

}  // namespace ui::qt
