#pragma once
#include <string>

#include "report/report_data.h"

// The radiation pattern of an analysis table's rows in the cut format that
// reflector and horn simulators exchange (radiation/feed_files.h reads it):
// "table-04-pattern.cut" beside table-04-pattern.csv, the same samples.
//
// For each row with a pattern, in the CSV's order: three cuts of the
// aperture method, then, where its physical optics ran, three of the PO
// subreflector.  Each cut: a line naming the row (the swept quantity and
// value), the frequency in GHz and the method; the line
// `0 V_INC V_NUM PHI 3 1 2` (theta from 0 in the CSV's step, V_NUM samples,
// the plane PHI in degrees; Ludwig's third definition, a polar cut, two
// components); then per sample the co- and cross-polar fields as real and
// imaginary parts, 11 significant digits, scaled so that |co|^2 + |cross|^2
// is the gain as a power ratio, phase referred to the centre of the
// aperture, time factor exp(+j omega t).
//   aperture method: the E-plane at phi 0 (A - A2), the co- and cross-polar
//     fields at 45 degrees (A and -A2), the H-plane at 90 (A + A2), A and
//     A2 the aperture's J0 and J2 integrals (radiation/aperture.h; A2 = 0
//     for a balanced feed such as the Gaussian);
//   PO subreflector: the E-plane at phi 0, the co- and cross-polar fields
//     at 45 degrees, the H-plane at 90.
// Samples after one that is not on the uniform grid (a last sample held at
// 90 degrees) are left out.  "" when no row has a pattern.
std::string pattern_cut_file_name(size_t index);
std::string pattern_cut(const Table& t);
