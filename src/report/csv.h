#pragma once
#include <string>

#include "report/report_data.h"

// One CSV file per table: a header row naming each quantity and its unit,
// then the rows with the values as printed.  A field that holds no value
// (asterisks, something unreadable) is left empty; NaN and infinities are
// kept as printed.  A geometry table ends with its four efficiency factors
// as fractions from 0 to 1, empty for a row without efficiency, and its
// radiation columns; an analysis table has the columns of columns.h.

// "table-03-geometry.csv": position of the table in the file and its kind.
std::string csv_file_name(const Table& t, size_t index);
std::string table_csv(const Table& t);
