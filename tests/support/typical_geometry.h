#pragma once
// The geometry table of the typical run as vantorel writes it to
// vantorel.out: no-condition case 1, Cassegrain, DM 10..12 in steps of 1
// with LM 1, LS 3 and a feed angle of 20 degrees (keyboard input
// "1 1 -1 1 1 3 20 10,12,1").  The rows were checked against the closed-form
// solution of the reference design (reference_design.h) at DM 10.
#include <string>

// The lines before the rows: the empty line, type, fixed values, feed
// angle, the empty line and the two heading lines.
inline const std::string TYPICAL_GEOMETRY_HEADER =
    "\n"
    " Cassegrain geometry\n"
    " Main vertex to feed:            1.0000\n"
    " Feed to subreflector vertex:    3.0000\n"
    " Feed Half subtended angle:       20.00\n"
    "\n"
    "   Main     Focal   Subreflector  Subrefl.  Subrefl.  Total\n"
    " Diameter   Length    Diameter       A       Focal    Length\n";

// The rows for DM 10, 11 and 12.
inline const std::string TYPICAL_GEOMETRY_ROWS[3] = {
    "  10.0000   5.0735      2.3173     0.9632    2.0368   4.1833\n",
    "  11.0000   4.9527      2.3456     1.0237    1.9763   4.2222\n",
    "  12.0000   4.8563      2.3746     1.0719    1.9281   4.2621\n",
};

// The whole table.
inline const std::string TYPICAL_GEOMETRY =
    TYPICAL_GEOMETRY_HEADER + TYPICAL_GEOMETRY_ROWS[0] + TYPICAL_GEOMETRY_ROWS[1] + TYPICAL_GEOMETRY_ROWS[2];
