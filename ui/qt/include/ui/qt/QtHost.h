#pragma once
// The Qt host: real windows through Qt Widgets. This header carries no Qt types,
// so the program's entry routine can create the host without seeing Qt.
#include <memory>

#include "ui/Host.h"

namespace ui::qt {

class QtHost final : public Host {
public:
    // Creates the QApplication from the program's arguments; argc/argv must
    // outlive the host (Qt keeps them).
    QtHost(int& argc, char** argv);
    // A host with default arguments, for tests and tools.
    QtHost();
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // Creates a host with default arguments and makes it Host::Current().
    static QtHost& Install();

    std::unique_ptr<NativeWindow> CreateNativeWindow(NativeWindowSink* sink,
                                                     const NativeWindowParams& p) override;
    std::shared_ptr<Image> DecodeImage(const std::vector<std::uint8_t>& bytes) override;
    Size MeasureText(std::string_view utf8, const FontSpec& font, int maxWidth,
                     unsigned flags) override;
    Rect WorkArea() const override;

    void Post(std::function<void()> task) override;
    void RunUntil(const std::function<bool()>& done) override;
    void Wake() override;

    int StartTimer(int intervalMs, std::function<void()> tick) override;
    void StopTimer(int id) override;

    Dialogs& GetDialogs() override;

    bool EmbedForeignWindow(NativeWindow* into, std::uintptr_t foreignId,
                            const Rect& clientRect) override;
    std::uintptr_t FindTopLevelWindowOfProcess(int pid) override;

    // The Qt platform plugin in use ("xcb", "offscreen", ...).
    std::string PlatformName() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace ui::qt
