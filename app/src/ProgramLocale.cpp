#include "app/ProgramLocale.h"

#include <log4cplus/initializer.h>
#include <log4cplus/spi/factory.h>

#include <memory>
#include <stdexcept>

namespace app {
namespace {

std::locale NamedOrNothing(const char* name, bool& found) {
    try {
        found = true;
        return std::locale(name);
    } catch (const std::runtime_error&) {
        found = false;
        return std::locale::classic();
    }
}

class ChsLocaleFactory final
    : public log4cplus::spi::LocalFactoryBase<log4cplus::spi::LocaleFactory> {
public:
    ChsLocaleFactory() : LocalFactoryBase("chs") {}
    std::locale createObject(const log4cplus::helpers::Properties&) override {
        return ProgramLocale();
    }
};

}  // namespace

std::locale ProgramLocale() {
    bool found = false;
    std::locale base = NamedOrNothing("zh_CN.UTF-8", found);
    if (!found) base = NamedOrNothing("", found);
    return std::locale(base, std::locale::classic(), std::locale::numeric);
}

void InstallProgramLocale() {
    std::locale::global(ProgramLocale());
    // The factory registry must exist with log4cplus's own entries before ours joins.
    log4cplus::initialize();
    static const bool registered = log4cplus::spi::getLocaleFactoryRegistry().put(
        std::make_unique<ChsLocaleFactory>());
    (void)registered;
}

}  // namespace app
