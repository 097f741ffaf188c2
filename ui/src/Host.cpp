#include "ui/Host.h"

#include <cstdlib>

#include "ui/SkinImages.h"

namespace ui {

namespace {
std::unique_ptr<Host>& Slot() {
    static std::unique_ptr<Host> host;
    return host;
}
}  // namespace

Host& Host::Current() {
    // Using the layer without a host is a programming error, not a runtime condition.
    if (!Slot()) std::abort();
    return *Slot();
}

bool Host::IsInstalled() { return Slot() != nullptr; }

void Host::Install(std::unique_ptr<Host> host) {
    // Pictures decoded by the old host are of its kind; the new one decodes its own.
    SkinImages::Clear();
    Slot() = std::move(host);
}

}  // namespace ui
