/*
 * Helpers for one Vary row: counting a range's steps, picking the solver, setting the feed angle,
 * and solving with total length.
 */
#include "geometry/vary.h"

#include <cmath>

#include "constants.h"
#include "geometry/solvers.h"

long step_count(float start, float stop, float step) {
    // The added 1.4 counts both ends and absorbs rounding: start 0, stop 10 and step 2.5 give 4 +
    // 1.4 = 5.4, so five rows.
    float q = (stop - start) / step + 1.4f;
    // NaN and infinities fail both comparisons and give no rows.
    if (!(q > -2147483648.0f && q < 2147483648.0f)) return 0;
    return static_cast<long>(q);
}

Solver vary_solver(const CaseData& cd, bool behind) {
    return behind && cd.solver_behind != nullptr ? cd.solver_behind : cd.solver;
}

void set_feed_angle(DesignSet& d, float entry, bool as_fd) {
    d.angle_entry = entry;
    d.TE = entry * DEG_TO_RAD;
    if (as_fd) d.TE = 2.0f * std::atan(1.0f / (4.0f * entry));
}

bool solve_row(DesignSet& d, Solver solve) {
    const bool real = solve(d);
    total_length(d.T, d.FM, d.DS, d.A, d.FS, d.TL);
    return real;
}
