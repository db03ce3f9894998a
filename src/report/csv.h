#pragma once
#include <string>
#include <vector>

#include "report/report_data.h"

// One CSV file per table: a header row naming each quantity and its unit,
// then the rows with the values as printed.  A field that holds no value
// (asterisks, something unreadable) is left empty; NaN and infinities are
// kept as printed.  A geometry table ends with its four efficiency factors
// as fractions from 0 to 1, empty for a row without efficiency; the PO
// return loss of an analysis row whose physical optics was not computed is
// empty.

// "table-03-geometry.csv": position of the table in the file and its kind.
std::string csv_file_name(const Table& t, size_t index);
std::string table_csv(const Table& t);

// Header texts of the columns, shared with the page's tables.
std::vector<std::string> column_titles(const Table& t);

// Header texts of the efficiency columns of a geometry table.
inline const char* const EFFICIENCY_TITLES[4] = {"Spillover efficiency", "Taper efficiency", "Blockage efficiency",
                                                 "Aperture efficiency"};
