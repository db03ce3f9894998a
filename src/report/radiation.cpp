#include "report/radiation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>

#include "analysis/feed.h"
#include "analysis/fused_step.h"
#include "constants.h"
#include "report/design.h"
#include "report/diffraction_rows.h"
#include "report/evaluate.h"

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();
constexpr double DEG_PER_RAD = 180 / std::numbers::pi;

// The feed as the dialogue holds it between sweeps: beamwidth and level,
// both 0 before the first sweep that sets them.
struct FeedSettings {
    double BW = 0, level = 0;
    bool known = true;  // false once a value could not be read
};

// One analysis row's antenna: the design analysed at that row's frequency
// with that row's feed.
AntennaPattern analysis_row(const Design& d, double metres_per_unit, double f_GHz, double BW, double level) {
    double q = q_of_beamwidth(BW, level);
    if (!(q >= 0) || !std::isfinite(q)) return {};
    double size = d.DM * metres_per_unit * f_GHz / static_cast<double>(C_LIGHT);
    return antenna_pattern({.q = q, .TE = d.TE, .DS_DM = d.DS / d.DM, .DM_wavelengths = size}, true);
}

void evaluate_analysis(Table& t, FeedSettings& feed, bool diffraction, const RadiationLimits& limits,
                       long& rows_left) {
    AnalysisTable& a = t.a;
    a.diffraction_off = !diffraction;
    for (AnalysisRow& row : a.rows) row.radiation = {}, row.diffraction = {};
    if (a.feed_line.present) {
        feed.known = a.feed_line.BW.ok() && a.feed_line.level.ok();
        feed.BW = a.feed_line.BW.value, feed.level = a.feed_line.level.value;
    }
    const Cell& level_line = a.level_line;
    const Design& d = a.design;
    bool design = a.design_known && std::isfinite(d.TE) && std::isfinite(d.DM) && std::isfinite(d.DS) && d.DM > 0;
    float metres = 0;
    bool unit = unit_factor(a.unit, a.wavelengths, metres);
    // A beamwidth sweep reads its level before the rows; a frequency sweep
    // without a feed line keeps the beamwidth and level of the sweep before.
    if (a.kind == SweepKind::Beamwidth) {
        feed.known = feed.known && level_line.ok();
        feed.level = level_line.value;
    }
    for (AnalysisRow& row : a.rows) {
        const Cell& x = row.cells[0];
        // Each step of a beamwidth or taper sweep sets the feed anew.
        if (a.kind == SweepKind::Beamwidth || a.kind == SweepKind::EdgeTaper) {
            if (!x.ok()) {
                feed.known = false;
                continue;
            }
            if (a.kind == SweepKind::Beamwidth) {
                feed.BW = x.value;
                feed.known = level_line.ok();
            } else {
                feed.BW = 2 * d.TE * DEG_PER_RAD;
                feed.level = x.value;
                feed.known = design;
            }
        }
        const Cell& f = a.kind == SweepKind::Frequency ? x : a.frequency_line;
        if (!design || !unit || !f.ok() || !feed.known) continue;
        if (limits.pattern_rows >= 0 && rows_left-- <= 0) continue;
        row.radiation = analysis_row(d, metres, f.value, feed.BW, feed.level);
        const bool po_ran = !row.po_not_computed && std::isfinite(row.electrical_size);
        if (diffraction && po_ran && std::isfinite(row.radiation.gain_dBi))
            row.diffraction = diffraction_pattern(analysed_antenna(d, metres, f.value, q_of_beamwidth(feed.BW, feed.level)),
                                                  row.radiation.angle_deg, analysis_threads(), limits.pair_cap);
    }
}

void evaluate_geometry(GeometryTable& g, const AntennaSize& size) {
    g.sized = size.given;
    for (GeometryRow& row : g.rows) {
        row.radiation = AntennaPattern{};
        const RowEfficiency& e = row.efficiency;
        if (!e.ok || !(e.q >= 0)) continue;
        Design d = reconstruct_design(g, row.cells);
        ApertureAntenna a{.q = e.q, .TE = d.TE, .DS_DM = d.DS / d.DM, .DM_wavelengths = 0};
        AntennaPattern& p = row.radiation;
        if (size.given) {
            a.DM_wavelengths = d.DM * size.metres_per_unit * size.f_GHz / static_cast<double>(C_LIGHT);
            AntennaPattern sized = antenna_pattern(a, false);
            p.gain_dBi = sized.gain_dBi;
            p.hpbw_deg = sized.hpbw_deg;
        }
        p.sidelobe_dB = large_aperture_sidelobe_dB(a);
    }
}

}  // namespace

void evaluate_radiation(ReportData& r, const AntennaSize& size, bool diffraction, const RadiationLimits& limits) {
    FeedSettings feed;
    long rows_left = limits.pattern_rows;
    for (Table& t : r.tables) {
        if (t.kind == Table::Geometry)
            evaluate_geometry(t.g, table_size(t.g, size));
        else
            evaluate_analysis(t, feed, diffraction, limits, rows_left);
    }
}

AntennaSize table_size(const GeometryTable& g, const AntennaSize& s) {
    if (!s.given || g.unit.empty()) return s;
    AntennaSize own = s;
    own.unit = g.unit;
    if (g.wavelengths) {
        own.metres_per_unit = static_cast<double>(C_LIGHT) / s.f_GHz;  // one wavelength
        return own;
    }
    float metres = 0;
    if (unit_factor(g.unit, false, metres)) own.metres_per_unit = metres;
    return own;
}

double vswr_of_return_loss(double RL_dB) {
    if (!(RL_dB > 0) || !std::isfinite(RL_dB)) return NONE;
    double gamma = std::pow(10.0, -RL_dB / 20);
    return (1 + gamma) / (1 - gamma);
}


double po_vswr(const AnalysisRow& row) {
    if (row.cells.size() < 2 || !row.cells[1].ok() || row.po_not_computed) return NONE;
    return vswr_of_return_loss(row.cells[1].value);
}
