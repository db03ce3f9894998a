#pragma once
#include <string>

#include "report/report_data.h"

// The radiation pattern of an analysis table's rows (radiation.h): a CSV
// file with every sample and, on the page, one chart per row.

// "table-04-pattern.csv" beside the analysis table of that number, and its
// text: the analysis CSV's first column, "Angle (deg)", "Gain (dBi)" and the
// PO subreflector's E-, H- and 45-degree cross-polar gains, then the
// aperture method's 45-degree cross-polar gain (empty for a balanced feed),
// one line per sample of every row with a pattern.
std::string pattern_csv_file_name(size_t index);
std::string pattern_csv(const Table& t);

// The pattern charts of an analysis table, one per row with a pattern: gain
// in dBi against the angle off the axis from 0 to that row's own limit
// (three times its first sidelobe's angle, or its last sample), the
// aperture method's curve and, where the PO step ran, the E-plane, H-plane
// and 45-degree cross-polar gains with the subreflector by physical optics;
// the half-power level out to half the beamwidth and the first sidelobe
// marked; a legend with the row's aperture gain and PO gain.  "" when no
// row has a pattern.
std::string pattern_figure(const Table& t, size_t index);
