// The page of the typical run opened in a real headless browser: every
// chart and drawing is laid out with a non-empty box, and a screenshot is
// kept in the test output directory for a person to look at.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "helpers.h"

namespace {

const char* TYPICAL_SESSION = "1\n1\n-1\n1\n1\n3\n20\n10,12,1\nyes\n10\n1\n1\n1\n20,10\n10,12,1\n0\n0\n0\n";

bool have_chromium() { return run_shell("command -v chromium > /dev/null 2>&1") == 0; }

std::string chromium(const std::filesystem::path& profile) {
    return "timeout 180 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
           "--disable-background-networking --disable-component-update --disable-sync --hide-scrollbars "
           "--user-data-dir=" + shell_quoted(profile);
}

}  // namespace

TEST(ReportInBrowser, EveryChartAndDrawingRenders) {
    if (!have_chromium()) GTEST_SKIP() << "chromium is not installed; scripts/install-browser installs it";
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, TYPICAL_SESSION), 0);
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .out_file = "/dev/null"}).status, 0);
    std::string url = "file://" + (dir.path / "vantorel-report.html").string();

    std::filesystem::create_directories(dir.path / "profile-dom");
    ASSERT_EQ(run_shell(chromium(dir.path / "profile-dom") + " --dump-dom " + shell_quoted(std::filesystem::path(url)) +
                        " > " + shell_quoted(dir.path / "dom.html") + " 2> /dev/null"),
              0);
    std::string dom = read_file(dir.path / "dom.html");

    // The page's measuring script lists "class index width height" for
    // every svg: 5 charts of the geometry table's solved columns, 3
    // drawings (first, middle, last row), 2 charts of the analysis.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dom, m, std::regex("<pre id=\"svg-boxes\"[^>]*>([^<]*)</pre>"))) << dom.substr(0, 500);
    std::map<std::string, int> drawn;
    std::string boxes = m[1];
    for (const std::string& line : split_lines(boxes)) {
        std::istringstream s(line);
        std::string kind;
        int index;
        double w = 0, h = 0;
        s >> kind >> index >> w >> h;
        EXPECT_GT(w, 50) << line;
        EXPECT_GT(h, 50) << line;
        ++drawn[kind];
    }
    EXPECT_EQ(drawn["chart"], 7);
    EXPECT_EQ(drawn["drawing"], 3);
    EXPECT_EQ(drawn.size(), 2u) << boxes;

    std::filesystem::path shots = REPORT_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(shots);
    std::filesystem::path shot = shots / "report-typical-run.png";
    std::filesystem::remove(shot);
    std::filesystem::create_directories(dir.path / "profile-shot");
    ASSERT_EQ(run_shell("cd " + shell_quoted(dir.path) + " && " + chromium(dir.path / "profile-shot") +
                        " --screenshot=" + shell_quoted(shot) + " --window-size=1200,3000 " +
                        shell_quoted(std::filesystem::path(url)) + " > /dev/null 2>&1"),
              0);
    std::string png = read_file(shot);
    ASSERT_GT(png.size(), 20000u) << "a page with charts is more than a blank screenshot";
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}
