#include "LoopApplication.h"

namespace ui::qt {

LoopApplication::LoopApplication(int& argc, char** argv, std::function<void()> afterEvent)
    : QApplication(argc, argv), m_afterEvent(std::move(afterEvent)) {}

bool LoopApplication::notify(QObject* receiver, QEvent* event) {
    const bool handled = QApplication::notify(receiver, event);
    m_afterEvent();
    return handled;
}

}  // namespace ui::qt
