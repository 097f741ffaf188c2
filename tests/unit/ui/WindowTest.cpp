// Windows: posted messages across threads, modal loops, closing, dialogs,
// menus, drops, hit testing.
#include <gtest/gtest.h>

#include <thread>

#include "UiTestSupport.h"
#include "ui/Automation.h"
#include "ui/Menu.h"
#include "ui/ProgramDialogs.h"

using namespace ui;
using namespace uitest;

namespace {

const char* kMain = R"(<Window size="500,400" caption="0,0,0,50" sizebox="4,4,6,6"><VerticalLayout>
  <HorizontalLayout height="50"><Label name="title" text="caption"/><Button name="closebtn" width="30" tooltip="关闭" cursor="hand"/></HorizontalLayout>
  <Button name="btn" height="40"/>
  <HorizontalLayout height="20"><Label name="cut" width="80" endellipsis="true"/><Label name="plain" width="80"/><Control/></HorizontalLayout>
  <Control/>
</VerticalLayout></Window>)";
const char* kChild = R"(<Window size="200,100"><VerticalLayout><Button name="closebtn" text="x"/></VerticalLayout></Window>)";
const char* kMenu = R"(<Window size="120,60"><Menu>
  <MenuElement name="menu_about" text="关于软件" height="30"/><MenuElement name="menu_other" text="其它" height="30"/>
</Menu></Window>)";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = &InstallHost();
        InstallSkin({{"main.xml", kMain}, {"child.xml", kChild}, {"menu.xml", kMenu}});
        ASSERT_TRUE(main.Create(nullptr, "Quillon", kStyleVisible, kExStyleAcceptFiles, 0, 0, 900, 590));
        host->RunPending();
    }
    HeadlessHost* host = nullptr;
    TestWindow main;
};

TEST_F(WindowTest, SkinSizeReplacesTheCreateSize) {
    EXPECT_EQ(main.GetWindowRect().Width(), 500);
    EXPECT_EQ(main.GetWindowRect().Height(), 400);
    EXPECT_EQ(Window::OpenWindows().front(), &main);
}

TEST_F(WindowTest, PostedMessagesKeepTheirOrderAcrossThreads) {
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t, ref = main.GetRef()] {
            for (int i = 0; i < kEach; ++i) {
                Message m;
                m.id = kMsgUser + 1;
                m.wParam = t;
                m.lParam = i;
                m.text = "row " + std::to_string(i);
                m.paths = {"/a/" + std::to_string(i)};
                ref.PostMessage(std::move(m));
            }
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(PendingPostedMessages(), kThreads * kEach);
    host->RunPending();
    EXPECT_EQ(PendingPostedMessages(), 0);
    ASSERT_EQ(main.messages.size(), static_cast<size_t>(kThreads * kEach));
    std::vector<int> next(kThreads, 0);
    for (auto& m : main.messages) {
        ASSERT_EQ(m.lParam, next[m.wParam]) << "each thread's messages arrive in its order";
        EXPECT_EQ(m.text, "row " + std::to_string(m.lParam));
        EXPECT_EQ(m.paths.at(0), "/a/" + std::to_string(m.lParam));
        ++next[m.wParam];
    }
}

TEST_F(WindowTest, MessagesForAGoneWindowAreDropped) {
    auto child = std::make_unique<TestWindow>("child.xml");
    ASSERT_TRUE(child->Create(&main, "c", kStyleVisible, 0, 0, 0, 10, 10));
    WindowRef ref = child->GetRef();
    std::thread worker([ref] {
        for (int i = 0; i < 100; ++i) ref.PostMessage(kMsgUser + 2, i);
    });
    worker.join();
    child.reset();  // gone before the messages are handled
    EXPECT_FALSE(ref.IsAlive());
    EXPECT_FALSE(ref.PostMessage(kMsgUser + 3)) << "posting to a gone window says so";
    host->RunPending();
    EXPECT_EQ(PendingPostedMessages(), 0);
}

TEST_F(WindowTest, ModalLoopsNestAndReturnTheirCloseCodes) {
    TestWindow outer("child.xml", "Outer"), inner("child.xml", "Inner");
    int innerCode = 0;
    ASSERT_TRUE(outer.Create(&main, "outer", 0, 0, 0, 0, 10, 10));
    outer.onMessage = [&](const Message& m) {
        // Inside the outer loop: open the inner one, which a posted message closes.
        ASSERT_TRUE(inner.Create(&outer, "inner", 0, 0, 0, 0, 10, 10));
        EXPECT_FALSE(main.IsWindowEnabled());
        inner.PostMessage(kMsgUser + 9);
        inner.onMessage = [&](const Message&) { inner.Close(5); };
        innerCode = inner.ShowModal();
        EXPECT_TRUE(outer.IsWindowEnabled()) << "the inner loop gave its owner back";
        EXPECT_FALSE(main.IsWindowEnabled()) << "the outer loop still runs";
        outer.Close(7);
    };
    outer.PostMessage(kMsgUser + 8);
    int outerCode = outer.ShowModal();
    EXPECT_EQ(innerCode, 5);
    EXPECT_EQ(outerCode, 7);
    EXPECT_TRUE(main.IsWindowEnabled());
    EXPECT_EQ(outer.finalCalls, 1);
    EXPECT_EQ(inner.finalCalls, 1);
}

TEST_F(WindowTest, AWindowMayDeleteItselfInOnFinalMessage) {
    struct SelfDeleting : TestWindow {
        SelfDeleting(bool* gone) : TestWindow("child.xml"), m_gone(gone) {}
        ~SelfDeleting() override { *m_gone = true; }
        void OnFinalMessage() override { delete this; }
        bool* m_gone;
    };
    bool gone = false;
    auto* dlg = new SelfDeleting(&gone);
    ASSERT_TRUE(dlg->Create(&main, "about", 0, 0, 0, 0, 10, 10));
    dlg->CenterWindow();
    host->Post([dlg] { Click(*dlg, dlg->FindControl("closebtn")); });
    EXPECT_EQ(dlg->ShowModal(), kIdOk) << "closebtn closes with 1";
    EXPECT_TRUE(gone);
}

TEST_F(WindowTest, TheCloseRequestPassesThroughHandleMessage) {
    bool asked = false;
    main.onMessage = [&](const Message&) {};
    struct Guarded : TestWindow {
        bool* asked;
        explicit Guarded(bool* a) : TestWindow("child.xml"), asked(a) {}
        std::int64_t HandleMessage(const Message& m) override {
            if (m.id == kMsgClose) {
                *asked = true;  // the program stops its work, then closes itself
                Close(3);
                return 0;
            }
            return TestWindow::HandleMessage(m);
        }
    } w(&asked);
    ASSERT_TRUE(w.Create(nullptr, "w", kStyleVisible, 0, 0, 0, 10, 10));
    host->Post([&] { w.OnNativeCloseRequest(); });
    EXPECT_EQ(w.ShowModal(), 3);
    EXPECT_TRUE(asked);
}

TEST_F(WindowTest, DroppedPathsArriveAsAMessage) {
    main.OnNativeDrop({"/x/a.dwg", "/x/folder"}, {10, 10});
    ASSERT_EQ(main.messages.size(), 1u);
    EXPECT_EQ(main.messages[0].id, static_cast<unsigned>(kMsgDropFiles));
    EXPECT_EQ(main.messages[0].paths, (std::vector<std::string>{"/x/a.dwg", "/x/folder"}));
    TestWindow noDrops("child.xml");
    ASSERT_TRUE(noDrops.Create(nullptr, "n", kStyleVisible, 0, 0, 0, 10, 10));
    noDrops.OnNativeDrop({"/x/a.dwg"}, {1, 1});
    EXPECT_TRUE(noDrops.messages.empty()) << "only windows created to accept files take drops";
}

TEST_F(WindowTest, CaptionDragsBordersResizeButtonsStayClickable) {
    main.GetPaintManager().LayoutIfNeeded();
    EXPECT_EQ(main.OnNativeHitTest({100, 20}), HitArea::Caption);
    Rect close = main.FindControl("closebtn")->GetPos();
    EXPECT_EQ(main.OnNativeHitTest({(close.left + close.right) / 2, 20}), HitArea::Client);
    EXPECT_EQ(main.OnNativeHitTest({100, 200}), HitArea::Client);
    EXPECT_EQ(main.OnNativeHitTest({1, 200}), HitArea::Left);
    EXPECT_EQ(main.OnNativeHitTest({497, 397}), HitArea::BottomRight);
    main.ShowWindow(ShowCommand::Maximize);
    EXPECT_EQ(main.OnNativeHitTest({1, 200}), HitArea::Client) << "a maximised window does not resize";
}

TEST_F(WindowTest, MessageBoxAnswersComeFromTheAutomation) {
    struct Answers : Automation {
        std::vector<std::string> texts;
        MessageBoxAnswer next;
        MessageBoxAnswer OnMessageBox(const std::string& t) override {
            texts.push_back(t);
            return next;
        }
    } a;
    Automation::Install(&a);
    a.next = {MessageBoxAnswer::Ok, 0};
    EXPECT_EQ(ShowMessageBox(&main, "您确定退出Quillon吗？"), kIdOk);
    a.next = {MessageBoxAnswer::Cancel, 250};
    EXPECT_EQ(ShowMessageBox(&main, "文件已存在转换列表中"), kIdCancel);
    a.next = {MessageBoxAnswer::Hold, 0};
    host->Post([] {
        // The box is the topmost window; its own button answers it.
        Window* box = Window::OpenWindows().front();
        EXPECT_EQ(box->GetWindowClassName(), "QuillonMsgBox");
        EXPECT_EQ(box->FindControl("msg_text")->GetText(), "无效文件格式");
        Click(*box, box->FindControl("btn_ok"));
    });
    EXPECT_EQ(ShowMessageBox(&main, "无效文件格式"), kIdOk);
    Automation::Install(nullptr);
    EXPECT_EQ(a.texts.size(), 3u);
    EXPECT_TRUE(main.IsWindowEnabled());
}

TEST_F(WindowTest, MenuReportsTheChosenItemByNameAfterClosing) {
    std::vector<std::string> chosen;
    MenuWnd* menu = MenuWnd::Show(&main, "menu.xml", {10, 49}, [&](const std::string& n) {
        EXPECT_EQ(Window::OpenWindows().front(), &main) << "the menu has gone first";
        chosen.push_back(n);
    });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetWindowRect().left, main.GetWindowRect().left + 10);
    Click(*menu, menu->FindControl("menu_about"));
    host->RunPending();
    EXPECT_EQ(chosen, (std::vector<std::string>{"menu_about"}));
    // A click elsewhere closes a menu without a choice.
    MenuWnd::Show(&main, "menu.xml", {10, 49}, [&](const std::string& n) { chosen.push_back(n); });
    Click(main, main.FindControl("btn"));
    host->RunPending();
    EXPECT_EQ(chosen.size(), 1u);
    EXPECT_EQ(Window::OpenWindows().size(), 1u);
}

TEST_F(WindowTest, FileDialogsGoThroughTheHostUnlessScripted) {
    host->ScriptedDialogs().files.push_back({"/d/a.dwg", "/d/b.dxf"});
    host->ScriptedDialogs().folders.push_back("/d");
    OpenFilesRequest req;
    req.title = "打开";
    EXPECT_EQ(ShowOpenFilesDialog(req), (std::vector<std::string>{"/d/a.dwg", "/d/b.dxf"}));
    EXPECT_EQ(host->ScriptedDialogs().openRequests.at(0).title, "打开");
    EXPECT_EQ(ShowChooseFolderDialog({}), "/d");
    EXPECT_EQ(ShowChooseFolderDialog({}), "") << "cancelled";
}

TEST_F(WindowTest, SystemCommandsAndTheMaxRestorePair) {
    main.SendMessage(kMsgSysCommand, kScMaximize);
    EXPECT_TRUE(main.GetNative()->IsMaximized());
    main.SendMessage(kMsgSysCommand, kScRestore);
    EXPECT_FALSE(main.GetNative()->IsMaximized());
    main.SendMessage(kMsgSysCommand, kScMinimize);
    EXPECT_TRUE(main.GetNative()->IsMinimized());
}

}  // namespace

namespace {
// A name cut with an ellipsis shows itself whole when hovered; one that fits needs no tip.
TEST_F(WindowTest, ATextCutWithAnEllipsisIsItsOwnTooltip) {
    const std::string longName = "一个很长很长的文件名称的图纸文件.dwg";
    struct Case {
        const char* control;
        std::string text, tip;
    } cases[] = {
        {"cut", longName, longName},
        {"cut", "a.dwg", ""},
        {"plain", longName, ""},  // cut without an ellipsis: not marked as cut
    };
    for (const Case& c : cases) {
        main.FindControl(c.control)->SetText(c.text);
        host->RunPending();
        MoveTo(main, main.FindControl("btn"));
        MoveTo(main, main.FindControl(c.control));
        EXPECT_EQ(NativeOf(main)->ToolTip(), c.tip) << c.control << " " << c.text;
    }
    main.FindControl("cut")->SetToolTip("own tip");
    MoveTo(main, main.FindControl("btn"));
    MoveTo(main, main.FindControl("cut"));
    EXPECT_EQ(NativeOf(main)->ToolTip(), "own tip");
}

TEST_F(WindowTest, TheHostShowsTheTooltipAndCursorOfTheControlUnderThePointer) {
    MoveTo(main, main.FindControl("closebtn"));
    EXPECT_EQ(NativeOf(main)->ToolTip(), "关闭");
    EXPECT_EQ(NativeOf(main)->Cursor(), CursorShape::Hand);
    MoveTo(main, main.FindControl("btn"));
    EXPECT_EQ(NativeOf(main)->ToolTip(), "");
    EXPECT_EQ(NativeOf(main)->Cursor(), CursorShape::Arrow);
    // A tooltip given while the pointer rests shows at once; a child without
    // one shows its parent's.
    main.FindControl("btn")->SetAttribute("tooltip", "开始转换");
    EXPECT_EQ(NativeOf(main)->ToolTip(), "开始转换");
    main.FindControl("title")->GetParent()->SetToolTip("标题栏");
    MoveTo(main, main.FindControl("title"));
    EXPECT_EQ(NativeOf(main)->ToolTip(), "标题栏");
    // A control hidden (or removed) under the pointer takes its tooltip and cursor along.
    MoveTo(main, main.FindControl("closebtn"));
    main.FindControl("closebtn")->SetVisible(false);
    EXPECT_EQ(NativeOf(main)->ToolTip(), "标题栏");
    EXPECT_EQ(NativeOf(main)->Cursor(), CursorShape::Arrow);
}
}  // namespace

namespace {
TEST_F(WindowTest, CaptionDoubleClickIsTheWindowsChoice) {
    main.OnNativeCaptionDoubleClick();
    EXPECT_TRUE(main.GetNative()->IsMaximized()) << "by default it maximises a resizable window";
    main.OnNativeCaptionDoubleClick();
    EXPECT_FALSE(main.GetNative()->IsMaximized());
    struct Fixed : TestWindow {
        Fixed() : TestWindow("main.xml") {}
        std::int64_t HandleMessage(const Message& m) override {
            if (m.id == kMsgNcLButtonDblClk) return 0;  // neither maximise nor restore
            return TestWindow::HandleMessage(m);
        }
    } fixed;
    ASSERT_TRUE(fixed.Create(nullptr, "f", kStyleVisible, 0, 0, 0, 10, 10));
    fixed.OnNativeCaptionDoubleClick();
    EXPECT_FALSE(fixed.GetNative()->IsMaximized());
}
}  // namespace

namespace {
TEST_F(WindowTest, MenuItemsAreReachedByTheKeyboard) {
    std::string chosen;
    MenuWnd* menu = MenuWnd::Show(&main, "menu.xml", {0, 0}, [&](const std::string& n) { chosen = n; });
    menu->OnNativeKey(Key::Down, true, 0);
    menu->OnNativeKey(Key::Down, true, 0);
    menu->OnNativeKey(Key::Enter, true, 0);
    host->RunPending();
    EXPECT_EQ(chosen, "menu_other");
}
}  // namespace
