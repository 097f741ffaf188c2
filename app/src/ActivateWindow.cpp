#include "app/AppWindow.h"

namespace app {

void ActivateWindow(AppWindow& window) {
    if (window.IsMinimized())
        window.Restore();
    else
        window.ShowNormal();
}

}  // namespace app
