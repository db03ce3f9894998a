#include "report/radiation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "analysis/feed.h"
#include "analysis/fused_step.h"
#include "constants.h"
#include "output_file/texts.h"
#include "report/csv.h"
#include "report/rebuilt_design.h"
#include "report/diffraction_rows.h"
#include "report/evaluate.h"
#include "report/parse.h"
#include "report/svg.h"
#include "report/text.h"

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

std::string printf_text(const char* format, double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, decimals, v);
    return buf;
}

bool starts_with(const std::string& s, std::string_view p) { return s.compare(0, p.size(), p) == 0; }

// The value of a labelled field at `at` in a line.
Cell field_after(const std::string& line, size_t at, int width) {
    if (at > line.size()) return Cell{};
    return parse_cell(std::string_view(line).substr(at, static_cast<size_t>(width)));
}

// The feed as the dialogue holds it between sweeps: beamwidth and level,
// both 0 before the first sweep that sets them.
struct FeedSettings {
    double BW = 0, level = 0;
    bool known = true;  // false once a value could not be read
};

// One analysis row's antenna: the design analysed at that row's frequency
// with that row's feed.
// Its physical optics when asked for.
Radiation analysis_row(const Design& d, float metres_per_unit, double f_GHz, double BW, double level,
                       bool diffraction, double pair_cap) {
    double q = q_of_beamwidth(BW, level);
    if (!(q >= 0) || !std::isfinite(q)) return {};
    return radiate(analysed_antenna(d, metres_per_unit, f_GHz, q),
                   {.samples = true, .diffraction = diffraction, .threads = analysis_threads(), .pair_cap = pair_cap});
}

void evaluate_analysis(ReportData& r, Table& t, FeedSettings& feed, bool diffraction, const RadiationLimits& limits,
                       long& rows_left) {
    AnalysisTable& a = t.a;
    a.radiation.assign(a.rows.size(), AntennaPattern{});
    a.diffraction.assign(a.rows.size(), DiffractionPattern{});
    a.diffraction_off = !diffraction;
    // The lines before the table: frequency, level, feed line.
    Cell f_line, level_line;
    for (const std::string& l : a.caption_lines) {
        if (starts_with(l, FREQUENCY_LINE.label))
            f_line = field_after(l, FREQUENCY_LINE.label.size(), FREQUENCY_LINE.value.width);
        else if (starts_with(l, LEVEL_LINE.label))
            level_line = field_after(l, LEVEL_LINE.label.size(), LEVEL_LINE.value.width);
        else if (starts_with(l, FEED_BEAMWIDTH.label)) {
            Cell bw = field_after(l, FEED_BEAMWIDTH.label.size(), FEED_BEAMWIDTH.value.width);
            size_t at = l.find(FEED_LEVEL.label);
            Cell level =
                at == std::string::npos ? Cell{} : field_after(l, at + FEED_LEVEL.label.size(), FEED_LEVEL.value.width);
            feed.known = bw.ok() && level.ok();
            feed.BW = bw.value, feed.level = level.value;
        }
    }
    Design d;
    bool design = a.after_geometry >= 0 &&
                  analysed_design(r.tables[static_cast<size_t>(a.after_geometry)].g, a.echo_line, d) &&
                  std::isfinite(d.TE) && std::isfinite(d.DM) && std::isfinite(d.DS) && d.DM > 0;
    float metres = 0;
    bool unit = unit_factor(a.unit, a.wavelengths, metres);
    // A beamwidth sweep reads its level before the rows; a frequency sweep
    // without a feed line keeps the beamwidth and level of the sweep before.
    if (a.kind == 2) {
        feed.known = feed.known && level_line.ok();
        feed.level = level_line.value;
    }
    for (size_t i = 0; i < a.rows.size(); ++i) {
        const Cell& x = a.rows[i][0];
        // Each step of a beamwidth or taper sweep sets the feed anew.
        if (a.kind == 2 || a.kind == 3) {
            if (!x.ok()) {
                feed.known = false;
                continue;
            }
            if (a.kind == 2) {
                feed.BW = x.value;
                feed.known = level_line.ok();
            } else {
                feed.BW = 2 * d.TE * DEG_PER_RAD_DOUBLE;
                feed.level = x.value;
                feed.known = design;
            }
        }
        const Cell& f = a.kind == 1 ? x : f_line;
        if (!design || !unit || !f.ok() || !feed.known) continue;
        if (limits.pattern_rows >= 0 && rows_left-- <= 0) continue;
        const bool po_ran = i < a.po_not_computed.size() && !a.po_not_computed[i] && std::isfinite(a.electrical_size[i]);
        Radiation row = analysis_row(d, metres, f.value, feed.BW, feed.level, diffraction && po_ran, limits.pair_cap);
        a.radiation[i] = std::move(row.aperture);
        a.diffraction[i] = std::move(row.po);
    }
}

void evaluate_geometry(GeometryTable& g, const AntennaSize& size) {
    g.sized = size.given;
    g.radiation.assign(g.rows.size(), AntennaPattern{});
    for (size_t i = 0; i < g.rows.size() && i < g.efficiency.size(); ++i) {
        const RowEfficiency& e = g.efficiency[i];
        if (!e.ok || !(e.q >= 0)) continue;
        Design d = reconstruct_design(g, g.rows[i]);
        // The design in its own unit, the wavelength c'/f in that unit.
        Antenna a{.DM = d.DM, .FM = d.FM, .DS = d.DS, .TE = d.TE, .feed = GaussianFeedPattern{e.q}};
        if (size.given) a.wavelength = static_cast<double>(C_LIGHT) / (size.f_GHz * size.metres_per_unit);
        const Radiation r = radiate(a, {.large_aperture_sidelobe = true});
        AntennaPattern& p = g.radiation[i];
        if (size.given) {
            p.gain_dBi = r.aperture.gain_dBi;
            p.hpbw_deg = r.aperture.hpbw_deg;
        }
        p.sidelobe_dB = r.large_aperture_sidelobe_dB;
    }
}

}  // namespace

bool parse_frequency(const std::string& text, AntennaSize& s, std::string& why) {
    double f = 0;
    if (!read_number(text, f) || !(f > 0)) {
        why = "--frequency needs a frequency in GHz above 0, found \"" + text + "\"";
        return false;
    }
    s.f_GHz = f;
    return true;
}

bool parse_unit(const std::string& text, AntennaSize& s, std::string& why) {
    const char* names[] = {"in", "cm", "ft", "m"};
    for (int i = 0; i < 4; ++i)
        if (text == names[i]) {
            s.unit = text;
            s.metres_per_unit = METRES_PER_UNIT[i];
            return true;
        }
    why = "--unit needs in, cm, ft or m (the unit of the tables' lengths), found \"" + text + "\"";
    return false;
}

void evaluate_radiation(ReportData& r, const AntennaSize& size, bool diffraction, const RadiationLimits& limits) {
    FeedSettings feed;
    long rows_left = limits.pattern_rows;
    for (Table& t : r.tables) {
        if (t.kind == Table::Geometry)
            evaluate_geometry(t.g, size);
        else
            evaluate_analysis(r, t, feed, diffraction, limits, rows_left);
    }
}

double vswr_of_return_loss(double RL_dB) {
    if (!(RL_dB > 0) || !std::isfinite(RL_dB)) return NONE;
    double gamma = std::pow(10.0, -RL_dB / 20);
    return (1 + gamma) / (1 - gamma);
}

std::string gain_text(double dB) { return std::isfinite(dB) ? printf_text("%.*f", dB, 3) : ""; }

std::string beamwidth_text(double deg) {
    if (!std::isfinite(deg) || !(deg > 0)) return "";
    int decimals = std::clamp(5 - static_cast<int>(std::floor(std::log10(deg))), 0, 12);
    return printf_text("%.*f", deg, decimals);
}

std::string vswr_text(double vswr) { return std::isfinite(vswr) ? printf_text("%.*f", vswr, 4) : ""; }

std::string pattern_csv_file_name(size_t index) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "table-%02zu-pattern.csv", index + 1);
    return buf;
}

std::string pattern_csv(const Table& t) {
    std::string out = column_titles(t)[0] + ",Angle (deg),Gain (dBi)";
    for (const char* title : DIFFRACTION_PATTERN_TITLES) out.append(",\"").append(title).append("\"");  // commas inside
    out += "\n";
    for (size_t i = 0; i < t.a.rows.size() && i < t.a.radiation.size(); ++i) {
        const AntennaPattern& p = t.a.radiation[i];
        if (p.angle_deg.size() < 2) continue;
        // Angles with the decimals of the step (1, 2 or 5 times a power of ten).
        double step = p.angle_deg[1] - p.angle_deg[0];
        int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
        // the PO subreflector's E-, H- and 45-degree cross-polar gains at the same angles
        const DiffractionPattern* po = i < t.a.diffraction.size() &&
                                               t.a.diffraction[i].status == DiffractionStatus::computed &&
                                               t.a.diffraction[i].E_dBi.size() == p.angle_deg.size()
                                           ? &t.a.diffraction[i]
                                           : nullptr;
        for (size_t k = 0; k < p.angle_deg.size(); ++k) {
            out += t.a.rows[i][0].text + "," + printf_text("%.*f", p.angle_deg[k], decimals) + "," +
                   gain_text(p.gain_samples_dBi[k]);
            for (const std::vector<double> DiffractionPattern::*v :
                 {&DiffractionPattern::E_dBi, &DiffractionPattern::H_dBi, &DiffractionPattern::X45_dBi})
                out.append(1, ',').append(po ? gain_text((po->*v)[k]) : std::string());
            out += "\n";
        }
    }
    return out;
}

namespace {

std::string num(double v, int decimals = 1) { return printf_text("%.*f", v, decimals); }

const char* const PATTERN_COLOURS[] = {"#1f5fa8", "#c2410c", "#15803d", "#7e22ce"};

}  // namespace

std::string pattern_figure(const Table& t, size_t index) {
    const AnalysisTable& a = t.a;
    std::vector<size_t> rows;
    for (size_t i = 0; i < a.radiation.size(); ++i)
        if (a.radiation[i].angle_deg.size() >= 2 && std::isfinite(a.radiation[i].gain_dBi)) rows.push_back(i);
    if (rows.empty()) return "";
    // At most four rows: the first, the last and two evenly between.
    std::vector<size_t> shown = rows;
    if (rows.size() > 4) {
        shown.clear();
        for (int k = 0; k < 4; ++k) shown.push_back(rows[(rows.size() - 1) * static_cast<size_t>(k) / 3]);
    }
    // The main beam and the first few sidelobes: out to three times the
    // farthest first sidelobe (the CSV has the samples beyond).
    double peak = -1e300, x_end = 0, x_lobes = 0;
    for (size_t i : shown) {
        peak = std::max(peak, a.radiation[i].gain_dBi);
        x_end = std::max(x_end, a.radiation[i].angle_deg.back());
        if (std::isfinite(a.radiation[i].sidelobe_deg)) x_lobes = std::max(x_lobes, 3 * a.radiation[i].sidelobe_deg);
    }
    if (x_lobes > 0) x_end = std::min(x_end, x_lobes);
    std::string xtitle = column_titles(t)[0];
    std::string unit_of_x = xtitle.substr(xtitle.find('(') == std::string::npos ? xtitle.size() : xtitle.find('('));
    if (!unit_of_x.empty()) unit_of_x = " " + unit_of_x.substr(1, unit_of_x.size() - 2);

    const double W = 620, H = 360, L = 62, R = 16, B = 46;
    const double T = 30 + 16 * static_cast<double>(shown.size());  // the legend, one line a row
    double ylo = std::floor((peak - 50) / 10) * 10, yhi = std::ceil((peak + 2) / 5) * 5;
    double xlo = 0, xhi = x_end;
    auto X = [&](double x) { return L + (x - xlo) / (xhi - xlo) * (W - L - R); };
    auto Y = [&](double y) { return H - B - (y - ylo) / (yhi - ylo) * (H - T - B); };
    std::string title = "Radiation pattern (aperture-field model)";
    std::string clip = "pattern-clip-" + std::to_string(index + 1);
    std::string o = "<svg class=\"pattern\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(W, 0) +
                    "\" height=\"" + num(H, 0) + "\" viewBox=\"0 0 " + num(W, 0) + " " + num(H, 0) +
                    "\" role=\"img\" aria-label=\"" + xml_escape(title) + "\">\n";
    o += "<rect x=\"0.5\" y=\"0.5\" width=\"" + num(W - 1, 0) + "\" height=\"" + num(H - 1, 0) +
         "\" fill=\"#fff\" stroke=\"#d0d7de\"/>\n";
    o += "<defs><clipPath id=\"" + clip + "\"><rect x=\"" + num(L) + "\" y=\"" + num(T) + "\" width=\"" +
         num(W - L - R) + "\" height=\"" + num(H - T - B) + "\"/></clipPath></defs>\n";
    o += "<text x=\"" + num(W / 2) + "\" y=\"19\" text-anchor=\"middle\" font-size=\"13\" font-weight=\"600\">" +
         xml_escape(title) + "</text>\n";
    o += "<text x=\"" + num(L + (W - L - R) / 2) + "\" y=\"" + num(H - 10) +
         "\" text-anchor=\"middle\" font-size=\"12\">Angle off the antenna axis (deg)</text>\n";
    o += "<text transform=\"translate(15," + num(T + (H - T - B) / 2) +
         ") rotate(-90)\" text-anchor=\"middle\" font-size=\"12\">Gain (dBi)</text>\n";
    std::vector<double> xt = nice_ticks(xlo, xhi, 6), yt = nice_ticks(ylo, yhi, 6);
    double xstep = xt.size() > 1 ? xt[1] - xt[0] : 1;
    int xdec = std::max(0, -static_cast<int>(std::floor(std::log10(xstep) + 1e-9)));
    if (std::fabs(xstep * std::pow(10.0, xdec) - std::round(xstep * std::pow(10.0, xdec))) > 1e-6) ++xdec;
    for (double v : xt) {
        o += "<line x1=\"" + num(X(v)) + "\" y1=\"" + num(T) + "\" x2=\"" + num(X(v)) + "\" y2=\"" + num(H - B) +
             "\" stroke=\"#eef1f4\"/>\n";
        o += "<text x=\"" + num(X(v)) + "\" y=\"" + num(H - B + 15) + "\" text-anchor=\"middle\" font-size=\"11\">" +
             num(std::fabs(v) < 1e-12 ? 0.0 : v, xdec) + "</text>\n";
    }
    for (double v : yt) {
        o += "<line x1=\"" + num(L) + "\" y1=\"" + num(Y(v)) + "\" x2=\"" + num(W - R) + "\" y2=\"" + num(Y(v)) +
             "\" stroke=\"#eef1f4\"/>\n";
        o += "<text x=\"" + num(L - 5) + "\" y=\"" + num(Y(v) + 4) + "\" text-anchor=\"end\" font-size=\"11\">" +
             num(std::fabs(v) < 1e-9 ? 0.0 : v, 0) + "</text>\n";  // no "-0"
    }
    o += "<polyline points=\"" + num(L) + "," + num(T) + " " + num(L) + "," + num(H - B) + " " + num(W - R) + "," +
         num(H - B) + "\" fill=\"none\" stroke=\"#57606a\"/>\n";
    for (size_t k = 0; k < shown.size(); ++k) {
        const AntennaPattern& p = a.radiation[shown[k]];
        const char* colour = PATTERN_COLOURS[k % 4];
        std::string pts;
        for (size_t i = 0; i < p.angle_deg.size() && (i == 0 || p.angle_deg[i - 1] < x_end); ++i) {
            double y = std::isfinite(p.gain_samples_dBi[i]) ? std::max(p.gain_samples_dBi[i], ylo - 20) : ylo - 20;
            pts += num(X(p.angle_deg[i]), 2) + "," + num(Y(y), 2) + " ";
        }
        o += "<polyline clip-path=\"url(#" + clip + ")\" points=\"" + pts + "\" fill=\"none\" stroke=\"" + colour +
             "\" stroke-width=\"1.6\"/>\n";
        // The same row with its subreflector by physical optics: E-plane,
        // H-plane and the 45-degree cross-polar gain, in the row's colour.
        if (shown[k] < a.diffraction.size() && a.diffraction[shown[k]].status == DiffractionStatus::computed &&
            a.diffraction[shown[k]].E_dBi.size() == p.angle_deg.size()) {
            const DiffractionPattern& po = a.diffraction[shown[k]];
            const struct {
                const std::vector<double>* v;
                const char *cls, *dash, *width;
            } curves[] = {{&po.E_dBi, "po-e", "7 3", "1.3"}, {&po.H_dBi, "po-h", "1.5 2.5", "1.3"},
                          {&po.X45_dBi, "po-x", "7 2 1.5 2", "0.9"}};
            for (const auto& c : curves) {
                std::string line;
                for (size_t i = 0; i < p.angle_deg.size() && (i == 0 || p.angle_deg[i - 1] < x_end); ++i) {
                    const double g = (*c.v)[i];
                    const double y = std::isfinite(g) ? std::max(g, ylo - 20) : ylo - 20;
                    line += num(X(p.angle_deg[i]), 2) + "," + num(Y(y), 2) + " ";
                }
                o += "<polyline class=\"" + std::string(c.cls) + "\" clip-path=\"url(#" + clip + ")\" points=\"" + line +
                     "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" + c.width +
                     "\" stroke-dasharray=\"" + c.dash + "\"/>\n";
            }
        }
        // Half-power level out to half the beamwidth, with a tick there.
        if (std::isfinite(p.hpbw_deg)) {
            double y3 = Y(p.gain_dBi - 10 * std::log10(2.0)), x3 = X(p.hpbw_deg / 2);
            o += "<g class=\"hpbw\"><line x1=\"" + num(L) + "\" y1=\"" + num(y3) + "\" x2=\"" + num(x3) + "\" y2=\"" +
                 num(y3) + "\" stroke=\"" + colour + "\" stroke-dasharray=\"4 3\"/><line x1=\"" + num(x3) + "\" y1=\"" +
                 num(y3 - 6) + "\" x2=\"" + num(x3) + "\" y2=\"" + num(y3 + 6) + "\" stroke=\"" + colour +
                 "\" stroke-width=\"2\"/></g>\n";
        }
        // The first sidelobe: a ring, its level beside it.
        if (std::isfinite(p.sidelobe_dB)) {
            double sx = X(p.sidelobe_deg), sy = Y(p.gain_dBi + p.sidelobe_dB);
            o += "<g class=\"sidelobe\"><circle cx=\"" + num(sx) + "\" cy=\"" + num(sy) +
                 "\" r=\"5\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"2\"/>";
            if (shown.size() == 1 || k == 0)
                o += "<text x=\"" + num(sx + 8) + "\" y=\"" + num(sy - 8) + "\" font-size=\"11\" fill=\"" + colour +
                     "\">first sidelobe " + num(p.sidelobe_dB, 1) + " dB</text>";
            o += "</g>\n";
        }
        // The legend: the row and its figures.
        int bw_decimals = std::isfinite(p.hpbw_deg) && p.hpbw_deg > 0
                              ? std::clamp(2 - static_cast<int>(std::floor(std::log10(p.hpbw_deg))), 0, 8)
                              : 0;
        std::string text = a.rows[shown[k]][0].text + unit_of_x + ": " + num(p.gain_dBi, 2) + " dBi, beamwidth " +
                           num(p.hpbw_deg, bw_decimals) + "\u00b0, first sidelobe " +
                           (std::isfinite(p.sidelobe_dB) ? num(p.sidelobe_dB, 1) + " dB" : std::string("none"));
        double ly = 30 + 16 * static_cast<double>(k) + 6;
        o += "<line x1=\"" + num(L) + "\" y1=\"" + num(ly - 4) + "\" x2=\"" + num(L + 18) + "\" y2=\"" + num(ly - 4) +
             "\" stroke=\"" + colour + "\" stroke-width=\"2\"/><text x=\"" + num(L + 24) + "\" y=\"" + num(ly) +
             "\" font-size=\"11\">" + xml_escape(text) + "</text>\n";
    }
    o += "</svg>\n";
    bool with_po = false;
    for (size_t i : shown)
        with_po = with_po || (i < a.diffraction.size() && a.diffraction[i].status == DiffractionStatus::computed);
    std::string which = shown.size() == rows.size()
                            ? std::string(rows.size() == 1 ? "The row" : "Every row")
                            : "Rows " + std::to_string(shown[0] + 1) + ", " + std::to_string(shown[1] + 1) + ", " +
                                  std::to_string(shown[2] + 1) + " and " + std::to_string(shown[3] + 1) + " of " +
                                  std::to_string(rows.size());
    std::string caption =
        which +
        ": gain against the angle off the axis. Dashed: the half-power level, out to half the beamwidth "
        "(tick); ring: the first sidelobe. Aperture-field model of the equivalent paraboloid with this "
        "row's feed: spillover, taper, central blockage and obliquity; no diffraction at the subreflector "
        "rim, struts or surface errors.";
    if (with_po)
        caption += " With the subreflector by physical optics (its diffraction and the main spillover included), "
                   "in the row's colour: long dashes the E-plane, dots the H-plane, dash-dots the cross-polar gain in "
                   "the 45\u00b0 plane.";
    caption += " Every row's samples, out to the fifth null:";
    return "<figure class=\"pattern\">\n" + o + "<figcaption><p>" + xml_escape(caption) + " <a href=\"" +
           pattern_csv_file_name(index) + "\">" + pattern_csv_file_name(index) + "</a></p></figcaption>\n</figure>\n";
}
