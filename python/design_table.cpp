#include "design_table.h"

#include <cmath>
#include <cstdio>

#include "constants.h"
#include "geometry/warning_texts.h"
#include "geometry/solvers.h"
#include "geometry/validity.h"
#include "geometry/vary.h"

AngleEntry angle_entry_kind(const DesignRequest& r) {
    if (solved_by_case(r, Qty::TE)) return AngleEntry::Solved;
    if (entry_of(r).q == Qty::TE) return r.varied_angle;
    for (const auto& [q, v] : r.given)
        if (q == Qty::TE) return v < 0 ? AngleEntry::EffectiveFD : AngleEntry::Degrees;
    return AngleEntry::Degrees;
}

bool solved_by_case(const DesignRequest& r, Qty q) {
    if (q == Qty::TL) return true;
    for (Qty s : case_of(r).row)
        if (s == q || (s == Qty::TE_DEG && q == Qty::TE)) return true;
    return false;
}

float angle_degrees(const DesignRequest& r, const DesignSet& d) {
    return angle_entry_kind(r) == AngleEntry::Degrees ? d.angle_entry : qty_value(d, Qty::TE_DEG);
}

DesignTable solve_table(const DesignRequest& r) {
    DesignTable t{r, {}, {}};
    const CaseData& cd = case_of(r);
    const VaryEntry& e = entry_of(r);
    // The console's warnings, in the order it gives them: the feed diameter,
    // each typed quantity, the first row with a length that is not positive
    // or an angle outside 0 to 90 degrees, each row without a real root.
    auto note = [&t](const std::string& text) {
        if (!text.empty()) t.warnings.push_back(text);
    };
    if (r.cat == &MIN_BLOCKAGE) note(length_warning(Qty::DF, r.DF, ""));
    // The design set as the dialogue leaves it before the first row: the
    // type, the feed's diameter and depth, the given quantities.
    DesignSet d;
    d.T = r.T;
    d.DF = r.DF;
    d.LP = r.behind ? r.LP : 0.0f;
    for (const auto& [q, v] : r.given) {
        if (q == Qty::TE) {
            enter_angle(d, v);
            note(angle_warning(v < 0.0f, v < 0.0f ? -v : v, d.TE, ""));
        } else {
            qty_member(d, q) = v;
            note(length_warning(q, v, ""));
        }
    }
    Solver solve = vary_solver(cd, r.behind);
    t.rows.reserve(r.values.size());
    const bool as_fd = r.varied_angle == AngleEntry::EffectiveFD;
    bool warned = false;  // about the varied quantity, once a table
    for (size_t i = 0; i < r.values.size(); ++i) {
        const float v = r.values[i];
        const std::string where = " (row " + std::to_string(i + 1) + ")";
        if (e.q != Qty::TE) {
            qty_member(d, e.q) = v;
        } else {
            set_feed_angle(d, v, as_fd);
        }
        if (!warned) {
            const std::string w = e.q == Qty::TE ? angle_warning(as_fd, v, d.TE, where) : length_warning(e.q, v, where);
            warned = !w.empty();
            note(w);
        }
        const bool real = solve_row(d, solve);
        if (!real)
            note(no_root_warning(varied_text(e.q, v, as_fd)) +
                 ": the quantities the case solves are NaN in this row (the console prints 0 and values kept from "
                 "the row before)");
        t.rows.push_back({d, real, real && is_antenna(d)});
    }
    // Rows that were solved but make no antenna (a negative subreflector,
    // say): once a table, naming the first.
    size_t first = t.rows.size(), count = 0;
    for (size_t i = 0; i < t.rows.size(); ++i)
        if (t.rows[i].real && !t.rows[i].valid) {
            if (count++ == 0) first = i;
        }
    if (count > 0) {
        const DesignRow& row = t.rows[first];
        const Qty bad = *no_antenna_quantity(row.d);
        auto shown = [](const char* name, float v) {
            char buf[64];
            if (std::isnan(v)) return std::string(name) + " = nan";  // not "-nan"
            std::snprintf(buf, sizeof buf, "%s = %.4g", name, static_cast<double>(v));
            return std::string(buf);
        };
        const char* varied = e.q == Qty::TE && as_fd ? "FD" : qty_name(e.q).symbol;
        std::string why = bad == Qty::TE ? shown("TE", qty_value(row.d, Qty::TE_DEG)) : shown(qty_name(bad).symbol, qty_value(row.d, bad));
        if (bad == Qty::DS && row.d.DS > 0 && !(row.d.DM > row.d.DS)) why += ", not below " + shown("DM", row.d.DM);
        std::string text = "row " + std::to_string(first) + " (" + shown(varied, r.values[first]) +
                           "): the values give no dual-reflector antenna (" + why + "); its figures are NaN";
        if (count > 1) text += " (" + std::to_string(count) + " such rows in the table)";
        note(text);
    }
    return t;
}
