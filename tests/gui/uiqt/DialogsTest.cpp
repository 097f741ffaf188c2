// The file and folder dialogs, answered the way a user would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>

#include "QtDialogs.h"
#include "QtTestSupport.h"

namespace uiqt_test {
namespace {

// Answers the next file dialog with `answer` once the dialog's own loop runs
// (showing it may process events before). The dialog reads its folder in the
// background and may refuse an answer given too early, so the answer is given
// again until the dialog has closed. Stops with the returned timer.
std::unique_ptr<QTimer> AnswerNextDialog(std::function<void(QFileDialog&)> answer) {
    auto poll = std::make_unique<QTimer>();
    const int outerLoops = QThread::currentThread()->loopLevel();
    QObject::connect(poll.get(), &QTimer::timeout, [answer, outerLoops] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible() && QThread::currentThread()->loopLevel() > outerLoops) answer(*dialog);
    });
    poll->start(20);
    return poll;
}

void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(QtHostDialogs, FilterKeepsTheDescriptionAndMatchesBothCases) {
    struct Case {
        std::string description;
        std::vector<std::string> patterns;
        std::string filter;
    } cases[] = {
        {"CAD文件(*.dxf;*.dwg)", {"*.dxf", "*.dwg"}, "CAD文件(*.dxf;*.dwg) (*.dxf *.dwg *.DXF *.DWG)"},
        {"", {"*.pdf"}, "*.pdf *.PDF (*.pdf *.PDF)"},
        {"PDF", {"*.PDF"}, "PDF (*.PDF)"},
        {"所有文件", {}, "所有文件"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::qt::FileDialogFilter(c.description, c.patterns), c.filter);
}

TEST(QtHostDialogs, OpenFilesReturnsTheChosenFilesInTheirOrder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"b 图纸.dwg", "a.DXF", "c.txt"}) Touch(dir.filePath(QString::fromUtf8(name)));
    std::string title;
    QStringList filters;
    auto answering = AnswerNextDialog([&](QFileDialog& d) {
        title = d.windowTitle().toStdString();
        filters = d.nameFilters();
        d.setDirectory(dir.path());
        // Typed as a user would; selectFile leaves a focused name field alone.
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(name);
        name->setText(QStringLiteral("\"b 图纸.dwg\" \"a.DXF\""));
        static_cast<QDialog&>(d).accept();  // QFileDialog::accept checks the choice
    });
    ui::OpenFilesRequest request;
    request.title = "打开";
    request.filterDescription = "CAD文件(*.dxf;*.dwg)";
    request.patterns = {"*.dxf", "*.dwg"};
    const auto paths = TestHost().GetDialogs().OpenFiles(request);
    EXPECT_EQ(title, "打开");
    ASSERT_EQ(filters.size(), 1);
    EXPECT_EQ(filters[0].toStdString(), "CAD文件(*.dxf;*.dwg) (*.dxf *.dwg *.DXF *.DWG)");
    const std::string base = dir.path().toStdString();
    EXPECT_EQ(paths, (std::vector<std::string>{base + "/b 图纸.dwg", base + "/a.DXF"}));
}

TEST(QtHostDialogs, CancelledDialogsReturnNothing) {
    auto answering = AnswerNextDialog([](QFileDialog& d) { d.reject(); });
    EXPECT_TRUE(TestHost().GetDialogs().OpenFiles(ui::OpenFilesRequest{}).empty());
    EXPECT_TRUE(TestHost().GetDialogs().ChooseFolder(ui::ChooseFolderRequest{}).empty());
}

// In the program's language, starting where it is told to.
TEST(QtHostDialogs, OpenFilesStartsInTheInitialFolderAndSpeaksChinese) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    std::string start;
    QStringList buttons;
    auto answering = AnswerNextDialog([&](QFileDialog& d) {
        start = d.directory().absolutePath().toStdString();
        for (auto* b : d.findChildren<QPushButton*>()) buttons << b->text();
        d.reject();
    });
    ui::OpenFilesRequest request;
    request.title = "打开";
    request.initialFolder = dir.path().toStdString();
    EXPECT_TRUE(TestHost().GetDialogs().OpenFiles(request).empty());
    EXPECT_EQ(start, dir.path().toStdString());
    EXPECT_TRUE(buttons.join(QLatin1Char('|')).contains(QString::fromUtf8("取消")))
        << buttons.join(QLatin1Char('|')).toStdString();
}

TEST(QtHostDialogs, ChooseFolderStartsInTheInitialFolderWithItsTitle) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("输出")));
    std::string title, start;
    auto answering = AnswerNextDialog([&](QFileDialog& d) {
        title = d.windowTitle().toStdString();
        start = d.directory().absolutePath().toStdString();
        d.setDirectory(dir.filePath(QStringLiteral("输出")));
        static_cast<QDialog&>(d).accept();  // QFileDialog::accept checks the choice
    });
    ui::ChooseFolderRequest request;
    request.title = "请选择目录";
    request.initialFolder = dir.path().toStdString();
    const std::string chosen = TestHost().GetDialogs().ChooseFolder(request);
    EXPECT_EQ(title, "请选择目录");
    EXPECT_EQ(start, dir.path().toStdString());
    EXPECT_EQ(chosen, dir.path().toStdString() + "/输出");
}

}  // namespace
}  // namespace uiqt_test
