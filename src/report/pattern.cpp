/*
 * Writes each return-loss table's radiation patterns in two forms: pattern_csv gives every row's
 * samples as CSV, and pattern_figure gives an HTML figure of SVG charts, one per drawn row, whose
 * caption links the CSV by the name from pattern_csv_file_name. Both use the aperture method's
 * samples in row.radiation. They use the physical-optics samples in row.diffraction only through
 * po_pattern, which keeps them when they match the aperture angles. row_chart lays out the legend
 * first, because its line count sets the plot's top margin, then scales the axes, draws curves and
 * marks, and adds the legend last.
 */
#include "report/pattern.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "radiation/budget.h"
#include "report/columns.h"
#include "report/diffraction_rows.h"
#include "report/svg.h"
#include "report/text.h"

// Index 0 gives "table-01-pattern.csv"; the number is the table's position counted from 1.
std::string pattern_csv_file_name(size_t index) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "table-%02zu-pattern.csv", index + 1);
    return buf;
}

namespace {

// The PO subreflector's pattern of a row at the aperture pattern's angles,
// or null where it was not computed.
const DiffractionPattern* po_pattern(const AnalysisRow& row) {
    const DiffractionPattern& po = row.diffraction;
    // Equal sizes let the PO samples be read at the same positions as the aperture angles.
    return po.status == DiffractionStatus::computed && po.E_dBi.size() == row.radiation.angle_deg.size() ? &po
                                                                                                           : nullptr;
}

}  // namespace

std::string pattern_csv(const Table& t) {
    // The first column repeats the row's swept value, cells[0], on each sample line.
    std::string out = swept_title(t.a) + ",Angle (deg),Gain (dBi)";
    for (const char* title : DIFFRACTION_PATTERN_TITLES) out.append(",\"").append(title).append("\"");  // commas inside
    // the aperture method's 45-degree cross-polar gain, empty for a balanced feed
    out += ",Cross-polar 45\u00b0 (dBi)\n";
    for (const AnalysisRow& row : t.a.rows) {
        const AntennaPattern& p = row.radiation;
        // A row with fewer than two angles gives no lines, because the step needs two angles.
        if (p.angle_deg.size() < 2) continue;
        // Angles with the decimals of the step (1, 2 or 5 times a power of ten).
        double step = p.angle_deg[1] - p.angle_deg[0];
        // The decimals come from the first step. 0.05 gives log10 -1.30, floor -2 and 2 decimals;
        // 0.2 gives 1 decimal; 1, 2 and 5 give 0. The 1e-9 keeps a step such as 0.1, whose
        // computed log10 can land just under -1, at 1 decimal.
        int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
        // the PO subreflector's E-, H- and 45-degree cross-polar gains at the same angles
        const DiffractionPattern* po = po_pattern(row);
        for (size_t k = 0; k < p.angle_deg.size(); ++k) {
            out += row.cells[0].text + "," + fixed_text(p.angle_deg[k], decimals) + "," +
                   gain_text(p.gain_samples_dBi[k]);
            // Pointers to the three PO members write the E-plane, H-plane and cross-polar columns
            // in that order. They stay empty when po is null.
            for (const std::vector<double> DiffractionPattern::*v :
                 {&DiffractionPattern::E_dBi, &DiffractionPattern::H_dBi, &DiffractionPattern::X45_dBi})
                out.append(1, ',').append(po ? gain_text((po->*v)[k]) : std::string());
            out.push_back(',');
            // There may be fewer cross-polar samples than angles; for the missing ones the column
            // stays empty.
            if (k < p.cross_samples_dBi.size()) out.append(gain_text(p.cross_samples_dBi[k]));
            out.push_back('\n');
        }
    }
    return out;
}

namespace {

const char* const APERTURE_COLOUR = "#1f5fa8";
const char* const PO_COLOUR = "#c2410c";
const char* const MARK_COLOUR = "#6e7781";
const char* const ENVELOPE_COLOUR = "#15803d";

// One legend entry: its sample (a short line in the entry's style, or a
// mark) and its text.
struct LegendEntry {
    std::string sample;  // SVG drawn with its left end at (0, 0), at most 22 px wide
    std::string text;
};

// Width of 11 px text: at most 0.66 em a character, the degree sign
// included.
double text_width(const std::string& s) {
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes: "45°" is 3 characters,
    // or 21.78 px.
    size_t chars = 0;
    for (unsigned char c : s) chars += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
    return 0.66 * 11 * static_cast<double>(chars);
}

std::string line_sample(const char* colour, const char* width, const char* dash) {
    // An 18 px line from the origin. The dash attribute is written only for a non-empty dash.
    return std::string("<line x1=\"0\" y1=\"0\" x2=\"18\" y2=\"0\" stroke=\"") + colour + "\" stroke-width=\"" +
           width + "\"" + (*dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : std::string()) + "/>";
}

// The samples of one curve as polyline points, out to the chart's limit; a
// gain below the chart or minus infinity is drawn at its floor.
std::string curve_points(const ChartFrame& f, const std::vector<double>& angle, const std::vector<double>& gain,
                         double x_end) {
    std::string pts;
    // Stops at the shorter of the two vectors. It includes the first sample at or past x_end, so
    // the curve reaches the plot's right edge, where the clip path cuts it.
    for (size_t i = 0; i < angle.size() && i < gain.size() && (i == 0 || angle[i - 1] < x_end); ++i) {
        // Non-finite gains, and gains more than 20 dB under the chart's bottom, are placed 20 dB
        // under it, outside the clip. The curve then drops off the chart instead of breaking.
        const double y = std::isfinite(gain[i]) ? std::max(gain[i], f.ylo - 20) : f.ylo - 20;
        pts += svg_num(f.X(angle[i]), 2) + "," + svg_num(f.Y(y), 2) + " ";
    }
    return pts;
}

// One curve drawn against the aperture angles. The strings give its class, its stroke style and
// its legend name.
struct Curve {
    const std::vector<double>* gain;
    const char *cls, *colour, *width, *dash, *name;
};

// The chart of one row.
std::string row_chart(const AnalysisTable& a, size_t r, size_t index, const std::string& unit_of_x) {
    const AnalysisRow& row = a.rows[r];
    const AntennaPattern& p = row.radiation;
    const DiffractionPattern* po = po_pattern(row);

    // The main beam and the first few sidelobes: out to three times the
    // first sidelobe's angle (the CSV has the samples beyond).
    // With the sidelobe envelope checked, out to its worst point too.
    const EnvelopeMargin& env = row.budget.envelope;
    const bool envelope = row.budget.envelope_checked && std::isfinite(env.margin_dB);
    // With the first sidelobe at 1.2° and samples out to 10°, the chart ends at 3.6°. An envelope
    // whose worst point is at 5° (theta_min 1°) widens it to min(10, 6.25) = 6.25°.
    double x_end = std::isfinite(p.sidelobe_deg) && p.sidelobe_deg > 0
                       ? std::min(p.angle_deg.back(), 3 * p.sidelobe_deg)
                       : p.angle_deg.back();
    if (envelope) x_end = std::max(x_end, std::min(p.angle_deg.back(), 1.25 * std::max(env.worst_deg, env.theta_min_deg)));
    // The y range follows the larger of the two peak gains.
    const double peak = po ? std::max(p.gain_dBi, po->gain_dBi) : p.gain_dBi;

    std::vector<Curve> curves{{&p.gain_samples_dBi, "aperture", APERTURE_COLOUR, "1.8", "", "aperture method"}};
    if (po) {
        curves.push_back({&po->E_dBi, "po-e", PO_COLOUR, "1.4", "7 3", "PO E-plane"});
        curves.push_back({&po->H_dBi, "po-h", PO_COLOUR, "1.4", "1.5 2.5", "PO H-plane"});
        curves.push_back({&po->X45_dBi, "po-x", PO_COLOUR, "1", "7 2 1.5 2", "PO cross-polar 45\u00b0"});
    }

    // The legend: the aperture gain, the PO gain, then the marks.
    std::vector<LegendEntry> legend;
    legend.push_back({line_sample(APERTURE_COLOUR, "1.8", ""), "aperture method, gain " + fixed_text(p.gain_dBi, 2) + " dBi"});
    if (po) {
        legend.push_back({line_sample(PO_COLOUR, "1.4", "7 3"), "PO gain " + fixed_text(po->gain_dBi, 2) + " dBi: E-plane"});
        legend.push_back({line_sample(PO_COLOUR, "1.4", "1.5 2.5"), "PO H-plane"});
        legend.push_back({line_sample(PO_COLOUR, "1", "7 2 1.5 2"), "PO cross-polar 45\u00b0"});
    }
    if (std::isfinite(p.hpbw_deg)) {
        // Gives about three significant figures: 1.37° has floor(log10) 0 and 2 decimals, 0.052°
        // has -2 and 4, and 25° has 1 and 1. The result is clamped to 0 through 8.
        const int decimals = p.hpbw_deg > 0 ? std::clamp(2 - static_cast<int>(std::floor(std::log10(p.hpbw_deg))), 0, 8) : 0;
        legend.push_back({line_sample(MARK_COLOUR, "1", "2 2") +
                              "<path d=\"M18,-4 L22,0 L18,4 L14,0 Z\" fill=\"" + MARK_COLOUR + "\"/>",
                          "half power, beamwidth " + fixed_text(p.hpbw_deg, decimals) + "\u00b0"});
    }
    if (envelope)
        legend.push_back({line_sample(ENVELOPE_COLOUR, "1.4", "4 3"),
                          "envelope 29 \u2212 25 log \u03b8: margin " + fixed_text(env.margin_dB, 2) + " dB at " +
                              fixed_text(env.worst_deg, 2) + "\u00b0 (\u00d7)"});
    if (std::isfinite(p.sidelobe_dB))
        legend.push_back({std::string("<circle cx=\"9\" cy=\"0\" r=\"4\" fill=\"none\" stroke=\"") + APERTURE_COLOUR +
                              "\" stroke-width=\"1.6\"/>",
                          "first sidelobe " + fixed_text(p.sidelobe_dB, 1) + " dB"});

    ChartFrame f;
    f.W = 560, f.H = 330, f.R = 16, f.B = 48;
    // Entries left to right, a new line where the next would leave the picture.
    const double left = 12, right = f.W - f.R;
    std::vector<double> ex, ey;
    double x = left, line = 0;
    for (const LegendEntry& e : legend) {
        const double w = 28 + text_width(e.text);
        if (x > left && x + w > right) x = left, ++line;
        ex.push_back(x), ey.push_back(34 + 16 * line);
        x += w + 14;
    }
    // The plot starts 14 px under the last legend line, so more legend lines push it down.
    f.T = 34 + 16 * line + 14;
    f.xlo = 0, f.xhi = x_end;
    // A peak of 45.3 dBi gives ylo = floor(-4.7/10)*10 = -10 and yhi = ceil(47.3/5)*5 = 50.
    f.ylo = std::floor((peak - 50) / 10) * 10, f.yhi = std::ceil((peak + 2) / 5) * 5;
    f.L = left_margin(f);

    const std::string title =
        "Row " + std::to_string(r + 1) + ", " + row.cells[0].text + unit_of_x +
        (po ? ": aperture method and physical optics (PO)" : ": aperture method; physical optics not computed");
    // The clip id carries the table and row numbers, so ids stay distinct among all the charts in
    // one page.
    const std::string clip = "pattern-clip-" + std::to_string(index + 1) + "-" + std::to_string(r + 1);
    std::string o = svg_open("pattern", f.W, f.H, title);
    o += chart_titles(f, title, "Angle off the antenna axis (deg)", "Gain (dBi)");
    o += "<defs><clipPath id=\"" + clip + "\"><rect x=\"" + svg_num(f.L) + "\" y=\"" + svg_num(f.T) + "\" width=\"" +
         svg_num(f.W - f.L - f.R) + "\" height=\"" + svg_num(f.H - f.T - f.B) + "\"/></clipPath></defs>\n";
    o += chart_axes(f);
    for (const Curve& c : curves)
        o += "<polyline class=\"" + std::string(c.cls) + "\" clip-path=\"url(#" + clip + ")\" points=\"" +
             curve_points(f, p.angle_deg, *c.gain, x_end) + "\" fill=\"none\" stroke=\"" + c.colour +
             "\" stroke-width=\"" + c.width + "\"" +
             (*c.dash ? std::string(" stroke-dasharray=\"") + c.dash + "\"" : std::string()) + "/>\n";
    // The half-power level out to half the beamwidth, ending in a diamond.
    if (std::isfinite(p.hpbw_deg)) {
        // The level sits 10 log10 2 dB, about 3.01 dB, under the aperture method's peak gain.
        const double y3 = f.Y(p.gain_dBi - 10 * std::log10(2.0)), x3 = f.X(p.hpbw_deg / 2);
        o += "<g class=\"hpbw\"><line x1=\"" + svg_num(f.L) + "\" y1=\"" + svg_num(y3) + "\" x2=\"" + svg_num(x3) +
             "\" y2=\"" + svg_num(y3) + "\" stroke=\"" + MARK_COLOUR + "\" stroke-dasharray=\"2 2\"/><path d=\"M" +
             svg_num(x3) + "," + svg_num(y3 - 4) + " L" + svg_num(x3 + 4) + "," + svg_num(y3) + " L" + svg_num(x3) +
             "," + svg_num(y3 + 4) + " L" + svg_num(x3 - 4) + "," + svg_num(y3) + " Z\" fill=\"" + MARK_COLOUR +
             "\"/></g>\n";
    }
    // The sidelobe envelope from theta_min on, and a cross at its worst point.
    if (envelope) {
        // The envelope runs from theta_min to ENVELOPE_MAX_DEG or to the chart's end, whichever is
        // smaller, in 64 steps. Nothing is drawn when that range is empty.
        const double lo = env.theta_min_deg, hi = std::min(ENVELOPE_MAX_DEG, x_end);
        std::string pts;
        for (int k = 0; k <= 64 && hi > lo; ++k) {
            const double t = lo + (hi - lo) * k / 64;
            pts += svg_num(f.X(t), 2) + "," + svg_num(f.Y(envelope_dBi(t)), 2) + " ";
        }
        o += "<polyline class=\"envelope\" clip-path=\"url(#" + clip + ")\" points=\"" + pts +
             "\" fill=\"none\" stroke=\"" + ENVELOPE_COLOUR + "\" stroke-width=\"1.4\" stroke-dasharray=\"4 3\"/>\n";
        // The cross marks the gain at the worst angle, margin_dB under the envelope.
        const double x = f.X(env.worst_deg), y = f.Y(envelope_dBi(env.worst_deg) - env.margin_dB);
        o += "<path class=\"envelope-worst\" d=\"M" + svg_num(x - 5) + "," + svg_num(y - 5) + " L" + svg_num(x + 5) + "," +
             svg_num(y + 5) + " M" + svg_num(x - 5) + "," + svg_num(y + 5) + " L" + svg_num(x + 5) + "," + svg_num(y - 5) +
             "\" stroke=\"" + ENVELOPE_COLOUR + "\" stroke-width=\"2\"/>\n";
    }
    // The first sidelobe: a ring.
    if (std::isfinite(p.sidelobe_dB))
        o += "<circle class=\"sidelobe\" cx=\"" + svg_num(f.X(p.sidelobe_deg)) + "\" cy=\"" +
             svg_num(f.Y(p.gain_dBi + p.sidelobe_dB)) + "\" r=\"5\" fill=\"none\" stroke=\"" + APERTURE_COLOUR +
             "\" stroke-width=\"1.6\"/>\n";
    o += "<g class=\"legend\">";
    // Each sample is raised 4 px above its text's baseline, and the text starts 28 px to the right
    // of the entry.
    for (size_t k = 0; k < legend.size(); ++k)
        o += "<g transform=\"translate(" + svg_num(ex[k]) + "," + svg_num(ey[k] - 4) + ")\">" + legend[k].sample +
             "</g><text x=\"" + svg_num(ex[k] + 28) + "\" y=\"" + svg_num(ey[k]) + "\" font-size=\"11\">" +
             xml_escape(legend[k].text) + "</text>";
    o += "</g>\n</svg>\n";
    return o;
}

}  // namespace

std::string pattern_figure(const Table& t, size_t index) {
    const AnalysisTable& a = t.a;
    std::vector<size_t> rows;
    for (size_t i = 0; i < a.rows.size(); ++i)
        if (a.rows[i].radiation.angle_deg.size() >= 2 && std::isfinite(a.rows[i].radiation.gain_dBi)) rows.push_back(i);
    if (rows.empty()) return "";
    const std::string xtitle = swept_title(a);
    // " GHz" of "Frequency (GHz)": the unit in brackets at the end of the title.
    const size_t open = xtitle.find('(');
    std::string unit_of_x;
    if (open != std::string::npos && xtitle.back() == ')')
        unit_of_x.append(" ").append(xtitle, open + 1, xtitle.size() - open - 2);

    // Above PAGE_ROWS rows with a pattern, every k-th row's chart.
    std::vector<size_t> drawn;
    // shown_rows returns positions within rows, which are mapped back to row indices here.
    for (size_t k : shown_rows(rows.size())) drawn.push_back(rows[k]);
    std::string charts;
    // The PO and envelope sentences are added to the caption only when a drawn chart shows them.
    bool with_po = false, with_envelope = false;
    for (size_t r : drawn) {
        charts += row_chart(a, r, index, unit_of_x);
        with_po = with_po || po_pattern(a.rows[r]);
        with_envelope = with_envelope || (a.rows[r].budget.envelope_checked &&
                                          std::isfinite(a.rows[r].budget.envelope.margin_dB));
    }
    std::string caption =
        std::string(rows.size() == 1 ? "The row" : "Every row") +
        ": gain against the angle off the axis, out to three times the row's first sidelobe angle. Solid: the "
        "aperture method (the aperture field of the equivalent paraboloid with this row's feed: spillover, taper, "
        "central blockage and obliquity; no diffraction at the subreflector rim, struts or surface errors). Grey "
        "dotted line ending in a diamond: the half-power level out to half the beamwidth; ring: the first sidelobe.";
    if (with_po)
        caption += " With the subreflector by physical optics (PO: its diffraction and the main spillover "
                   "included): long dashes the E-plane, dots the H-plane, dash-dots the cross-polar gain in the "
                   "45\u00b0 plane.";
    if (with_envelope)
        caption += " Green dashes: the sidelobe envelope 29 \u2212 25 log \u03b8 dBi of earth stations from "
                   "\u03b8min = max(1\u00b0, 100 \u03bb/DM) to 20\u00b0 (the chart reaching past its worst point); "
                   "cross: the smallest margin of the gain under it (the PO's larger plane where it ran, else the "
                   "aperture method).";
    // The count sentence appears only when some rows' charts are left out.
    if (drawn.size() < rows.size()) {
        caption.append(" ").append(std::to_string(drawn.size())).append(" of ");
        caption.append(std::to_string(rows.size())).append(" rows' patterns drawn (every k-th).");
    }
    caption += " Every row's samples, out to the fifth null:";
    // The caption ends with a link to the CSV, named as pattern_csv_file_name names it.
    return "<figure class=\"pattern\">\n<div class=\"charts\">\n" + charts + "</div>\n<figcaption><p>" +
           xml_escape(caption) + " <a href=\"" + pattern_csv_file_name(index) + "\">" + pattern_csv_file_name(index) +
           "</a></p></figcaption>\n</figure>\n";
}
