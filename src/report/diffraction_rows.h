#pragma once
#include <string>
#include <vector>

#include "radiation/antenna.h"
#include "report/rebuilt_design.h"

// The subreflector's diffraction (radiation/diffraction.h) for the rows of
// an analysis table: the analysed design at the row's frequency and feed,
// its gain with the subreflector by physical optics, the two spillovers and
// the pattern beside the aperture method's.

// The analysis CSV's columns, after the aperture method's gain, and the
// pattern CSV's.
inline const char* const DIFFRACTION_TITLES[3] = {"Antenna gain, PO subreflector (dBi)", "Subreflector spillover, PO",
                                                  "Main spillover, PO"};
inline const char* const DIFFRACTION_PATTERN_TITLES[3] = {
    "Gain E-plane, PO subreflector (dBi)", "Gain H-plane, PO subreflector (dBi)",
    "Cross-polar 45\u00b0, PO subreflector (dBi)"};

// The analysed design d (lengths in its unit, metres_per_unit metres each;
// unit code 5 reads them as metres, as the analysis does) at f_GHz, the
// wavelength c'/f with c' = 0.2997925 m GHz, for the feed exponent q: the
// antenna in metres.  Gregorian when the shape says so (FS/A below 1), the
// analysis's own decision.
Antenna analysed_antenna(const Design& d, float metres_per_unit, double f_GHz, double q);

// What the page says about the rows (1-based numbers in `rows`) whose
// diffraction was not computed, or "" when every row was: off by
// --no-diffraction, more than 400 wavelengths across, or above the cap of
// pairs.
std::string diffraction_note(const std::vector<DiffractionPattern>& rows, bool switched_off);
