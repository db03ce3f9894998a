/*
 * Works out, for a parsed report, what the file does not print. evaluate_report goes through the
 * tables in order. For a geometry table it computes each row's efficiency with the Gaussian feed
 * or the engineer's own, marks the best row and its ties, and ranks the rows. For an analysis
 * table it rebuilds the design from the echo line and the geometry table named by after_geometry,
 * looks up that design's row, and sets each row's electrical size and whether physical optics is
 * skipped. row_efficiency screens a row's cells, reconstructs the design and then integrates the
 * feed.
 */
#include "report/evaluate.h"

#include "radiation/antenna.h"
#include "report/radiation.h"

#include <cmath>
#include <limits>

#include "analysis/feed.h"
#include "analysis/step.h"
#include "constants.h"
#include "geometry/solvers.h"
#include "report/catalogue_match.h"
#include "report/parse.h"
#include "report/text.h"

namespace {

// Half a unit of the last digit of the coarsest printed length of a table.
double half_digit(const GeometryTable& g) {
    // The count starts at 4 for the fixed-value lines and drops to the fewest decimals of any
    // printed length column among the first seven.
    int decimals = 4;  // fixed-value lines
    // Only the first seven columns count, and only fields with a positive width.
    for (size_t j = 0; j < g.columns.size() && j < 7; ++j)
        if (qty_is_length(g.columns[j]) && g.cat->fields[j].width > 0)
            decimals = std::min(decimals, g.cat->fields[j].decimals);
    // Two decimals, for example, give 0.005.
    return 0.5 * std::pow(10.0, -decimals);
}

// The echo line's quantity and value.
bool read_echo(const std::string& echo, Qty& q, Cell& value) {
    // Each quantity's echo label is tried as a prefix and the first match decides. The echo must
    // be longer than the label so that a value follows it.
    for (Qty e : {Qty::DM, Qty::FM, Qty::LM, Qty::DS, Qty::LS, Qty::TE}) {
        std::string_view label = qty_text(e).echo_label;
        if (echo.size() > label.size() && std::string_view(echo).substr(0, label.size()) == label) {
            q = e;
            value = parse_cell(std::string_view(echo).substr(label.size()));
            // A value that does not parse returns false without trying the remaining labels.
            return value.ok();
        }
    }
    return false;
}

}  // namespace

RowEfficiency row_efficiency(const GeometryTable& g, const std::vector<Cell>& row, const FeedChoice& feed) {
    RowEfficiency r;
    // Any cell that is not ok rejects the row, naming the column's symbol and its text, or
    // "empty".
    for (size_t j = 0; j < row.size(); ++j)
        if (!row[j].ok()) {
            r.why = column_info(g, j).symbol + " is " + (row[j].text.empty() ? "empty" : row[j].text) +
                    ", not a finite number";
            return r;
        }
    // The loop starts at 1, so the varied value in column 0 may be 0.
    for (size_t j = 1; j < row.size() && j < g.columns.size(); ++j)
        if (row[j].value == 0) {
            r.why = "no real solution: " + column_info(g, j).symbol + " is 0";
            return r;
        }
    Design d = reconstruct_design(g, row);
    // Non-finite values here are reported as unknown rather than as no solution.
    if (!std::isfinite(d.TE) || !std::isfinite(d.DS) || !std::isfinite(d.DM)) {
        r.why = "its feed angle or a diameter is not known";
        return r;
    }
    // TE must lie strictly between 0 and pi radians and DS must be positive; the negated tests
    // also reject NaN.
    if (!drawable(d) || !(d.TE > 0 && d.TE < PI_DOUBLE) || !(d.DS > 0)) {
        r.why = "no real solution: the values give no dual-reflector antenna";
        return r;
    }
    // The relations are checked to the printed precision from half_digit, so the rounding of
    // printed values alone does not fail a row.
    if (const char* broken = broken_relation(d, half_digit(g))) {
        r.why = std::string("no real solution: the values break ") + broken;
        return r;
    }
    // With an edge taper, each row gets its own q from its TE; with a horn, every row gets the
    // same q.
    r.q = feed.kind == FeedChoice::EdgeTaper ? q_of_edge_taper(d.TE, feed.taper_dB)
                                             : q_of_beamwidth(feed.BW_deg, feed.level_dB);
    r.e = gaussian_efficiency(r.q, d.TE, d.DS, d.DM);
    // A non-finite factor fails the row with r.q and r.e already set and ok still false.
    for (double v : {r.e.spillover, r.e.taper, r.e.blockage, r.e.aperture})
        if (!std::isfinite(v)) {
            r.why = "the feed pattern cannot be integrated at this feed angle";
            return r;
        }
    r.feed = GaussianFeedPattern{r.q};
    r.ok = true;
    return r;
}

RowEfficiency row_efficiency(const GeometryTable& g, const std::vector<Cell>& row, const FeedSource& source,
                             double wavelength) {
    // The Gaussian overload runs with a default FeedChoice only for its checks. A row that fails
    // them, or a source without a pattern, is returned as that overload left it.
    RowEfficiency r = row_efficiency(g, row, FeedChoice{});  // the design's checks
    if (!r.ok || !source.pattern()) return r;
    // ok and the efficiency are cleared so that a later failure never reports the Gaussian
    // figures.
    r.ok = false;
    r.e = Efficiency{};
    // antenna_feed_of replaces the Gaussian feed in r.feed; its failure is reported as the horn
    // needing a frequency and a unit.
    if (!antenna_feed_of(source, wavelength, r.feed)) {
        r.why = "a corrugated horn in the design's unit needs --frequency and --unit";
        return r;
    }
    const Design d = reconstruct_design(g, row);
    const Radiation rad = radiate({.DM = d.DM, .FM = d.FM, .DS = d.DS, .TE = d.TE, .feed = r.feed});
    // The phase centre, cross-polar peak and efficiency are stored before the checks below. A row
    // that fails them still carries its phase centre, and evaluate_report reads it.
    r.phase_centre = rad.phase_centre.d;
    r.cross_polar_peak_dB = rad.cross_polar_peak_dB;
    r.e = rad.efficiency;
    // A phase centre found on the bound of its search range fails the row.
    if (rad.phase_centre.on_bound) {
        r.why = "its phase centre lies beyond 20 wavelengths";
        return r;
    }
    for (double v : {r.e.spillover, r.e.taper, r.e.blockage, r.e.aperture})
        if (!std::isfinite(v)) {
            r.why = "the feed pattern cannot be integrated at this feed angle";
            return r;
        }
    r.ok = true;
    return r;
}

bool analysed_design(const GeometryTable& g, const std::string& echo_line, Design& d) {
    Qty q;
    Cell v;
    // T must be -1 or 1, and a catalogue and a readable echo line are both required.
    if (!g.cat || (g.T != -1 && g.T != 1) || !read_echo(echo_line, q, v)) return false;
    // case_no is 1-based.
    const CaseData& cd = g.cat->cases[g.case_no - 1];
    DesignSet s;
    s.T = static_cast<float>(g.T);
    // Each fixed value is written to its quantity in the set, and one unreadable value abandons
    // the design.
    for (size_t i = 0; i < g.fixed_values.size(); ++i) {
        if (!g.fixed_values[i].ok()) return false;
        qty_member(s, fixed_quantity(g, i)) = static_cast<float>(g.fixed_values[i].value);
    }
    if (g.angle != AngleLine::None) {
        if (!g.angle_value.ok()) return false;
        float a = static_cast<float>(g.angle_value.value);
        // The angle line follows the echo line's sign convention: a positive value for Degrees, a
        // negated one for the other kind.
        enter_angle(s, g.angle == AngleLine::Degrees ? a : -a);
    }
    if (g.has_phase_line) {
        if (!g.phase_depth.ok()) return false;
        s.LP = static_cast<float>(g.phase_depth.value);
    }
    // The echo line's value goes in last and overwrites any fixed value of the same quantity.
    if (q == Qty::TE)
        enter_angle(s, static_cast<float>(v.value));
    else
        qty_member(s, q) = static_cast<float>(v.value);
    // With a phase line, the case's solver_behind is used when it has one; otherwise the case's
    // solver is used.
    Solver solve = g.has_phase_line && cd.solver_behind ? cd.solver_behind : cd.solver;
    solve(s);
    // total_length fills s.TL from the solved values, so it must run after the solver.
    total_length(s.T, s.FM, s.DS, s.A, s.FS, s.TL);

    d = Design{};
    d.T = g.T;
    d.DM = s.DM, d.FM = s.FM, d.LM = s.LM, d.DS = s.DS, d.LS = s.LS, d.TE = s.TE, d.A = s.A, d.FS = s.FS, d.TL = s.TL;
    // DF and LP are taken only for the MIN_BLOCKAGE catalogue. Other catalogues get 0 and UNKNOWN.
    d.DF = g.cat == &MIN_BLOCKAGE ? s.DF : 0.0;
    d.LP = g.cat == &MIN_BLOCKAGE ? s.LP : Design::UNKNOWN;
    return true;
}

int echo_row(const GeometryTable& g, const std::string& echo_line) {
    Qty q;
    Cell v;
    // The echo's quantity must be the table's varied column, with TE_DEG counting as TE.
    if (!g.cat || g.columns.empty() || !read_echo(echo_line, q, v) ||
        q != (g.columns[0] == Qty::TE_DEG ? Qty::TE : g.columns[0]))
        return -1;
    double value = v.value;
    if (q == Qty::TE) {
        // Degrees, or minus the effective f/D: rows stepped as f/D print it.
        if ((value < 0) != (g.heading_kind == 1)) return -1;
        value = std::fabs(value);
    }
    // The same value when both print alike to the coarser of their decimals
    // (the echo line has 4).
    double tolerance = 0.5 * std::pow(10.0, -std::min(4, g.cat->fields[0].decimals));
    // The first row within tolerance wins. Rows whose first cell is missing or unreadable are
    // skipped.
    for (size_t i = 0; i < g.rows.size(); ++i)
        if (!g.rows[i].cells.empty() && g.rows[i].cells[0].ok() && std::fabs(g.rows[i].cells[0].value - value) < tolerance)
            return static_cast<int>(i);
    return -1;
}

bool unit_factor(const std::string& unit, bool wavelengths, float& metres) {
    if (wavelengths) {
        // A length in wavelengths is taken with a factor of 1.
        metres = 1.0f;
        return true;
    }
    // The unit codes 1 to 4, by the names the output file gives the units.
    for (int i = 0; i < 4; ++i) {
        std::string_view name = UNIT_NAMES[i];
        while (!name.empty() && (name.front() == ' ')) name.remove_prefix(1);
        while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.remove_suffix(1);
        if (unit == name) {
            metres = METRES_PER_UNIT[i];
            return true;
        }
    }
    return false;
}

namespace {

// The engineer's feed's error and warning for a row of feed angle TE.
void check_feed(ReportData& r, const FeedSource& source, double TE, double phase_centre, bool on_bound, int row) {
    // Only the first phase-centre error is kept, so later rows on the bound add nothing.
    if (on_bound && r.feed_error.empty())
        r.feed_error = (source.kind == FeedSource::Table ? source.file : std::string("the corrugated horn")) +
                       ": row " + std::to_string(row) + ": no phase centre within 20 wavelengths (the best lies at " +
                       (phase_centre > 0 ? "+" : "-") + "20), expected a pattern whose phase centre is nearer";
    // Likewise at most one warning is kept, and only for a tabulated pattern.
    if (source.kind == FeedSource::Table && r.feed_warnings.empty()) {
        const std::string w = table_end_warning(source.file, source.table, TE, row);
        if (!w.empty()) r.feed_warnings.push_back(w);
    }
}

}  // namespace

void evaluate_report(ReportData& r, const FeedChoice& feed, const FeedSource& source, const AntennaSize& size) {
    r.feed = feed;
    r.source = source;
    // Errors and warnings are cleared first so that evaluating again with another feed starts
    // afresh.
    r.feed_error.clear();
    r.feed_warnings.clear();
    for (Table& t : r.tables) {
        if (t.kind == Table::Geometry) {
            GeometryTable& g = t.g;
            g.tied_rows.clear();
            g.best_row = -1;
            // When no row is ok, best stays -1, the tie loop marks nothing and best_row stays -1.
            double best = -1;
            g.own_feed = source.pattern();
            const AntennaSize own = table_size(g, size);
            const double wavelength =
                own.given ? static_cast<double>(C_LIGHT) / (own.f_GHz * own.metres_per_unit) : 0.0;
            int number = 0;
            for (GeometryRow& row : g.rows) {
                ++number;
                if (!source.pattern()) {
                    row.efficiency = row_efficiency(g, row.cells, feed);
                } else {
                    row.efficiency = row_efficiency(g, row.cells, source, wavelength);
                    const RowEfficiency& e = row.efficiency;
                    // check_feed runs whenever a phase centre was found, including rows that then
                    // failed. A magnitude at or beyond PHASE_CENTRE_RANGE counts as on the bound.
                    if (std::isfinite(e.phase_centre))
                        check_feed(r, source, reconstruct_design(g, row.cells).TE, e.phase_centre,
                                   std::fabs(e.phase_centre) >= PHASE_CENTRE_RANGE, number);
                }
                const RowEfficiency& e = row.efficiency;
                if (e.ok && e.e.aperture > best) best = e.e.aperture;
            }
            // Rows within 0.0001 of the best tie; the first of them is marked.
            for (size_t i = 0; i < g.rows.size(); ++i)
                if (g.rows[i].efficiency.ok && g.rows[i].efficiency.e.aperture >= best - 1e-4)
                    g.tied_rows.push_back(static_cast<int>(i));
            if (!g.tied_rows.empty()) g.best_row = g.tied_rows.front();
            // A lone best row is not a tie, so tied_rows is emptied while best_row stays set.
            if (g.tied_rows.size() < 2) g.tied_rows.clear();
            // Ranking comes after the efficiencies because it reads each row's efficiency.
            rank_geometry(g);
            continue;
        }
        AnalysisTable& a = t.a;
        a.own_feed = source.pattern();
        for (AnalysisRow& row : a.rows) {
            // Each row is reset first, so a row with an unknown design, unit or frequency keeps
            // NaN and po_not_computed false.
            row.electrical_size = std::numeric_limits<double>::quiet_NaN();
            row.po_not_computed = false;
        }
        a.design_known = false;
        a.design = Design{};
        a.design_row = -1;
        // A negative after_geometry means no geometry table is linked, and the design stays
        // unknown.
        if (a.after_geometry < 0) continue;
        const GeometryTable& g = r.tables[static_cast<size_t>(a.after_geometry)].g;
        if (!analysed_design(g, a.echo_line, a.design)) continue;
        const Design& d = a.design;
        a.design_known = true;
        // design_row stays -1 when no row matches the echo value.
        a.design_row = echo_row(g, a.echo_line);
        // A table feeds a frequency sweep at every frequency alike.
        if (source.kind == FeedSource::Table && a.kind == SweepKind::frequency && std::isfinite(d.TE) && !a.rows.empty()) {
            const PhaseCentre pc = phase_centre(sampled_pattern(source.table), d.TE);
            if (pc.ok) check_feed(r, source, d.TE, pc.d, pc.on_bound, 1);
        }
        float metres = 0;
        // With an unknown unit every electrical size stays NaN.
        if (!unit_factor(a.unit, a.wavelengths, metres)) continue;
        // The frequency: the swept value of a frequency sweep, else the
        // frequency line before the table.
        for (AnalysisRow& row : a.rows) {
            const Cell& f = a.kind == SweepKind::frequency ? row.cells[0] : a.frequency_line;
            // A row without a readable frequency keeps NaN.
            if (!f.ok()) continue;
            float size = electrical_size(static_cast<float>(d.DS), metres, static_cast<float>(f.value));
            row.electrical_size = size;
            // po_not_computed marks each row whose electrical size po_within_size rejects.
            row.po_not_computed = !po_within_size(size);
        }
    }
}

void rank_geometry(GeometryTable& g) {
    std::vector<RankedRow> ranked;
    for (const GeometryRow& row : g.rows) {
        RankedRow r;
        r.has_efficiency = row.efficiency.ok;
        r.efficiency = row.efficiency.e.aperture;
        // The PO gain is filled only for traded rows whose diffraction was computed, and the gain
        // only for sized tables; the return loss is always copied.
        if (row.traded && row.trade.po.status == DiffractionStatus::computed) r.gain_po = gain_text(row.trade.po.gain_dBi);
        if (g.sized) r.gain = gain_text(row.radiation.gain_dBi);
        r.return_loss = row.trade.return_loss_text;
        // The varied value is the row's first printed cell, or empty when the row has none.
        r.varied = row.cells.empty() ? "" : row.cells[0].text;
        ranked.push_back(r);
    }
    // Without a catalogue, the varied column is labelled "x".
    g.ranking = rank_rows(ranked, g.cat ? column_info(g, 0).symbol : "x");
}
