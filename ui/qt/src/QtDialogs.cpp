#include "QtDialogs.h"

#include <QFileDialog>
#include <QStringList>

#include "QtConvert.h"
#include "QtNativeWindow.h"

namespace ui::qt {

namespace {
QWidget* OwnerWidget(NativeWindow* owner) {
    auto* window = dynamic_cast<QtNativeWindow*>(owner);
    return window ? window->Widget() : nullptr;
}
}  // namespace

std::string FileDialogFilter(const std::string& description, const std::vector<std::string>& patterns) {
    if (patterns.empty()) return description;
    QStringList all;
    for (const std::string& p : patterns) {
        const QString pattern = ToQString(p);
        if (!all.contains(pattern)) all << pattern;
    }
    for (const std::string& p : patterns) {
        const QString upper = ToQString(p).toUpper();
        if (!all.contains(upper)) all << upper;
    }
    // QFileDialog reads the patterns from the last parenthesis; a description
    // written for Windows ("CAD文件(*.dxf;*.dwg)") stays as the visible text.
    const QString desc = description.empty() ? all.join(QLatin1Char(' ')) : ToQString(description);
    return FromQString(desc + QStringLiteral(" (") + all.join(QLatin1Char(' ')) + QLatin1Char(')'));
}

std::vector<std::string> QtDialogs::OpenFiles(const OpenFilesRequest& r) {
    const QString filter = ToQString(FileDialogFilter(r.filterDescription, r.patterns));
    QStringList chosen;
    if (r.multiSelect) {
        chosen = QFileDialog::getOpenFileNames(OwnerWidget(r.owner), ToQString(r.title), ToQString(r.initialFolder),
                                               filter);
    } else {
        const QString one = QFileDialog::getOpenFileName(OwnerWidget(r.owner), ToQString(r.title),
                                                        ToQString(r.initialFolder), filter);
        if (!one.isEmpty()) chosen << one;
    }
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(FromQString(path));
    return paths;
}

std::string QtDialogs::ChooseFolder(const ChooseFolderRequest& r) {
    return FromQString(QFileDialog::getExistingDirectory(OwnerWidget(r.owner), ToQString(r.title),
                                                         ToQString(r.initialFolder), QFileDialog::ShowDirsOnly));
}

}  // namespace ui::qt
