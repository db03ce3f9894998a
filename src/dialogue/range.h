#pragma once
#include "dialogue/console.h"
#include "geometry/vary.h"

// step_count: geometry/vary.h.

// Warns when a range gives no rows (n <= 0) or more than 100,000.
void warn_range(Console& c, float start, float stop, float step, long n);
