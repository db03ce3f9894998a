#pragma once
#include <string>
#include <vector>

#include "report/rebuilt_design.h"
#include "report/report_data.h"

// What the report works out beyond what the file prints: the aperture
// efficiency of every geometry row under one feed, the design each analysis
// was run on, and the analysis rows whose physical optics was skipped.

// Fills the efficiency of every geometry table, the most efficient row and
// its ties, and the analysed design's row and electrical sizes of every
// analysis table.
// With the engineer's own feed (`source`, feed_source.h) the geometry rows
// take it (a horn in the design's unit with the wavelength of `size`), and
// r.feed_error and r.feed_warnings say what it gave: a phase centre on the
// bound of its range is an error naming the feed and the row, a table that
// ends before a row's rim angle plus 10 degrees a warning (once).
void evaluate_report(ReportData& r, const FeedChoice& feed, const FeedSource& source = {},
                     const AntennaSize& size = {});

// The efficiency of one row, or why it has none: a value that is not a
// finite number, a solved quantity of 0 (the solver found no real root) or
// values that break the relations of a real design.
RowEfficiency row_efficiency(const GeometryTable& g, const std::vector<Cell>& row, const FeedChoice& feed);
// The same with the engineer's own feed in place of the Gaussian, at the
// wavelength (in the table's unit; 0 when not known) a horn in the design's
// unit needs.
RowEfficiency row_efficiency(const GeometryTable& g, const std::vector<Cell>& row, const FeedSource& source,
                             double wavelength);

// The design handed to an analysis: its geometry table's given values and
// the value of the echo line, solved again as the dialogue solves it.
// False when the table or the echo line does not allow it.
bool analysed_design(const GeometryTable& g, const std::string& echo_line, Design& d);

// The row of g whose varied value is the echo line's (within the printed
// rounding of both), or -1.
int echo_row(const GeometryTable& g, const std::string& echo_line);

// Metres per length unit of an analysis ("in", "cm", "ft", "m", or
// wavelengths); false for an unknown unit.
bool unit_factor(const std::string& unit, bool wavelengths, float& metres);

// The banner's ranking of a geometry table's rows (ranking.h), by the
// figures as printed: the efficiency, and the gains once radiation.h has
// filled them.
void rank_geometry(GeometryTable& g);
