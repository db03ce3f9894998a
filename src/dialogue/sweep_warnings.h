#pragma once
#include "analysis/sweep.h"
#include "dialogue/console.h"

// The console's warnings about the rows of an analysis sweep
// (sweep_row_warnings, analysis/sweep.h), each kind once a sweep, naming the
// first row it concerns, on standard error.
void warn_sweep_row(Console& c, SweepWarnings& w, const SweepRow& r);
