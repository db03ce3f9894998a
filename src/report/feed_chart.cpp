/*
 * Draws the engineer's feed pattern as an SVG chart with a caption for one row. feed_figure
 * samples the E- and H-plane amplitudes from the axis out beyond the rim angle TE and scales them
 * to the stronger plane on the axis. It marks TE with a vertical line and the E-plane edge level,
 * then wraps the chart in a figure. It returns "" for a feed without a pattern, a TE not above 0,
 * or an axis level that is zero or not finite.
 */
#include "report/feed_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "constants.h"
#include "report/svg.h"
#include "report/text.h"

namespace {

constexpr double FLOOR_dB = -60;  // the chart's lowest level

double level_dB(std::complex<double> a, double peak) {
    const double v = 20 * std::log10(std::abs(a) / peak);
    // Levels below -60 dB, zeros and non-finite values become NaN rather than a value under the
    // chart's floor.
    return std::isfinite(v) && v >= FLOOR_dB ? v : std::nan("");
}

}  // namespace

std::string feed_figure(const AntennaFeed& feed, const FeedSource& source, double TE, int row) {
    if (feed.kind != AntennaFeed::Kind::pattern || !feed.pattern || !(TE > 0)) return "";
    const double TE_deg = TE * DEG_PER_RAD_DOUBLE;
    // The chart reaches three times TE or TE plus 30 degrees, whichever is larger, capped at 180:
    // TE 20 gives 60, TE 10 gives 40, TE 70 gives 180.
    const double end = std::min(180.0, std::max(3 * TE_deg, TE_deg + 30));
    // With i running from 0 to n inclusive, this gives 241 samples from 0 to end.
    const int n = 240;
    const FeedPlanes axis = feed.pattern->at(0);
    const double peak = std::max(std::abs(axis.E), std::abs(axis.H));
    if (!(peak > 0) || !std::isfinite(peak)) return "";
    Series E{"E-plane", {}, {}}, H{"H-plane", {}, {}};
    for (int i = 0; i <= n; ++i) {
        const double deg = end * i / n;
        // at takes radians while the chart's x values stay in degrees.
        const FeedPlanes a = feed.pattern->at(deg * RAD_PER_DEG_DOUBLE);
        E.x.push_back(deg), E.y.push_back(level_dB(a.E, peak));
        H.x.push_back(deg), H.y.push_back(level_dB(a.H, peak));
    }
    const FeedPlanes rim = feed.pattern->at(TE);
    const double edge_E = level_dB(rim.E, peak), edge_H = level_dB(rim.H, peak);
    const std::string te = fixed_text(TE_deg, 2) + "\u00b0";
    Series mark_line{"rim angle TE = " + te, {TE_deg, TE_deg}, {FLOOR_dB, 0}};
    ChartMark mark;
    // Without a finite E-plane edge level, the mark stays default-constructed.
    if (std::isfinite(edge_E)) mark = {TE_deg, edge_E, "E-plane " + fixed_text(edge_E, 1) + " dB at TE", true};
    std::string o = "<figure class=\"feed\">\n";
    o += svg_chart("The feed's E- and H-plane patterns", "Angle off the feed axis (deg)", "Relative level (dB)",
                   {E, H, mark_line}, mark);
    // The feed description goes through xml_escape before it enters the markup.
    o += "<figcaption><p>Feed: " + xml_escape(describe_feed_source(source)) + ". Drawn for row " + std::to_string(row) +
         ", whose subreflector's rim is seen at TE = " + te + " from the feed point";
    if (std::isfinite(edge_E) && std::isfinite(edge_H))
        o += " (edge levels: E-plane " + fixed_text(edge_E, 2) + " dB, H-plane " + fixed_text(edge_H, 2) + " dB)";
    o += "; levels relative to the larger plane on the axis, amplitudes only (the phase shows in the phase "
         "efficiency).</p></figcaption>\n</figure>\n";
    return o;
}
