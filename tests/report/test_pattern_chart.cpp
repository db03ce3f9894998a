// The pattern charts of an analysis table: one chart per analysed row, its
// text inside the picture and clear of the other text, its angle axis from 0
// to the row's own limit (three times the angle of its first sidelobe, read
// here from the row's samples in the pattern CSV), its gain axis holding the
// main beam, its legend giving the row's aperture gain and PO gain, and the
// half-power mark in a style that no curve has.  The pattern's angle step:
// the typical design at 5 GHz is sampled every 0.5 degree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "report/parse.h"
#include "report/pattern.h"
#include "report_files.h"

namespace {

// One <text> of a chart with its box as an 11 or 13 px sans-serif font lays
// it out at most: 0.64 em a character, 0.8 em above the baseline and 0.25 em
// below it.
struct TextBox {
    std::string text;
    double x0, y0, x1, y1;
    bool upright = false;  // turned by -90 degrees (the gain axis title)
};

struct Chart {
    double W = 0, H = 0;
    std::vector<TextBox> texts;
    double axis_left = 0, axis_top = 0, axis_bottom = 0, axis_right = 0;  // the plot's axes
    std::vector<std::pair<double, double>> x_ticks, y_ticks;               // (value, pixel)
    std::string svg;
};

double attribute(const std::string& tag, const std::string& name, double otherwise = NAN) {
    std::smatch m;
    if (!std::regex_search(tag, m, std::regex(" " + name + "=\"([-0-9.]+)\""))) return otherwise;
    return std::stod(m[1]);
}

size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

bool overlap(const TextBox& a, const TextBox& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::vector<Chart> pattern_charts(const std::string& page) {
    std::vector<Chart> charts;
    const std::regex svg_re("<svg class=\"pattern\"[^>]*>[\\s\\S]*?</svg>");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), svg_re); it != std::sregex_iterator(); ++it) {
        Chart c;
        c.svg = it->str();
        const std::string open = c.svg.substr(0, c.svg.find('>'));
        c.W = attribute(open, "width"), c.H = attribute(open, "height");
        // The axes: "L,T L,H-B W-R,H-B".
        std::smatch m;
        if (std::regex_search(c.svg, m,
                              std::regex("<polyline points=\"([-0-9.]+),([-0-9.]+) [-0-9.]+,([-0-9.]+) ([-0-9.]+),[-0-9.]+\" "
                                         "fill=\"none\" stroke=\"#57606a\"/>"))) {
            c.axis_left = std::stod(m[1]), c.axis_top = std::stod(m[2]);
            c.axis_bottom = std::stod(m[3]), c.axis_right = std::stod(m[4]);
        }
        const std::regex text_re("<text([^>]*)>([^<]*)</text>");
        for (auto t = std::sregex_iterator(c.svg.begin(), c.svg.end(), text_re); t != std::sregex_iterator(); ++t) {
            const std::string tag = (*t)[1], text = (*t)[2];
            const double size = attribute(tag, "font-size");
            const double w = 0.64 * size * static_cast<double>(characters(text));
            TextBox b{text, 0, 0, 0, 0};
            std::smatch r;
            if (std::regex_search(tag, r, std::regex("translate\\(([-0-9.]+),([-0-9.]+)\\) rotate\\(-90\\)"))) {
                // Turned upright about (x, y), centred on y: the letters
                // stand left of x.
                const double x = std::stod(r[1]), y = std::stod(r[2]);
                b = {text, x - 0.8 * size, y - w / 2, x + 0.25 * size, y + w / 2, true};
            } else {
                const double x = attribute(tag, "x"), y = attribute(tag, "y");
                const std::string anchor = tag.find("text-anchor=\"middle\"") != std::string::npos ? "middle"
                                           : tag.find("text-anchor=\"end\"") != std::string::npos  ? "end"
                                                                                                  : "start";
                const double x0 = anchor == "middle" ? x - w / 2 : anchor == "end" ? x - w : x;
                b = {text, x0, y - 0.8 * size, x0 + w, y + 0.25 * size, false};
                // Tick labels: 11 px, centred under the x axis or ending left of the y axis.
                if (size == 11 && anchor == "middle" && y > c.axis_bottom) c.x_ticks.push_back({std::stod(text), x});
                if (size == 11 && anchor == "end" && x < c.axis_left) c.y_ticks.push_back({std::stod(text), y - 4});
            }
            c.texts.push_back(b);
        }
        charts.push_back(c);
    }
    return charts;
}

// Every text inside the picture and clear of every other text.
void expect_text_laid_out(const Chart& c) {
    for (size_t i = 0; i < c.texts.size(); ++i) {
        const TextBox& a = c.texts[i];
        EXPECT_GE(a.x0, 0) << a.text;
        EXPECT_LE(a.x1, c.W) << a.text;
        EXPECT_GE(a.y0, 0) << a.text;
        EXPECT_LE(a.y1, c.H) << a.text;
        for (size_t j = i + 1; j < c.texts.size(); ++j)
            EXPECT_FALSE(overlap(a, c.texts[j])) << '"' << a.text << "\" over \"" << c.texts[j].text << '"';
    }
}

// The value at the axis's right end, from the tick labels' positions.
double x_axis_end(const Chart& c) {
    const auto& [v, px] = c.x_ticks.back();
    return v * (c.axis_right - c.axis_left) / (px - c.axis_left);
}

// The pixel of gain g on the gain axis, from the first two tick labels.
double y_pixel(const Chart& c, double g) {
    const auto& [g0, y0] = c.y_ticks[0];
    const auto& [g1, y1] = c.y_ticks[1];
    return y0 + (g - g0) * (y1 - y0) / (g1 - g0);
}

std::string two_decimals(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

TEST(PatternChart, OneChartPerRowWithItsOwnAxisAndTheTextInsideThePicture) {
    // The typical run analysed from 10 to 12 GHz with the feed 20,10.
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, "1\n1\n-1\n1\n1\n3\n20\n10,12,1\nyes\n10\n1\n1\n1\n20,10\n10,12,1\n0\n0\n"), 0);
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .out_file = "/dev/null"}).status, 0);
    const std::vector<Chart> charts = pattern_charts(read_file(dir.path / "vantorel-report.html"));
    const auto analysis = csv_rows(read_file(dir.path / "table-02-analysis.csv"));
    const auto samples = csv_rows(read_file(dir.path / "table-02-pattern.csv"));
    ASSERT_EQ(analysis.size(), 4u);  // heading and 10, 11, 12 GHz
    ASSERT_EQ(charts.size(), 3u) << "every analysed row drawn";

    for (size_t r = 0; r < 3; ++r) {
        const Chart& c = charts[r];
        const std::string f = analysis[r + 1][0];
        SCOPED_TRACE(f + " GHz");
        expect_text_laid_out(c);
        // The row's samples: angle and gain, to the first sidelobe's peak.
        std::vector<double> angle, gain;
        for (const auto& s : samples)
            if (s[0] == f) angle.push_back(std::stod(s[1])), gain.push_back(std::stod(s[2]));
        ASSERT_GT(angle.size(), 10u);
        size_t k = 1;
        while (k + 1 < gain.size() && !(gain[k] < gain[k - 1] && gain[k] <= gain[k + 1])) ++k;  // the first null
        while (k + 1 < gain.size() && !(gain[k] >= gain[k + 1])) ++k;                          // the first sidelobe
        const double limit = std::min(angle.back(), 3 * angle[k]), step = angle[1] - angle[0];
        ASSERT_GE(c.x_ticks.size(), 3u);
        EXPECT_EQ(c.x_ticks.front().first, 0);
        EXPECT_NEAR(c.x_ticks.front().second, c.axis_left, 0.05);
        EXPECT_NEAR(x_axis_end(c), limit, 3 * step) << "the angle axis ends at three times the first sidelobe";
        // The main beam's top and the level 50 dB below it on the gain axis.
        ASSERT_GE(c.y_ticks.size(), 2u);
        EXPECT_GE(y_pixel(c, gain[0]), c.axis_top);
        EXPECT_LE(y_pixel(c, gain[0] - 50), c.axis_bottom + 0.05);
        // The title names both methods; the legend gives the row's aperture gain.
        EXPECT_NE(c.texts[0].text.find("aperture method"), std::string::npos) << c.texts[0].text;
        EXPECT_NE(c.texts[0].text.find("physical optics"), std::string::npos) << c.texts[0].text;
        EXPECT_NE(c.svg.find(two_decimals(std::stod(analysis[r + 1][4])) + " dBi"), std::string::npos);
    }
    // Each chart its own angle range: the beam narrows as the frequency rises.
    EXPECT_GT(x_axis_end(charts[0]), x_axis_end(charts[2]) * 1.1);
}

TEST(PatternChart, LegendGivesThePOGainAndTheHalfPowerMarkHasAStyleOfItsOwn) {
    // One row with both methods: a beam of 1 degree half-power width, its
    // first sidelobe at 1.2 degrees, the PO gain 0.01 dB under the aperture's.
    Table t;
    t.kind = Table::Analysis;
    AnalysisRow row;
    row.cells = {parse_cell("  490.0000"), parse_cell(" 30.00"), parse_cell(" 30.10"), parse_cell(" 20.00")};
    AntennaPattern& p = row.radiation;
    p.gain_dBi = 56.34, p.hpbw_deg = 1.0, p.first_null_deg = 0.9, p.sidelobe_dB = -17.6, p.sidelobe_deg = 1.2;
    DiffractionPattern& po = row.diffraction;
    po.status = DiffractionStatus::computed;
    po.gain_dBi = 56.33;
    for (int i = 0; i <= 100; ++i) {
        const double a = 0.05 * i, u = 3.8317 * a / 0.9;  // nulls of (2 J1(u)/u)^2 at 0.9 degrees
        const double g = i == 0 ? 1 : std::pow(2 * std::cyl_bessel_j(1.0, u) / u, 2);
        p.angle_deg.push_back(a);
        p.gain_samples_dBi.push_back(p.gain_dBi + 10 * std::log10(std::max(g, 1e-12)));
        po.E_dBi.push_back(p.gain_samples_dBi.back() - 0.01);
        po.H_dBi.push_back(p.gain_samples_dBi.back() - 0.02);
        po.X45_dBi.push_back(p.gain_samples_dBi.back() - 30);
    }
    t.a.rows.push_back(row);
    const std::vector<Chart> charts = pattern_charts(pattern_figure(t, 1));
    ASSERT_EQ(charts.size(), 1u);
    const Chart& c = charts[0];
    expect_text_laid_out(c);
    EXPECT_NE(c.texts[0].text.find("aperture method and physical optics"), std::string::npos) << c.texts[0].text;
    EXPECT_NE(c.svg.find(">aperture method, gain 56.34 dBi<"), std::string::npos);
    EXPECT_NE(c.svg.find(">PO gain 56.33 dBi: E-plane<"), std::string::npos);
    EXPECT_NEAR(x_axis_end(c), 3.6, 1e-3);  // pixels to 0.1

    // Stroke colour and dashes of every curve, and of the half-power mark.
    std::vector<std::string> curves;
    const std::regex curve_re("<polyline class=\"[^\"]*\"[^>]*stroke=\"(#[0-9a-f]+)\"[^>]*?(stroke-dasharray=\"[^\"]*\")?/>");
    for (auto it = std::sregex_iterator(c.svg.begin(), c.svg.end(), curve_re); it != std::sregex_iterator(); ++it)
        curves.push_back((*it)[1].str() + " " + (*it)[2].str());
    EXPECT_EQ(curves.size(), 4u);  // aperture, PO E-plane, H-plane, cross-polar
    std::smatch m;
    ASSERT_TRUE(std::regex_search(c.svg, m,
                                  std::regex("<g class=\"hpbw\"><line [^>]*stroke=\"(#[0-9a-f]+)\"[^>]*?(stroke-dasharray=\"[^\"]*\")?/>")));
    const std::string mark = m[1].str() + " " + m[2].str();
    for (const std::string& curve : curves) EXPECT_NE(curve, mark);
    for (const std::string& curve : curves) EXPECT_EQ(curve.find(m[1].str()), std::string::npos) << "the mark's colour";
}

TEST(PatternChart, TheTypicalDesignAt5GHzIsSampledEveryHalfDegree) {
    // The step is the largest 1, 2 or 5 times a power of ten that is at most
    // a twentieth of the half-power beamwidth: the beamwidth at 5 GHz lies
    // between 10 and 20 degrees, so 0.5 degree.
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, "1\n1\n-1\n1\n1\n3\n20\n10,12,1\nyes\n10\n1\n1\n1\n20,10\n5,6,1\n0\n0\n"), 0);
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .out_file = "/dev/null"}).status, 0);
    const auto analysis = csv_rows(read_file(dir.path / "table-02-analysis.csv"));
    ASSERT_EQ(analysis[1][0], "5.0000");
    const double hpbw = std::stod(analysis[1][5]);
    EXPECT_GE(hpbw / 20, 0.5);
    EXPECT_LT(hpbw / 20, 1.0);
    std::vector<std::string> angles;
    for (const auto& s : csv_rows(read_file(dir.path / "table-02-pattern.csv")))
        if (s[0] == "5.0000") angles.push_back(s[1]);
    ASSERT_GT(angles.size(), 26u);
    for (size_t k = 0; k < angles.size(); ++k) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.1f", 0.5 * static_cast<double>(k));
        ASSERT_EQ(angles[k], expected) << "sample " << k;
    }
}
