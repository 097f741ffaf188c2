#pragma once
// The start-up sequence's platform part on this system: log4cplus, the per-user
// instance endpoint, the generated log properties and the embedded resources.
#include <memory>

#include "app/LogConfigurator.h"
#include "app/Startup.h"
#include "platform/SingleInstance.h"

namespace app {

class SystemStartupPlatform final : public StartupPlatform {
public:
    // The endpoint of the main window's class and title; tests pass their own
    // placement of the log files and a private runtime folder.
    SystemStartupPlatform();
    SystemStartupPlatform(platform::InstanceKey key, LogPlacement placement);
    ~SystemStartupPlatform() override;

    void InitializeLog() override;
    bool ClaimInstance(std::function<void(std::vector<std::string>)> onActivate,
                       const std::vector<std::string>& files) override;
    void ConfigureLog() override;
    std::span<const unsigned char> FindResource(std::string_view type, int id) override;
    void ReleaseInstance() override;
    void DeleteLogProperties() override;
    void ShutdownLog() override;

    const LogConfigurator& Log() const { return m_log; }

private:
    platform::InstanceKey m_key;
    LogPlacement m_placement;
    LogConfigurator m_log;
    std::unique_ptr<platform::SingleInstance> m_instance;
};

}  // namespace app
