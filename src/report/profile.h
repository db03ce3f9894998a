#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "report/rebuilt_design.h"

// The cross-section of an analysed design, for CAD or another simulator:
// the main reflector and the subreflector as z against rho, in the design's
// unit, with the origin at the main vertex and z towards the main focus
// (the axes of design.h).  Each surface runs from the axis to its rim, the
// rim included, in PROFILE_POINTS points equally spaced in rho.

inline constexpr int PROFILE_POINTS = 201;

// One surface's points, rho and z, the rim last (the Python module's
// profile gives the same points as arrays).
struct SurfaceProfile {
    std::vector<double> rho, z;
};
SurfaceProfile main_profile(const Design& d);
SurfaceProfile subreflector_profile(const Design& d);

// "table-04-profile.csv": named after the analysis table (index from 0).
std::string profile_file_name(std::size_t index);

// The CSV text: a header row "Surface,rho (UNIT),z (UNIT)", then the main
// reflector's rows ("main") and the subreflector's ("subreflector"), with
// ten significant digits.  unit is "" when not known.  For a drawable
// design only.
std::string profile_csv(const Design& d, const std::string& unit);
