#pragma once
#include "geometry/catalogue.h"
#include "geometry/design.h"

// The step of the Vary tables, written once for the console's dialogue and
// the Python module: how many rows a range gives, which solver a case uses,
// how an angle entry sets the feed angle, and the solution of one row.

// Step count of a range: the integer part of (stop - start)/step + 1.4.  A
// quotient that is not finite or does not fit an integer gives no rows.
long step_count(float start, float stop, float step);

// The case's solver: the one for a phase centre behind the feed aperture
// when `behind` and the case has one, else its own.
Solver vary_solver(const CaseData& cd, bool behind);

// The feed angle of an angle entry: TE = entry degrees, or (as_fd) the angle
// of an effective f/D, TE = 2 atan(1 / (4 f/D)).  The entry is kept in
// d.angle_entry.
void set_feed_angle(DesignSet& d, float entry, bool as_fd);

// Solves the row with `solve` and applies the total-length rule (TL); false
// when the case has no real root (the quantities it solves are then as the
// solver left them).
bool solve_row(DesignSet& d, Solver solve);
