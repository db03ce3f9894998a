#pragma once
#include <complex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "radiation/feed_patterns.h"

// The two files a feed pattern comes in, read from their text (no I/O here:
// the caller reads the file and prints what comes back).
//
// CSV pattern: the first line names the columns, `Angle (deg)`,
// `E-plane (dB)` and `H-plane (dB)` required, `E-plane phase (deg)` and
// `H-plane phase (deg)` both or neither, others ignored (names trimmed of
// blanks and of one pair of double quotes).  Each further line is one
// angle: amplitudes 20 log10 |A| relative to one level for both planes,
// phases in degrees wrapped any way.  Blank lines are skipped.
//
// Cut file (the polar cuts that reflector and horn simulators exchange):
// per cut a line of text, the line `V_INI V_INC V_NUM C ICOMP ICUT NCOMP`,
// then V_NUM lines of NCOMP complex values as real and imaginary parts
// (a Fortran D exponent is read as E).  ICUT 1: theta = V_INI + i V_INC
// degrees at phi = C.  ICOMP 1: (E_theta, E_phi); ICOMP 3: Ludwig's third
// co- and cross-polar components, co-polar along x at phi = 0, so that
// co = E_theta cos phi - E_phi sin phi.  A third component is ignored.  The
// first cut at phi = 0 gives A_E (E_theta, or co), the first at phi = 90
// gives A_H (-E_phi, or co), C within 1e-6 degree; both must have the same
// theta samples, one of them at theta = 0 within 1e-6 degree, and only
// theta >= 0 is used.  Other cuts are read and checked, and ignored.
//
// Errors are one line, "NAME: line N: WHAT, expected ..." (without the
// line when no line is at fault); warnings are lines "NAME...", each to be
// printed after the caller's "warning: " prefix.
struct FeedFile {
    bool ok = false;
    SampledFeed feed;
    std::string error;
    std::vector<std::string> warnings;
    std::string cuts;  // cut file: which cuts were used, for the page
};

FeedFile read_feed_csv(std::string_view text, const std::string& name);
FeedFile read_cut_file(std::string_view text, const std::string& name);

// Either, told apart by content: a cut file when its second line holds
// seven numbers, a CSV pattern when its first line holds a comma, a cut
// file otherwise.
FeedFile read_feed_file(std::string_view text, const std::string& name);

// Samples from arrays (angles in degrees from 0, complex E- and H-plane
// values) under the rules of the files; errors name "sample I" (from 0).
FeedFile feed_from_arrays(std::span<const double> angle_deg, std::span<const std::complex<double>> E,
                          std::span<const std::complex<double>> H, const std::string& name);

// A cut file of two cuts, phi = 0 and 90 degrees, ICOMP 3, ICUT 1, NCOMP 2:
// co-polar A_E and A_H at theta = i step_deg, cross-polar 0, ten
// significant digits; `title` starts each cut's text line.
std::string write_cut_file(const std::string& title, double step_deg, std::span<const std::complex<double>> E,
                           std::span<const std::complex<double>> H);

// A CSV pattern of A_E and A_H at theta = i step_deg: amplitudes in dB
// relative to the largest of both planes (floored 300 dB below it), phases
// in degrees from -180 to 180, eight decimals each.
std::string write_feed_csv(double step_deg, std::span<const std::complex<double>> E,
                           std::span<const std::complex<double>> H);
