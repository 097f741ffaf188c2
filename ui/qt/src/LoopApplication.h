#pragma once
// The QApplication of the Qt host: after every event it lets the host check
// whether a RunUntil loop is done.
#include <QApplication>

#include <functional>

namespace ui::qt {

class LoopApplication final : public QApplication {
public:
    LoopApplication(int& argc, char** argv, std::function<void()> afterEvent);
    bool notify(QObject* receiver, QEvent* event) override;

private:
    std::function<void()> m_afterEvent;
};

}  // namespace ui::qt
