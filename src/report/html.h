#pragma once
#include <string>

#include "report/report_data.h"

// The report page: one self-contained HTML file with inline SVG, one
// section per table in file order, readable without scripts.  source is the
// name of the file read; the CSV files are linked by their names.
std::string render_page(const ReportData& r, const std::string& source);
