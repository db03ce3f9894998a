#pragma once

// Step count of a range: the integer part of (stop - start)/step + 1.4.  A
// quotient that is not finite or does not fit an integer gives no rows.
long step_count(float start, float stop, float step);
