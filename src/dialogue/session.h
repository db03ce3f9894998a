#pragma once
#include "dialogue/analysis_dialogue.h"
#include "dialogue/console.h"
#include "geometry/catalogue.h"
#include "geometry/design.h"

// What lives for the whole run: the console, the design set and the analysis
// driver's settings.
struct Session {
    Console& con;
    DesignSet d;
    DriverSettings drv;
};

// Step count of a range: the integer part of (stop - start)/step + 1.4.  A
// quotient that is not finite or does not fit an integer gives no rows.
long step_count(float start, float stop, float step);
// Warns when a range gives no rows (n <= 0) or more than 100,000.
void warn_range(Console& c, float start, float stop, float step, long n);

// The main loop, run until the blockage answer 0.
void main_loop(Session& s);

// Yes/no answer: 1 yes, -1 no, 0 neither; stored in answer as well.
int NYES(Console& c, int& answer);
