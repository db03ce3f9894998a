// The page of the typical run and a minimum-blockage table opened in a real
// headless browser: every chart and drawing is laid out with a non-empty box
// that stays inside its picture, the labels of each drawing overlap neither
// each other nor the rays, and a screenshot is kept in the test output
// directory for a person to look at.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "report_files.h"

namespace {

// The typical run, then minimum blockage case 1, Cassegrain, feed diameter
// 3: DM 100..120 with FM 40 and LM 10; then minimum blockage case 2,
// Gregorian, phase centre 0.7 inside the feed: FM 38..42 with DM 100 and
// feed angle 3.694.
const char* SESSION =
    "1\n1\n-1\n1\n1\n3\n20\n10,12,1\nyes\n10\n1\n1\n1\n20,10\n10,12,1\n0\n0\n"
    "2\n1\n-1\n3\n0\n1\n40\n10\n100,120,10\nno\n0\n"
    "2\n2\n1\n3\n1\n0.7\n2\n100\n3.694\n38,42,2\nno\n0\n0\n";

struct Box {
    double x0, y0, x1, y1;
};

bool overlap(const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Does the segment from (x0, y0) to (x1, y1) pass through the box?  Sampled
// finely enough for boxes of text.
bool crosses(double x0, double y0, double x1, double y1, const Box& b) {
    for (int i = 0; i <= 2000; ++i) {
        double x = x0 + (x1 - x0) * i / 2000, y = y0 + (y1 - y0) * i / 2000;
        if (x > b.x0 && x < b.x1 && y > b.y0 && y < b.y1) return true;
    }
    return false;
}

// Added by this test to a copy of the page (the page itself has no script):
// records the drawn size of every picture, and in each drawing the boxes of
// the labels and the points of the rays, into hidden <pre> elements.
const char* MEASURE_SCRIPT =
    "<script>(function(){var o=[],l=[];document.querySelectorAll('svg').forEach(function(s,i){var b=s.getBBox();"
    "o.push((s.getAttribute('class')||'svg')+' '+i+' '+b.width.toFixed(1)+' '+b.height.toFixed(1));"
    "s.querySelectorAll('text.label').forEach(function(t){var c=t.getBBox();l.push('label '+i+' "
    "'+c.x.toFixed(1)+' '+"
    "c.y.toFixed(1)+' '+c.width.toFixed(1)+' '+c.height.toFixed(1)+' '+t.textContent);});"
    "s.querySelectorAll('polyline.ray').forEach(function(r){l.push('ray '+i+' '+r.getAttribute('points'));});"
    "if(s.getAttribute('class')==='pattern'){var r=s.getBoundingClientRect();s.querySelectorAll('text').forEach(function(t){"
    "var c=t.getBoundingClientRect();l.push('ptext '+i+' '+(c.x-r.x).toFixed(1)+' '+(c.y-r.y).toFixed(1)+' '+"
    "c.width.toFixed(1)+' '+c.height.toFixed(1)+' '+t.textContent);});}"
    "s.querySelectorAll('g.best text').forEach(function(t){var c=t.getBBox();l.push('best '+i+' "
    "'+c.x.toFixed(1)+' '+"
    "c.y.toFixed(1)+' '+c.width.toFixed(1)+' '+c.height.toFixed(1)+' '+t.textContent);});});"
    "function pre(id,t){var p=document.createElement('pre');p.id=id;p.hidden=true;p.textContent=t;"
    "document.body.appendChild(p);}pre('svg-boxes',o.join('\\n'));pre('label-boxes',l.join('\\n'));})();</"
    "script>\n";

bool have_chromium() { return run_shell("command -v chromium > /dev/null 2>&1") == 0; }

std::string chromium(const std::filesystem::path& profile) {
    return "timeout 180 chromium --headless --no-sandbox --disable-gpu --disable-quic --no-first-run "
           "--disable-background-networking --disable-component-update --disable-sync --hide-scrollbars "
           "--user-data-dir=" +
           shell_quoted(profile);
}

}  // namespace

TEST(ReportInBrowser, EveryChartAndDrawingRenders) {
    if (!have_chromium()) GTEST_SKIP() << "chromium is not installed; scripts/install-browser installs it";
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, SESSION), 0);
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .out_file = "/dev/null"}).status, 0);
    std::string url = "file://" + (dir.path / "vantorel-report.html").string();

    // The measured copy: the page with the measuring script before </body>.
    std::string page = read_file(dir.path / "vantorel-report.html");
    size_t body_end = page.rfind("</body>");
    ASSERT_NE(body_end, std::string::npos);
    {
        std::ofstream measured(dir.path / "measured.html", std::ios::binary);
        measured << page.substr(0, body_end) << MEASURE_SCRIPT << page.substr(body_end);
    }
    std::string measured_url = "file://" + (dir.path / "measured.html").string();

    std::filesystem::create_directories(dir.path / "profile-dom");
    ASSERT_EQ(run_shell(chromium(dir.path / "profile-dom") + " --dump-dom " +
                        shell_quoted(std::filesystem::path(measured_url)) + " > " +
                        shell_quoted(dir.path / "dom.html") + " 2> /dev/null"),
              0);
    std::string dom = read_file(dir.path / "dom.html");

    // The measuring script lists "class index width height" for
    // every svg: 5 charts of the first geometry table's solved columns and
    // its efficiency chart, 3 drawings (first, middle, last row), 2 charts
    // and the drawing of the design of the analysis and its chart of the
    // antenna noise temperature against elevation, then 6 + 1 charts and 3
    // drawings of each minimum-blockage table.  All pictures are 370 wide.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(dom, m, std::regex("<pre id=\"svg-boxes\"[^>]*>([^<]*)</pre>")))
        << dom.substr(0, 500);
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
        EXPECT_LE(w, kind == "pattern" ? 560.5 : 370.5) << "drawn beyond its picture: " << line;
        ++drawn[kind];
    }
    EXPECT_EQ(drawn["chart"], 23);
    EXPECT_EQ(drawn["drawing"], 10);
    EXPECT_EQ(drawn["pattern"], 3);  // the radiation pattern of each analysed row, 560 wide
    EXPECT_EQ(drawn.size(), 3u) << boxes;

    // Labels as laid out by the browser ("label svg x y w h text") and the
    // edge rays ("ray svg x,y x,y ...") of each drawing.
    ASSERT_TRUE(std::regex_search(dom, m, std::regex("<pre id=\"label-boxes\"[^>]*>([^<]*)</pre>")));
    std::map<int, std::vector<std::pair<Box, std::string>>> labels;
    std::map<int, std::vector<std::vector<std::pair<double, double>>>> rays;
    std::string listed = m[1];
    std::vector<std::string> best_marks;
    std::map<int, std::vector<std::pair<Box, std::string>>> pattern_texts;
    for (const std::string& line : split_lines(listed)) {
        std::istringstream s(line);
        std::string kind;
        int svg = 0;
        s >> kind >> svg;
        if (kind == "ptext") {
            double x, y, w, h;
            s >> x >> y >> w >> h;
            std::string text;
            std::getline(s, text);
            pattern_texts[svg].push_back({{x, y, x + w, y + h}, text});
        } else if (kind == "best") {
            // The mark of the most efficient row, inside its chart.
            double x, y, w, h;
            s >> x >> y >> w >> h;
            std::string text;
            std::getline(s, text);
            EXPECT_GE(x, 0) << line;
            EXPECT_LE(x + w, 370) << line;
            EXPECT_GE(y, 40) << "below the title and the legend: " << line;
            EXPECT_LE(y + h, 210) << "above the axis: " << line;
            best_marks.push_back(text);
        } else if (kind == "label") {
            double x, y, w, h;
            s >> x >> y >> w >> h;
            std::string text;
            std::getline(s, text);
            labels[svg].push_back({{x, y, x + w, y + h}, text});
        } else {
            std::vector<std::pair<double, double>> points;
            for (std::string p; s >> p;) points.push_back({std::stod(p), std::stod(p.substr(p.find(',') + 1))});
            rays[svg].push_back(points);
        }
    }
    // Each geometry table's efficiency chart marks its best row: the last
    // (the largest DM) in the first two tables.
    ASSERT_EQ(best_marks.size(), 3u) << listed;
    EXPECT_EQ(best_marks[0].substr(0, 23), " most efficient: row 3,");
    EXPECT_EQ(best_marks[1].substr(0, 23), " most efficient: row 3,");
    // Every text of a pattern chart inside its picture and clear of the others.
    ASSERT_EQ(pattern_texts.size(), 3u) << listed;
    for (const auto& [svg, ts] : pattern_texts)
        for (size_t i = 0; i < ts.size(); ++i) {
            const Box& b = ts[i].first;
            EXPECT_TRUE(b.x0 >= 0 && b.x1 <= 560 && b.y0 >= 0 && b.y1 <= 330) << "outside its chart:" << ts[i].second;
            for (size_t j = i + 1; j < ts.size(); ++j)
                EXPECT_FALSE(overlap(b, ts[j].first)) << ts[i].second << " overlaps " << ts[j].second;
        }
    ASSERT_EQ(labels.size(), 10u) << listed;
    for (const auto& [svg, ls] : labels) {
        SCOPED_TRACE("drawing " + std::to_string(svg));
        ASSERT_EQ(ls.size(), 4u);  // focus, feed, subreflector, main reflector
        ASSERT_EQ(rays[svg].size(), 2u);
        for (size_t i = 0; i < ls.size(); ++i) {
            const Box& b = ls[i].first;
            EXPECT_GE(b.x0, 0) << ls[i].second;
            EXPECT_LE(b.x1, 370) << ls[i].second;
            for (size_t j = i + 1; j < ls.size(); ++j)
                EXPECT_FALSE(overlap(b, ls[j].first)) << ls[i].second << " overlaps " << ls[j].second;
            for (const auto& ray : rays[svg])
                for (size_t k = 1; k < ray.size(); ++k)
                    EXPECT_FALSE(crosses(ray[k - 1].first, ray[k - 1].second, ray[k].first, ray[k].second, b))
                        << ls[i].second << " lies on a ray";
        }
    }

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
