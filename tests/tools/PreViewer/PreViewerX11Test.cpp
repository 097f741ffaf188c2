// PreViewer.exe under a private X server, as the preview window meets it: one
// mapped top-level window carrying its process id, which shows the drawing.
#include "RenderTestSupport.h"
#include <gtest/gtest.h>
#include <sstream>

using namespace rendertest;

namespace {

const std::string kCorpus = QUILLON_CORPUS_DIR "/dxf";
const std::string kShots = QUILLON_BINARY_DIR "/screenshots/render";
const std::string kViewer = QUILLON_BINARY_DIR "/Tools/PreViewer.exe";

// Starts the viewer, waits (up to 10 s) for a mapped window with its pid, then
// reports every mapped top-level window of that pid and shoots the screen.
const char* kScript = R"SH(#!/bin/sh
out="$1"; shift
QT_QPA_PLATFORM=xcb "$@" >/dev/null 2>&1 & pid=$!
windows() {
  for w in $(xwininfo -root -children | awk '/^ +0x/{print $1}'); do
    if xprop -id "$w" _NET_WM_PID 2>/dev/null | grep -q "= $pid\$" && xwininfo -id "$w" | grep -q IsViewable; then
      echo "$w"
    fi
  done
}
i=0
while [ $i -lt 100 ] && [ -z "$(windows)" ]; do sleep 0.1; i=$((i+1)); done
sleep 1
for w in $(windows); do
  echo "window $(xwininfo -id "$w" | awk -F'"' '/xwininfo: Window id/{print $2}')"
  xwininfo -id "$w" | awk '/Width:|Height:/{print $1, $2}'
done
import -window root -depth 8 "ppm:$out"
kill $pid
wait $pid 2>/dev/null
)SH";

struct Session {
    std::vector<std::string> titles;
    int width = 0, height = 0;
    Raster screen;
};

Session RunViewer(const std::vector<std::string>& words, const std::string& shotName)
{
    TempDir dir;
    WriteFile(dir / "shoot.sh", kScript);
    std::string cmd = "xvfb-run -a -s '-screen 0 1024x768x24' sh " + Quote(dir / "shoot.sh") + " " + Quote(dir / "screen.ppm") +
                      " " + Quote(kViewer);
    for (const auto& w : words) cmd += " " + Quote(w);
    std::istringstream report(CommandOutput(cmd + " 2>/dev/null"));
    Session s;
    for (std::string line; std::getline(report, line);) {
        if (line.rfind("window ", 0) == 0) s.titles.push_back(line.substr(7));
        else if (line.rfind("Width: ", 0) == 0) s.width = std::stoi(line.substr(7));
        else if (line.rfind("Height: ", 0) == 0) s.height = std::stoi(line.substr(8));
    }
    s.screen = ReadPpm(dir / "screen.ppm");
    std::filesystem::create_directories(kShots);
    CommandOutput("convert " + Quote(dir / "screen.ppm") + " " + Quote(kShots + "/" + shotName) + " 2>/dev/null");
    return s;
}

// Dark pixels inside the window (placed at 0,0 without a window manager).
long Ink(const Session& s)
{
    long n = 0;
    for (int y = 0; y < std::min(s.height, s.screen.height); ++y)
        for (int x = 0; x < std::min(s.width, s.screen.width); ++x) {
            const std::uint8_t* p = s.screen.At(x, y);
            n += p[0] < 160 && p[1] < 160 && p[2] < 160;
        }
    return n;
}

class PreViewerX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (CommandOutput("for t in xvfb-run xwininfo xprop import convert; do command -v $t; done | wc -l") != "5\n")
            GTEST_SKIP() << "needs xvfb-run, xwininfo, xprop, import and convert";
        if (!std::filesystem::is_directory(kCorpus)) GTEST_SKIP() << "corpus folder absent: " << kCorpus;
    }
};

TEST_F(PreViewerX11, OneWindowShowingTheDrawing)
{
    Session s = RunViewer({kCorpus + "/sample_AC1015_binary.dxf"}, "previewer-sample_AC1015_binary.png");
    ASSERT_EQ(s.titles, std::vector<std::string>{"sample_AC1015_binary.dxf"});
    EXPECT_GT(s.width, 100);
    EXPECT_GT(Ink(s), 500);
}

TEST_F(PreViewerX11, PathWithBlanksArrivingAsSeveralWords)
{
    TempDir dir;
    const std::string spaced = dir / "my plan v2.dxf";
    std::filesystem::copy_file(kCorpus + "/sample_2000.dxf", spaced);
    Session s = RunViewer({dir / "my", "plan", "v2.dxf"}, "previewer-blanks.png");
    ASSERT_EQ(s.titles, std::vector<std::string>{"my plan v2.dxf"});
    EXPECT_GT(Ink(s), 200);
}

TEST_F(PreViewerX11, UnreadableFileShowsItsMessageInTheWindow)
{
    TempDir dir;
    const std::string bad = dir / "empty.dxf";
    WriteFile(bad, "");
    Session s = RunViewer({bad}, "previewer-unreadable.png");
    ASSERT_EQ(s.titles, std::vector<std::string>{"empty.dxf"});
    EXPECT_GT(Ink(s), 30);
}

} // namespace
