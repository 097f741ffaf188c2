#include "app/Startup.h"

#include <gtest/gtest.h>

#include <deque>
#include <thread>

using namespace app;

namespace {

using Events = std::vector<std::string>;

class FakeWindow final : public AppWindow {
public:
    FakeWindow(Events& events, std::function<void(FakeWindow&)> whileModal)
        : m_events(events), m_whileModal(std::move(whileModal)) {}
    ~FakeWindow() override { m_events.push_back("delete window"); }

    void SetIcon(std::span<const unsigned char> png) override {
        m_events.push_back("set icon " + std::string(png.begin(), png.end()));
    }
    void CenterWindow() override { m_events.push_back("center"); }
    void ShowModal() override {
        m_events.push_back("show modal");
        if (m_whileModal) m_whileModal(*this);
        m_events.push_back("modal ended");
    }
    bool IsMinimized() const override { return minimized; }
    void Restore() override { m_events.push_back("restore"); }
    void ShowNormal() override { m_events.push_back("show normal"); }
    void OpenFiles(const std::vector<std::string>& files) override {
        std::string line = "open";
        for (const auto& f : files) line += " " + f;
        m_events.push_back(line);
    }
    void PostToUiThread(std::function<void()> task) override {
        std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(task));
    }
    // The UI thread's loop, run by the test inside ShowModal.
    void RunPosted() {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard lock(m_mutex);
            tasks.swap(m_queue);
        }
        for (auto& t : tasks) t();
    }

    bool minimized = false;

private:
    Events& m_events;
    std::function<void(FakeWindow&)> m_whileModal;
    std::mutex m_mutex;
    std::deque<std::function<void()>> m_queue;
};

class FakeUi final : public UiSystem {
public:
    explicit FakeUi(Events& events) : m_events(events) {}
    bool Initialize() override {
        m_events.push_back("ui init");
        return initializes;
    }
    void SetResourceZip(std::span<const unsigned char> zip) override {
        m_events.push_back("set zip " + std::string(zip.begin(), zip.end()));
    }
    std::unique_ptr<AppWindow> CreateMainWindow(const MainWindowParams& p) override {
        m_events.push_back("create window " + std::string(p.windowClass) + " " + p.title + " " +
                           std::to_string(p.x) + "," + std::to_string(p.y) + " " +
                           std::to_string(p.width) + "x" + std::to_string(p.height) +
                           (p.acceptsFiles ? " drops" : ""));
        if (!createsWindow) return nullptr;
        auto w = std::make_unique<FakeWindow>(m_events, whileModal);
        w->minimized = minimized;
        return w;
    }
    void ReleaseResources() override { m_events.push_back("ui release"); }
    void Uninitialize() override { m_events.push_back("ui uninit"); }

    bool initializes = true;
    bool createsWindow = true;
    bool minimized = false;
    std::function<void(FakeWindow&)> whileModal;

private:
    Events& m_events;
};

class FakePlatform final : public StartupPlatform {
public:
    explicit FakePlatform(Events& events) : m_events(events) {}
    void InitializeLog() override { m_events.push_back("log init"); }
    bool ClaimInstance(std::function<void(std::vector<std::string>)> onActivate,
                       const std::vector<std::string>& files) override {
        std::string line = "claim";
        for (const auto& f : files) line += " " + f;
        m_events.push_back(line);
        activate = std::move(onActivate);
        if (activateDuringClaim) activate(laterFiles);
        return isFirst;
    }
    void ConfigureLog() override { m_events.push_back("log configure"); }
    std::span<const unsigned char> FindResource(std::string_view type, int id) override {
        m_events.push_back("find " + std::string(type) + "/" + std::to_string(id));
        const std::string& bytes = type == "DATA" && id == 130 ? skin : type == "ICON" && id == 129 ? icon : none;
        return {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
    }
    void ReleaseInstance() override {
        m_events.push_back("release instance");
        activate = nullptr;
    }
    void DeleteLogProperties() override { m_events.push_back("delete properties"); }
    void ShutdownLog() override { m_events.push_back("log shutdown"); }

    bool isFirst = true;
    bool activateDuringClaim = false;
    std::string skin = "ZIP";
    std::string icon = "PNG";
    std::string none;
    std::function<void(std::vector<std::string>)> activate;
    std::vector<std::string> laterFiles;

private:
    Events& m_events;
};

class StartupTest : public testing::Test {
protected:
    Events events;
    FakePlatform platform{events};
    FakeUi ui{events};
};

const Events kStartToWindow = {
    "log init", "claim", "log configure", "ui init", "find DATA/130", "set zip ZIP",
    "create window QuillonWnd Quillon 0,0 900x590 drops", "find ICON/129", "set icon PNG",
    "center", "show modal", "modal ended"};
const Events kTeardown = {"delete window", "ui release", "ui uninit", "release instance",
                          "delete properties", "log shutdown"};

Events Concat(Events a, const Events& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(StartupTest, NormalRunGoesStepByStepAndTearsDownInOrder) {
    EXPECT_EQ(RunApplication(platform, ui), 0);
    EXPECT_EQ(events, Concat(kStartToWindow, kTeardown));
}

TEST_F(StartupTest, SecondStartOnlyHandsOver) {
    platform.isFirst = false;
    EXPECT_EQ(RunApplication(platform, ui), 0);
    EXPECT_EQ(events, (Events{"log init", "claim"})) << "no log set-up, no UI, no window";
}

TEST_F(StartupTest, SilentExitsEndWithoutAWindow) {
    struct Case {
        const char* name;
        bool uiStarts;
        std::string skin;
        Events expected;
    };
    const Case cases[] = {
        {"UI host fails", false, "ZIP",
         {"log init", "claim", "log configure", "ui init", "release instance",
          "delete properties", "log shutdown"}},
        {"no skin resource", true, "",
         {"log init", "claim", "log configure", "ui init", "find DATA/130", "ui uninit",
          "release instance", "delete properties", "log shutdown"}},
    };
    for (const Case& c : cases) {
        Events local;
        FakePlatform p(local);
        FakeUi u(local);
        u.initializes = c.uiStarts;
        p.skin = c.skin;
        EXPECT_EQ(RunApplication(p, u), 0) << c.name;
        EXPECT_EQ(local, c.expected) << c.name;
    }
}

TEST_F(StartupTest, WindowThatCannotBeCreatedStillTearsDown) {
    ui.createsWindow = false;
    EXPECT_EQ(RunApplication(platform, ui), 0);
    EXPECT_EQ(events, (Events{"log init", "claim", "log configure", "ui init", "find DATA/130",
                              "set zip ZIP", "create window QuillonWnd Quillon 0,0 900x590 drops",
                              "ui release", "ui uninit", "release instance", "delete properties",
                              "log shutdown"}));
}

TEST_F(StartupTest, LaterStartRestoresAMinimisedWindowAndShowsAVisibleOne) {
    for (const bool minimized : {true, false}) {
        Events local;
        FakePlatform p(local);
        FakeUi u(local);
        u.minimized = minimized;
        // The request arrives on the listener thread while the window runs.
        u.whileModal = [&p](FakeWindow& w) {
            std::thread([&p] { p.activate({}); }).join();
            w.RunPosted();
        };
        EXPECT_EQ(RunApplication(p, u), 0);
        Events expected = kStartToWindow;
        expected.insert(expected.end() - 1, minimized ? "restore" : "show normal");
        EXPECT_EQ(local, Concat(expected, kTeardown)) << "minimized " << minimized;
    }
}

TEST_F(StartupTest, RequestBeforeTheWindowExistsIsDropped) {
    platform.activateDuringClaim = true;
    EXPECT_EQ(RunApplication(platform, ui), 0);
    EXPECT_EQ(events, Concat(kStartToWindow, kTeardown));
}

TEST_F(StartupTest, FilesOfTheFirstStartAndOfLaterStartsReachTheWindow) {
    // A later start's files that arrive before the window exists wait for it.
    platform.activateDuringClaim = true;
    platform.laterFiles = {"/b/later.pdf"};
    ui.whileModal = [this](FakeWindow& w) {
        w.RunPosted();
        std::thread([this] { platform.activate({"/c/third.dwf", "/c/fourth.dxf"}); }).join();
        w.RunPosted();
    };
    EXPECT_EQ(RunApplication(platform, ui, {"/a/first.dwg"}), 0);
    Events expected = kStartToWindow;
    expected[1] = "claim /a/first.dwg";
    expected.insert(expected.end() - 1, {"open /a/first.dwg /b/later.pdf", "show normal", "open /c/third.dwf /c/fourth.dxf"});
    EXPECT_EQ(events, Concat(expected, kTeardown));
}

TEST_F(StartupTest, ASecondStartHandsItsFilesOver) {
    platform.isFirst = false;
    EXPECT_EQ(RunApplication(platform, ui, {"/a/x.dwg"}), 0);
    EXPECT_EQ(events, (Events{"log init", "claim /a/x.dwg"}));
}

TEST(FilesFromArgumentsTest, PathsMadeAbsoluteOptionsLeftToTheHost) {
    const char* args[] = {"quillon", "a.dwg", "/abs/b 图.pdf", "-platform", "--", "-odd.dxf", "", "sub/c.dwf"};
    std::vector<char*> argv;
    for (const char* a : args) argv.push_back(const_cast<char*>(a));
    EXPECT_EQ(FilesFromArguments(int(argv.size()), argv.data(), "/home/u"),
              (std::vector<std::string>{"/home/u/a.dwg", "/abs/b 图.pdf", "/home/u/-odd.dxf", "/home/u/sub/c.dwf"}));
}

TEST(ActivateWindowTest, RestoresOnlyWhenMinimised) {
    for (const bool minimized : {true, false}) {
        Events events;
        FakeWindow w(events, nullptr);
        w.minimized = minimized;
        ActivateWindow(w);
        EXPECT_EQ(events.front(), minimized ? "restore" : "show normal");
    }
}
