#include "app/SystemStartupPlatform.h"

#include <log4cplus/initializer.h>
#include <log4cplus/logger.h>

#include "platform/FileSystem.h"
#include "platform/Resources.h"

namespace app {

SystemStartupPlatform::SystemStartupPlatform()
    : SystemStartupPlatform(platform::InstanceKey{"QuillonWnd", "Quillon", ""},
                            LogConfigurator::SystemPlacement()) {}

SystemStartupPlatform::SystemStartupPlatform(platform::InstanceKey key, LogPlacement placement)
    : m_key(std::move(key)), m_placement(std::move(placement)) {}

SystemStartupPlatform::~SystemStartupPlatform() = default;

void SystemStartupPlatform::InitializeLog() { log4cplus::initialize(); }

bool SystemStartupPlatform::ClaimInstance(std::function<void(std::vector<std::string>)> onActivate,
                                          const std::vector<std::string>& files) {
    auto claim = platform::SingleInstance::ClaimOrActivate(m_key, std::move(onActivate), files);
    switch (claim.outcome) {
    case platform::SingleInstance::Outcome::Primary:
        m_instance = std::move(claim.instance);
        return true;
    case platform::SingleInstance::Outcome::Unguarded:
        // Without an endpoint the program still runs; it just cannot be found.
        return true;
    case platform::SingleInstance::Outcome::HandedOver:
    case platform::SingleInstance::Outcome::NoAnswer:
        break;
    }
    return false;
}

void SystemStartupPlatform::ConfigureLog() { m_log.Configure(m_placement); }

std::span<const unsigned char> SystemStartupPlatform::FindResource(std::string_view type, int id) {
    return platform::FindResource(type, id);
}

void SystemStartupPlatform::ReleaseInstance() { m_instance.reset(); }

void SystemStartupPlatform::DeleteLogProperties() {
    if (!m_log.PropertiesPath().empty())
        platform::RealFileSystem().DeleteFile(m_log.PropertiesPath());
}

void SystemStartupPlatform::ShutdownLog() { log4cplus::Logger::shutdown(); }

}  // namespace app
