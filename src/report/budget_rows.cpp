/*
 * Turns the budget options into each row's BudgetInputs, checks and stores each option's value,
 * and formats the budget's six columns, the page's notes and its elevation chart.
 * parse_budget_option fills a BudgetOptions, and budget_inputs copies it into a row's inputs with
 * the rms errors scaled to that row's lengths. budget_titles and budget_cells return the same six
 * columns in the same order, matching BUDGET_COLUMNS. budget_note and elevation_figure only read
 * each row's AntennaBudget of a Table, and both return empty text when no row has a usable one.
 * The chart's x values come from chart_elevations, the same list budget_inputs requests.
 */
#include "report/budget_rows.h"

#include <cmath>

#include "report/report_data.h"
#include "report/svg.h"
#include "report/text.h"

// The rms errors are given in design units and multiplied by scale: with scale 0.0254 and rms_main
// 0.01 the row's input is 0.000254. The elevations list is filled only when chart is set and is
// left empty otherwise.
BudgetInputs budget_inputs(const BudgetOptions& o, double scale, bool chart) {
    BudgetInputs in;
    in.sky.zenith_opacity = o.zenith_opacity;
    in.sky.ground_K = o.ground_K;
    in.elevation_deg = o.elevation_deg;
    in.receiver_K = o.receiver_K;
    in.surface = o.surface;
    in.rms_main = o.rms_main * scale;
    in.rms_sub = o.rms_sub * scale;
    if (chart) in.elevations_deg = chart_elevations();
    return in;
}

// Even degrees 0, 2, ..., 90 give 46 values, the x values elevation_figure pairs with each row's
// T_A_at.
std::vector<double> chart_elevations() {
    std::vector<double> e;
    for (int d = 0; d <= 90; d += 2) e.push_back(d);
    return e;
}

namespace {

// The && means the bound is tested only after read_number succeeds, so an unreadable text fails
// whatever v holds.
bool number_at_least(const std::string& text, double lo, double& v) { return read_number(text, v) && v >= lo; }

}  // namespace

// Each check reads into the local v and writes o only once it passes, so a rejected value leaves o
// as it was. On failure, why gets the option's rule and the value found, or names the unknown
// option.
bool parse_budget_option(const std::string& name, const std::string& value, BudgetOptions& o, std::string& why) {
    double v = 0;
    // For "--elevation 95" the message ends with: , found "95".
    const std::string found = ", found \"" + value + "\"";
    if (name == "--elevation") {
        if (!read_number(value, v) || v < -90 || v > 90) {
            why = "--elevation needs the elevation of the antenna's axis in degrees from -90 to 90" + found;
            return false;
        }
        o.elevation_deg = v;
    } else if (name == "--receiver-temperature" || name == "--ground-temperature") {
        if (!number_at_least(value, 0, v)) {
            why = name + " needs a temperature in kelvin, 0 or above" + found;
            return false;
        }
        (name == "--receiver-temperature" ? o.receiver_K : o.ground_K) = v;
    } else if (name == "--zenith-opacity") {
        if (!number_at_least(value, 0, v)) {
            why = "--zenith-opacity needs the zenith opacity in nepers, 0 or above" + found;
            return false;
        }
        o.zenith_opacity = v;
    } else if (name == "--surface-rms") {
        // MAIN alone leaves sub at 0. "0.02,0.01" splits at the first comma into main 0.02 and sub
        // 0.01, and everything after that comma is read as SUB.
        const size_t comma = value.find(',');
        double main = 0, sub = 0;
        const bool ok = comma == std::string::npos
                            ? number_at_least(value, 0, main)
                            : number_at_least(value.substr(0, comma), 0, main) &&
                                  number_at_least(value.substr(comma + 1), 0, sub);
        if (!ok) {
            why = "--surface-rms needs MAIN[,SUB], the rms surface errors in the design's unit, 0 or above" + found;
            return false;
        }
        // A valid --surface-rms turns the surface loss on even when both values are 0.
        o.surface = true;
        o.rms_main = main;
        o.rms_sub = sub;
    } else {
        why = "unrecognized option '" + name + "'";
        return false;
    }
    return true;
}

// The order must match budget_cells; only the rms tolerance title carries the unit.
std::vector<std::string> budget_titles(const std::string& unit) {
    return {"Antenna noise temperature (K)",
            "G/T (dB/K)",
            "Surface loss (dB)",
            "Surface rms for 0.1 dB (" + unit + ")",
            "Sidelobe envelope margin (dB)",
            "Sidelobe envelope worst angle (deg)"};
}

namespace {

// A non-finite value becomes an empty cell, not "nan" or "inf".
std::string text_or_empty(double v, int decimals) { return std::isfinite(v) ? fixed_text(v, decimals) : ""; }

// Six significant digits.
std::string significant_text(double v) {
    if (!std::isfinite(v)) return "";
    char buf[40];
    // %.6g switches to exponent form for very small or large values: 0.0000123 prints as 1.23e-05.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace

// Same order as budget_titles. The rms tolerance and the worst angle use six significant digits;
// the other cells use three decimals.
std::vector<std::string> budget_cells(const AntennaBudget& b) {
    return {text_or_empty(b.T_A, 3),
            text_or_empty(b.g_over_t_dBK, 3),
            text_or_empty(b.surface_loss_dB, 3),
            significant_text(b.rms_tenth),
            text_or_empty(b.envelope.margin_dB, 3),
            significant_text(b.envelope.worst_deg)};
}

std::string analysis_length_unit(const AnalysisTable& a) {
    // Unit code 5 reads the lengths as metres.
    return a.wavelengths ? "m" : a.unit.empty() ? "length unit" : a.unit;
}

namespace {

// "rows 1, 2 and 5" (1-based).
std::string rows_text(const std::vector<size_t>& rows) {
    // Rows {0, 1, 4} give "rows 1, 2 and 5" and a single row {2} gives "row 3". Callers pass only
    // non-empty lists.
    std::string s = rows.size() == 1 ? "row " : "rows ";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) s += i + 1 == rows.size() ? " and " : ", ";
        s += std::to_string(rows[i] + 1);
    }
    return s;
}

}  // namespace

// Analysis tables contribute every row and geometry tables only their sized rows. A row counts
// only when its rms_tenth is finite, and no counted row means no note. Counted rows whose envelope
// was not checked are split by main reflector size: above ENVELOPE_MAX_WAVELENGTHS into large,
// otherwise into small, each with its own sentence.
std::string budget_note(const Table& t) {
    std::vector<const AntennaBudget*> budgets;
    if (t.kind == Table::Analysis)
        for (const AnalysisRow& row : t.a.rows) budgets.push_back(&row.budget);
    else if (t.g.sized)
        for (const GeometryRow& row : t.g.rows) budgets.push_back(&row.budget);
    std::vector<size_t> small, large;
    bool any = false;
    for (size_t i = 0; i < budgets.size(); ++i) {
        const AntennaBudget& b = *budgets[i];
        if (!std::isfinite(b.rms_tenth)) continue;
        any = true;
        if (!b.envelope_checked) (b.DM_wavelengths > ENVELOPE_MAX_WAVELENGTHS ? large : small).push_back(i);
    }
    if (!any) return "";
    std::string s = "<p class=\"notes\">";
    // A receiver_K of 0, the option's default, picks the second sentence.
    s += t.budget.receiver_K > 0
             ? "G/T includes a receiver noise temperature of " + xml_escape(significant_text(t.budget.receiver_K)) +
                   " K (--receiver-temperature) beside the antenna's own."
             : "G/T is the antenna's own: no receiver noise temperature (--receiver-temperature) is added.";
    s += " The antenna noise temperature is at " + xml_escape(significant_text(t.budget.elevation_deg)) +
         "\u00b0 elevation.";
    if (!small.empty())
        s += " The sidelobe envelope is checked for main reflectors of at least 50 wavelengths only: its cells of " +
             rows_text(small) + " are empty.";
    if (!large.empty())
        s += " Above 1000 wavelengths the pattern is not sampled out to 20° (its cost grows with the square of "
             "the size): the sidelobe envelope cells of " + rows_text(large) + " are empty.";
    return s + "</p>\n";
}

std::string elevation_figure(const Table& t, size_t) {
    if (t.kind != Table::Analysis) return "";
    const AnalysisTable& a = t.a;
    std::vector<size_t> rows;
    for (size_t i = 0; i < a.rows.size(); ++i)
        if (!a.rows[i].budget.T_A_at.empty() && std::isfinite(a.rows[i].budget.T_A)) rows.push_back(i);
    if (rows.empty()) return "";
    // At most four curves: the first row, the last and two between.
    std::vector<size_t> drawn;
    if (rows.size() <= 4) {
        drawn = rows;
    } else {
        // Picks positions (n - 1) * k / 3 of the n eligible rows, with integer division. For n =
        // 10 that is 0, 3, 6, 9; for n = 6 it is 0, 1, 3, 5, always keeping the first and the
        // last.
        for (int k = 0; k < 4; ++k) drawn.push_back(rows[(rows.size() - 1) * static_cast<size_t>(k) / 3]);
    }
    std::vector<Series> series;
    for (size_t r : drawn)
        series.push_back({"row " + std::to_string(r + 1), chart_elevations(), a.rows[r].budget.T_A_at});
    std::string caption =
        "Antenna noise temperature against the elevation of the axis, 0 to 90\u00b0: the sky's isothermal slab "
        "(zenith opacity " +
        significant_text(t.budget.zenith_opacity) + " Np, 275 K, the 2.725 K background behind it) and the ground at " +
        significant_text(t.budget.ground_K) +
        " K, seen by the main beam, by the subreflector spillover in the feed's directions and by the main "
        "spillover along the main reflector's shadow boundary.";
    caption += " Rows drawn (the table's first column):";
    for (size_t k = 0; k < drawn.size(); ++k)
        caption += std::string(k ? ", " : " ") + std::to_string(drawn[k] + 1) + ": " + a.rows[drawn[k]].cells[0].text;
    caption += ".";
    // The count sentence appears only when rows were left out, e.g. "4 of 10 rows drawn."
    if (drawn.size() < rows.size())
        caption += " " + std::to_string(drawn.size()) + " of " + std::to_string(rows.size()) + " rows drawn.";
    // The caption is escaped as a whole; the series names go to svg_chart unescaped.
    return "<figure class=\"elevation\">\n<div class=\"charts\">\n" +
           svg_chart("Antenna noise temperature", "Elevation (deg)", "T_A (K)", series) +
           "</div>\n<figcaption><p>" + xml_escape(caption) + "</p></figcaption>\n</figure>\n";
}
