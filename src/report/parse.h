#pragma once
#include <string>
#include <string_view>

#include "output_file/texts.h"
#include "report/report_data.h"

// Reading "vantorel.out": the geometry tables (geometry line, fixed-value
// lines, feed-angle and phase-centre lines, two heading lines, rows) and the
// return-loss tables of the analysis (design echo, unit, feed and frequency
// lines, heading, rows), in file order.  Rows are cut by the catalogue's
// field widths.  Whatever cannot be read is left out and named, one line
// each, in ReportData::problems.
ReportData parse_vantorel_out(const std::string& text);

// One fixed-width field: a number, NaN, an infinity, asterisks (a value too
// wide for its field) or something else.
Cell parse_cell(std::string_view field);
