#include "report/radiation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "analysis/feed.h"
#include "analysis/fused_step.h"
#include "analysis/step.h"
#include "analysis/workers.h"
#include "constants.h"
#include "radiation/fast_field.h"
#include "report/catalogue_match.h"
#include "report/rebuilt_design.h"
#include "report/diffraction_rows.h"
#include "report/evaluate.h"
#include "report/text.h"
#include "report/trade_rows.h"

namespace {

constexpr double NONE = std::numeric_limits<double>::quiet_NaN();

// The feed as the dialogue holds it between sweeps: beamwidth and level,
// both 0 before the first sweep that sets them.
struct FeedSettings {
    double BW = 0, level = 0;
    bool known = true;  // false once a value could not be read
};

// One analysis row's antenna: the design analysed at that row's frequency
// with that row's feed (`used`: that antenna).
// Its physical optics when asked for.
Radiation analysis_row(const Design& d, float metres_per_unit, double f_GHz, double BW, double level,
                       bool diffraction, const RadiationLimits& limits, Antenna& used) {
    double q = q_of_beamwidth(BW, level);
    if (!(q >= 0) || !std::isfinite(q)) return {};
    used = analysed_antenna(d, metres_per_unit, f_GHz, q);
    return radiate(used, {.samples = true,
                          .envelope = used.DM / used.wavelength <= limits.envelope_wavelengths,
                          .diffraction = diffraction,
                          .threads = analysis_threads(),
                          .pair_cap = limits.pair_cap});
}

// The same with the engineer's own feed; false when it cannot feed the row.
bool analysis_row_own_feed(const Design& d, float metres_per_unit, double f_GHz, const FeedSource& source,
                           bool diffraction, const RadiationLimits& limits, Radiation& r, Antenna& used) {
    Antenna a = analysed_antenna(d, metres_per_unit, f_GHz, 0);
    if (!antenna_feed_of(source, a.wavelength / metres_per_unit, a.feed)) return false;
    r = radiate(a, {.samples = true,
                    .envelope = a.DM / a.wavelength <= limits.envelope_wavelengths,
                    .diffraction = diffraction,
                    .threads = analysis_threads(),
                    .pair_cap = limits.pair_cap});
    used = a;
    return true;
}

// After each row: whether to go on (RowHook(done, rows)).
using RowHook = std::function<bool(size_t done, size_t rows)>;

// The rows done, all of them unless the hook stopped the work.
size_t evaluate_analysis(Table& t, FeedSettings& feed, const FeedSource& source, bool diffraction,
                         const RadiationLimits& limits, long& rows_left, const RowHook& hook) {
    const BudgetOptions& budget = t.budget;
    AnalysisTable& a = t.a;
    a.diffraction_off = !diffraction;
    for (AnalysisRow& row : a.rows) {
        row.radiation = {}, row.diffraction = {}, row.radiated = false, row.efficiency = {};
        row.budget = {};
        row.cross_polar_peak_dB = row.phase_centre = NONE;
    }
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
    if (a.kind == SweepKind::beamwidth) {
        feed.known = feed.known && level_line.ok();
        feed.level = level_line.value;
    }
    auto one = [&](AnalysisRow& row) {
        const Cell& x = row.cells[0];
        // Each step of a beamwidth or taper sweep sets the feed anew.
        if (a.kind == SweepKind::beamwidth || a.kind == SweepKind::edge_taper) {
            if (!x.ok()) {
                feed.known = false;
                return;
            }
            if (a.kind == SweepKind::beamwidth) {
                feed.BW = x.value;
                feed.known = level_line.ok();
            } else {
                feed.BW = 2 * d.TE * DEG_PER_RAD_DOUBLE;
                feed.level = x.value;
                feed.known = design;
            }
        }
        const Cell& f = a.kind == SweepKind::frequency ? x : a.frequency_line;
        // A frequency sweep takes the engineer's own feed, when given.
        const bool own_feed = source.pattern() && a.kind == SweepKind::frequency;
        if (!design || !unit || !f.ok() || !(feed.known || own_feed)) return;
        if (limits.pattern_rows >= 0 && rows_left-- <= 0) return;
        const bool po_ran = !row.po_not_computed && std::isfinite(row.electrical_size);
        Radiation r;
        Antenna used;
        if (own_feed) {
            if (!analysis_row_own_feed(d, metres, f.value, source, diffraction && po_ran, limits, r, used))
                return;
            row.phase_centre = r.phase_centre.d;
        } else {
            r = analysis_row(d, metres, f.value, feed.BW, feed.level, diffraction && po_ran, limits, used);
        }
        row.radiated = std::isfinite(r.efficiency.aperture);
        row.efficiency = r.efficiency;
        row.cross_polar_peak_dB = r.cross_polar_peak_dB;
        // Noise temperature, G/T, surface and envelope: the rms read in the
        // design's unit, the tolerance given in it.
        if (row.radiated) {
            row.budget = antenna_budget(used, r, budget_inputs(budget, metres, true));
            row.budget.rms_tenth /= metres;
        }
        row.radiation = std::move(r.aperture);
        row.diffraction = std::move(r.po);
    };
    for (size_t i = 0; i < a.rows.size(); ++i) {
        one(a.rows[i]);
        if (!hook(i + 1, a.rows.size())) return i + 1;
    }
    return a.rows.size();
}

// One geometry row: its aperture pattern and envelope, its trade and
// budget, on `threads` workers (0: the programs' count).
void evaluate_geometry_row(const GeometryTable& g, GeometryRow& row, const AntennaSize& size, const FeedChoice& feed,
                           const TradeOptions& trade, const BudgetOptions& budget, StepWorkspace& workspace,
                           int threads) {
    const RowEfficiency& e = row.efficiency;
    if (!e.ok || !(e.q >= 0)) return;
    Design d = reconstruct_design(g, row.cells);
    // The design in its own unit, the wavelength c'/f in that unit.
    Antenna a{.DM = d.DM, .FM = d.FM, .DS = d.DS, .TE = d.TE, .feed = GaussianFeedPattern{e.q}};
    if (size.given) a.wavelength = static_cast<double>(C_LIGHT) / (size.f_GHz * size.metres_per_unit);
    const bool own_feed = e.feed.kind == AntennaFeed::Kind::pattern;
    if (own_feed) a.feed = e.feed;
    // The pattern's samples for the sidelobe envelope (50 to 1,000 wavelengths).
    const bool envelope = size.given && envelope_size(a.DM / a.wavelength);
    Radiation r = radiate(a, {.samples = envelope,
                              .envelope = envelope,
                              .envelope_only = true,
                              .large_aperture_sidelobe = true,
                              .threads = threads});
    AntennaPattern& p = row.radiation;
    if (size.given) {
        p.gain_dBi = r.aperture.gain_dBi;
        p.hpbw_deg = r.aperture.hpbw_deg;
        row.trade = trade_row(d, size.metres_per_unit, size.f_GHz, feed, trade, workspace,
                              own_feed ? &e.feed : nullptr, threads);
        row.traded = true;
        if (own_feed) row.efficiency.cross_polar_peak_dB = r.cross_polar_peak_dB;
        // The PO's spillovers and gain where the trade computed them; the
        // envelope by the aperture method (the trade has no pattern).
        r.po = row.trade.po;
        r.po.E_dBi.clear(), r.po.H_dBi.clear(), r.po.X45_dBi.clear();
        row.budget = antenna_budget(a, r, budget_inputs(budget, 1, false));
    }
    p.sidelobe_dB = r.large_aperture_sidelobe_dB;
}

// Rows with a trade to compute whose subreflector is at most this many
// wavelengths across are computed side by side, one on each worker (each
// row's numbers do not depend on how many workers it has); larger rows one
// at a time on all of them, which keeps the memory of one row, and rows of
// no trade one at a time (a row of microseconds would wait on its threads).
constexpr double ROWS_SIDE_BY_SIDE_WAVELENGTHS = 200;

bool rows_side_by_side(const GeometryTable& g, const AntennaSize& size, const TradeOptions& trade) {
    if (!size.given || !(trade.diffraction || trade.return_loss)) return false;
    const double wavelength = static_cast<double>(C_LIGHT) / (size.f_GHz * size.metres_per_unit);
    for (const GeometryRow& row : g.rows) {
        if (!row.efficiency.ok) continue;
        const double DS = reconstruct_design(g, row.cells).DS;
        if (!(DS / wavelength <= ROWS_SIDE_BY_SIDE_WAVELENGTHS)) return false;
    }
    return true;
}

size_t evaluate_geometry(GeometryTable& g, const AntennaSize& size, const FeedChoice& feed, const TradeOptions& trade,
                         const BudgetOptions& budget, const RowHook& hook) {
    g.sized = size.given;
    g.trade = trade;
    g.given_unit = size.given && g.unit.empty() ? size.unit : "";
    for (GeometryRow& row : g.rows) {
        row.radiation = AntennaPattern{};
        row.traded = false;
        row.trade = TradeRow{};
        row.budget = AntennaBudget{};
    }
    const size_t n = g.rows.size();
    const int threads = analysis_threads();
    // A batch of rows at a time: one row on each worker, or one row on all.
    const bool apart = threads > 1 && n > 1 && rows_side_by_side(g, size, trade);
    const size_t batch = apart ? static_cast<size_t>(threads) : 1;
    std::vector<StepWorkspace> workspaces(batch);  // the analysis step's buffers, kept from row to row
    size_t done = 0;
    while (done < n) {
        if (done > 0 && !hook(done, n)) break;
        const size_t count = std::min(batch, n - done);
        if (count == 1) {
            evaluate_geometry_row(g, g.rows[done], size, feed, trade, budget, workspaces[0], 0);
        } else {
            run_workers(static_cast<std::int64_t>(count), [&](std::int64_t w) {
                const auto i = static_cast<size_t>(w);
                evaluate_geometry_row(g, g.rows[done + i], size, feed, trade, budget, workspaces[i], 1);
            });
        }
        done += count;
    }
    if (done == n && done > 0 && !hook(done, n)) return done;  // the last row told
    rank_geometry(g);
    return done;
}

}  // namespace

void evaluate_radiation(ReportData& r, const AntennaSize& size, bool diffraction, const RadiationLimits& limits,
                        bool return_loss, RadiationWatch* watch) {
    FeedSettings feed;
    long rows_left = limits.pattern_rows;
    for (size_t i = 0; i < r.tables.size(); ++i) {
        Table& t = r.tables[i];
        bool stop = false;
        const RowHook hook = [&](size_t done, size_t rows) {
            if (!watch) return true;
            if (watch->row_done) watch->row_done(i, done, rows);
            stop = done < rows && watch->stop && watch->stop();
            return !stop;
        };
        const size_t rows = t.kind == Table::Geometry ? t.g.rows.size() : t.a.rows.size();
        t.budget = r.budget;
        const size_t done = t.kind == Table::Geometry
                                ? evaluate_geometry(t.g, table_size(t.g, size), r.feed, TradeOptions{diffraction, return_loss},
                                                    t.budget, hook)
                                : evaluate_analysis(t, feed, r.source, diffraction, limits, rows_left, hook);
        // A stop after the table's last row stops before the next table.
        if (!stop && watch && watch->stop && i + 1 < r.tables.size() && done == rows && watch->stop()) stop = true;
        if (stop) {
            // Keep what was finished: this table's rows done, no table after it.
            if (t.kind == Table::Geometry) {
                t.g.rows.resize(done);
                rank_geometry(t.g);
            } else {
                t.a.rows.resize(done);
            }
            r.tables.resize(i + 1);
            watch->stopped = true;
            watch->stopped_table = i;
            watch->stopped_rows = done;
        }
        if (watch && watch->table_done) watch->table_done(i);
        if (stop) return;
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

namespace {

// Measured rates (scripts/bench, one worker): the diffraction's work
// (fast_field_work's pair equivalents, the currents and the aperture's
// integrals included: a 100-wavelength subreflector on a 1,000-wavelength
// main reflector, 5.9e6, in some 50 ms) and the analysis step's sample
// points per second.
constexpr double WORK_PER_SECOND = 1.2e8;
constexpr double POINTS_PER_SECOND = 4e7;

double diffraction_seconds(const Design& d, double metres_per_unit, double f_GHz, int workers) {
    const Antenna antenna = analysed_antenna(d, static_cast<float>(metres_per_unit), f_GHz, 0);
    const DualReflector a{.DM = antenna.DM, .FM = antenna.FM, .DS = antenna.DS, .TE = antenna.TE,
                          .gregorian = antenna.gregorian, .wavelength = antenna.wavelength, .q = 0};
    if (!diffraction_antenna_valid(a)) return 0;
    const double size = a.DS / a.wavelength;
    if (size < MIN_SUBREFLECTOR_WAVELENGTHS ||
        !po_within_size(electrical_size(static_cast<float>(d.DS), static_cast<float>(metres_per_unit),
                                        static_cast<float>(f_GHz))))
        return 0;
    const double work = fast_field_work(a, DiffractionSampling{});
    return work > DIFFRACTION_PAIR_CAP ? 0 : work / (WORK_PER_SECOND * workers);
}

// Sample points of the analysis step: a quarter wavelength apart up to 100
// wavelengths across, half a wavelength above, over the projected disc.
double return_loss_seconds(double size, int workers) {
    if (!(size > 0) || size > 400) return 0;
    const double spacing = size <= 100 ? 0.25 : 0.5;
    const double points = 0.7853981633974483 * (size / spacing) * (size / spacing);
    return points / (POINTS_PER_SECOND * workers);
}

}  // namespace

WorkEstimate estimate_radiation_work(const ReportData& r, const AntennaSize& size, bool diffraction,
                                     bool return_loss) {
    WorkEstimate w;
    const int workers = analysis_threads();
    for (const Table& t : r.tables) {
        if (t.kind == Table::Geometry) {
            const AntennaSize own = table_size(t.g, size);
            if (!own.given) continue;
            for (const GeometryRow& row : t.g.rows) {
                if (!row.efficiency.ok) continue;
                const Design d = reconstruct_design(t.g, row.cells);
                if (diffraction) {
                    const double s = diffraction_seconds(d, own.metres_per_unit, own.f_GHz, workers);
                    w.po_rows += s > 0;
                    w.seconds += s;
                }
                if (return_loss) {
                    const double ds = d.DS * own.metres_per_unit * own.f_GHz / static_cast<double>(C_LIGHT);
                    const double s = return_loss_seconds(ds, workers);
                    w.return_loss_rows += s > 0;
                    w.seconds += s;
                }
            }
            continue;
        }
        const AnalysisTable& a = t.a;
        float metres = 0;
        if (!diffraction || !a.design_known || !unit_factor(a.unit, a.wavelengths, metres)) continue;
        for (const AnalysisRow& row : a.rows) {
            const Cell& f = a.kind == SweepKind::frequency ? row.cells[0] : a.frequency_line;
            if (row.po_not_computed || !f.ok()) continue;
            const double s = diffraction_seconds(a.design, metres, f.value, workers);
            w.po_rows += s > 0;
            w.seconds += s;
        }
    }
    return w;
}
