// PreViewer.exe <file>: shows one drawing in one top-level window (the
// preview window of the main program finds it by its process and embeds it).
#include "DrawingView.h"
#include "GuardedMain.h"
#include "ViewerPath.h"
#include <QApplication>
#include <cstdio>
#include <filesystem>

namespace {
int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    QApplication app(argc, argv);
    std::string path = previewer::ChooseViewerPath(args, [](const std::string& p) {
        std::error_code ec;
        return std::filesystem::is_regular_file(p, ec);
    });
    previewer::DrawingView view(path);
    view.show();
    return app.exec();
}
} // namespace

int main(int argc, char** argv) {
    return GuardedMain("PreViewer", [&] { return Run(argc, argv); });
}
