#include "ui/qt/QtHost.h"

#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QTranslator>
#include <QTimer>

#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "Guarded.h"
#include "LoopApplication.h"
#include "QtConvert.h"
#include "QtDialogs.h"
#include "QtFonts.h"
#include "QtImage.h"
#include "QtNativeWindow.h"
#include "TextLayout.h"
#include "ui/qt/X11Windows.h"

namespace ui::qt {

namespace {

const QEvent::Type kTaskEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kWakeEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

class TaskEvent final : public QEvent {
public:
    explicit TaskEvent(std::function<void()> task) : QEvent(kTaskEvent), m_task(std::move(task)) {}
    void Run() { m_task(); }

private:
    std::function<void()> m_task;
};

// Lives on the UI thread; Qt delivers events posted to one receiver in posting
// order, which makes Post a FIFO across all posting threads.
class TaskReceiver final : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == kTaskEvent) {
            RunGuarded("a posted task", [e] { static_cast<TaskEvent*>(e)->Run(); });
            return true;
        }
        return e->type() == kWakeEvent || QObject::event(e);
    }
};

struct LoopFrame {
    QEventLoop* loop;
    const std::function<bool()>* done;
    bool exiting = false;
};

}  // namespace

struct QtHost::Impl {
    // Qt keeps references to argc/argv for the application's lifetime.
    int defaultArgc = 1;
    char defaultName[8] = "quillon";
    char* defaultArgv[2] = {defaultName, nullptr};

    std::vector<LoopFrame> loops;
    std::unique_ptr<LoopApplication> app;
    std::unique_ptr<TaskReceiver> receiver;
    // What Post and Wake send to; cleared, under the lock, before the receiver
    // goes, so that a worker posting during shutdown posts nothing.
    std::mutex postMutex;
    TaskReceiver* postTarget = nullptr;
    std::map<int, QTimer*> timers;
    int nextTimerId = 1;
    QtDialogs dialogs;
    QTranslator translator;
    std::string platform;

    void Start(int& argc, char** argv) {
        // Windows of other processes can be taken in only on X11; under a
        // Wayland desktop with XWayland we, and the viewers we start (they
        // inherit the variable), use X11 unless told otherwise.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM") && qEnvironmentVariableIsSet("DISPLAY"))
            qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<LoopApplication>(argc, argv, [this] { CheckLoops(); });
        QGuiApplication::setDesktopFileName(QStringLiteral("quillon"));
        // The UI layer decides when the program ends, not the last window.
        QApplication::setQuitOnLastWindowClosed(false);
        // The program speaks Chinese; so do Qt's own dialogs (file chooser, buttons).
        if (translator.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                            QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&translator);
        receiver = std::make_unique<TaskReceiver>();
        postTarget = receiver.get();
        platform = QGuiApplication::platformName().toStdString();
    }

    void PostToUi(QEvent* event) {
        std::lock_guard lock(postMutex);
        if (postTarget) {
            QCoreApplication::postEvent(postTarget, event);
        } else {
            delete event;
        }
    }

    // Ends every loop whose condition holds; an outer loop ends once the
    // loops nested in it have returned.
    void CheckLoops() {
        // By index: a condition is the caller's code and might itself nest a loop.
        for (size_t i = 0; i < loops.size(); ++i) {
            if (!loops[i].exiting && (*loops[i].done)()) {
                loops[i].exiting = true;
                loops[i].loop->exit();
            }
        }
    }
};

QtHost::QtHost(int& argc, char** argv) : m_impl(std::make_unique<Impl>()) { m_impl->Start(argc, argv); }

QtHost::QtHost() : m_impl(std::make_unique<Impl>()) { m_impl->Start(m_impl->defaultArgc, m_impl->defaultArgv); }

QtHost::~QtHost() {
    {
        std::lock_guard lock(m_impl->postMutex);
        m_impl->postTarget = nullptr;
    }
    for (auto& [id, timer] : m_impl->timers) delete timer;
    m_impl->timers.clear();
    m_impl->receiver.reset();
    m_impl->app.reset();
}

QtHost& QtHost::Install() {
    auto host = std::make_unique<QtHost>();
    QtHost& ref = *host;
    Host::Install(std::move(host));
    return ref;
}

std::unique_ptr<NativeWindow> QtHost::CreateNativeWindow(NativeWindowSink* sink, const NativeWindowParams& p) {
    return std::make_unique<QtNativeWindow>(sink, p, m_impl->platform == "xcb");
}

std::shared_ptr<Image> QtHost::DecodeImage(const std::vector<std::uint8_t>& bytes) { return QtImage::Decode(bytes); }

Size QtHost::MeasureText(std::string_view utf8, const FontSpec& font, int maxWidth, unsigned flags) {
    return LayOutText(ToQString(utf8), ToQFont(font), maxWidth, 0, flags).Extent();
}

Rect QtHost::WorkArea() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? FromQRect(screen->availableGeometry()) : Rect{0, 0, 1024, 768};
}

void QtHost::Post(std::function<void()> task) {
    m_impl->PostToUi(new TaskEvent(std::move(task)));
}

void QtHost::RunUntil(const std::function<bool()>& done) {
    if (done()) return;
    QEventLoop loop;
    m_impl->loops.push_back(LoopFrame{&loop, &done});
    loop.exec();
    m_impl->loops.pop_back();
}

void QtHost::Wake() { m_impl->PostToUi(new QEvent(kWakeEvent)); }

int QtHost::StartTimer(int intervalMs, std::function<void()> tick) {
    const int id = m_impl->nextTimerId++;
    auto* timer = new QTimer(m_impl->receiver.get());
    timer->setInterval(std::max(intervalMs, 1));
    QObject::connect(timer, &QTimer::timeout, [tick = std::move(tick)] { RunGuarded("a timer", tick); });
    m_impl->timers.emplace(id, timer);
    timer->start();
    return id;
}

void QtHost::StopTimer(int id) {
    auto it = m_impl->timers.find(id);
    if (it == m_impl->timers.end()) return;
    it->second->stop();
    // A tick may stop its own timer; the timer goes once that tick has returned.
    it->second->deleteLater();
    m_impl->timers.erase(it);
}

Dialogs& QtHost::GetDialogs() { return m_impl->dialogs; }

bool QtHost::EmbedForeignWindow(NativeWindow* into, std::uintptr_t foreignId, const Rect& clientRect) {
    auto* window = dynamic_cast<QtNativeWindow*>(into);
    if (!window || m_impl->platform != "xcb" || !X11WindowExists(foreignId)) return false;
    return window->EmbedForeign(foreignId, clientRect);
}

std::uintptr_t QtHost::FindTopLevelWindowOfProcess(int pid) {
    // Offscreen and other platforms have no windows of other processes.
    return m_impl->platform == "xcb" ? qt::FindTopLevelWindowOfProcess(pid) : 0;
}

std::string QtHost::PlatformName() const { return m_impl->platform; }

}  // namespace ui::qt
