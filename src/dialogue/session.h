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

// The main loop, run until the blockage answer 0 or the end of the input
// at the blockage prompt.
void main_loop(Session& s);

// Yes/no answer: 1 yes, -1 no, 0 neither; stored in answer as well.
int NYES(Console& c, int& answer);
