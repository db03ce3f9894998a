#pragma once
#include "dialogue/console.h"

// Step count of a range: the integer part of (stop - start)/step + 1.4.  A
// quotient that is not finite or does not fit an integer gives no rows.
long step_count(float start, float stop, float step);

// Warns when a range gives no rows (n <= 0) or more than 100,000.
void warn_range(Console& c, float start, float stop, float step, long n);
