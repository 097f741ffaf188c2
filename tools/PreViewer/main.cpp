// PreViewer.exe <file>: shows one drawing in one top-level window (the
// preview window of the main program finds it by its process and embeds it).
#include "DrawingView.h"
#include "ViewerPath.h"
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <new>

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
    // A hostile file's fan-out ends as one line and a failure, not as an abort.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "PreViewer: out of memory\n");
        return 1;
    }
}
