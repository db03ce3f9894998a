// What a reader sees in the pictures: no text over text or lines, no mark
// over the drawing it marks.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "report/svg.h"

namespace {

// Tick labels of 11 px digits take at most 0.6 em (6.6 px) per character;
// the upright y-axis title of 12 px around x = 15 reaches to x = 19 at most
// (its descent).  Every y tick label, right-aligned at its x, must start to
// the right of that, however many digits it has.
TEST(Svg, YAxisTitleStandsLeftOfTheLongestTickLabel) {
    for (const double scale : {1.0, 1e-4, 1e5}) {
        SCOPED_TRACE(scale);
        const Series s{"y", {1, 2, 3}, {0.000123 * scale / 1e-4, 0.000321 * scale / 1e-4, 0.000456 * scale / 1e-4}};
        const std::string svg = svg_chart("t", "x", "a long y title", {s});
        const std::regex tick("<text x=\"([0-9.]+)\" y=\"[0-9.]+\" text-anchor=\"end\" font-size=\"11\">([^<]*)</text>");
        int ticks = 0;
        for (auto m = std::sregex_iterator(svg.begin(), svg.end(), tick); m != std::sregex_iterator(); ++m, ++ticks) {
            const double right = std::stod((*m)[1]);
            const std::string label = (*m)[2];
            EXPECT_GE(right - 6.6 * static_cast<double>(label.size()), 19.0) << label;
        }
        EXPECT_GE(ticks, 3);
        EXPECT_NE(svg.find("class=\"y-title\" transform=\"translate(15,"), std::string::npos);
    }
}

// The label of the best row has a white halo under its letters, so that the
// chart's lines do not run through them.
TEST(Svg, BestLabelKeepsTheLinesOutOfItsLetters) {
    ChartMark mark{2, 80, "best: row 2, 80.0%", true};
    const std::string svg = svg_chart("t", "x", "y", {{"a", {1, 2, 3}, {70, 80, 75}}, {"b", {1, 2, 3}, {80, 80, 80}}},
                                      mark);
    const size_t at = svg.find("best: row 2");
    ASSERT_NE(at, std::string::npos);
    const std::string text = svg.substr(svg.rfind("<text", at), at - svg.rfind("<text", at));
    EXPECT_NE(text.find("stroke=\"#fff\""), std::string::npos) << text;
    EXPECT_NE(text.find("paint-order=\"stroke\""), std::string::npos) << text;
}

// The main focus of a design with a subreflector a few pixels across lies
// on it: the mark is drawn first, under the subreflector.
TEST(Svg, FocusMarkLiesUnderTheSubreflector) {
    Design d;
    d.T = -1;
    d.DM = 100, d.FM = 40, d.LM = 38, d.FS = 1, d.A = 0.6, d.DS = 0.8, d.LS = 40 - 1 + 0.6 - 38;
    ASSERT_TRUE(drawable(d));
    const std::string svg = svg_drawing(d, "small subreflector", "in.");
    const size_t focus = svg.find("class=\"focus\""), sub = svg.find("class=\"sub\"");
    ASSERT_NE(focus, std::string::npos);
    ASSERT_NE(sub, std::string::npos);
    EXPECT_LT(focus, sub);
}

}  // namespace
