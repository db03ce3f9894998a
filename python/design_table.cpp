#include "design_table.h"

#include <cmath>

#include "constants.h"
#include "geometry/warning_texts.h"
#include "geometry/solvers.h"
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
        t.rows.push_back({d, real});
    }
    return t;
}
