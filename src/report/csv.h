#pragma once
#include <string>
#include <vector>

#include "report/report_data.h"

// One CSV file per table: a header row naming each quantity and its unit,
// then the rows with the values as printed.  A field that holds no value
// (asterisks, something unreadable) is left empty; NaN and infinities are
// kept as printed.  A geometry table ends with its four efficiency factors
// as fractions from 0 to 1, empty for a row without efficiency, and its
// radiation columns; an analysis table with the antenna's gain, beamwidth,
// first sidelobe and the PO VSWR.  The PO return loss of an analysis row
// whose physical optics was not computed is empty.

// "table-03-geometry.csv": position of the table in the file and its kind.
std::string csv_file_name(const Table& t, size_t index);
std::string table_csv(const Table& t);

// Header texts of the columns, shared with the page's tables.
std::vector<std::string> column_titles(const Table& t);

// Header texts of the efficiency columns of a geometry table.
inline const char* const EFFICIENCY_TITLES[4] = {"Spillover efficiency", "Taper efficiency", "Blockage efficiency",
                                                 "Aperture efficiency"};

// Header texts of the antenna's radiation columns (radiation.h): analysis
// tables have all three, then the VSWR of the PO return loss; geometry
// tables the sidelobe, after gain and beamwidth when --frequency and --unit
// size the antenna.
inline const char* const RADIATION_TITLES[3] = {"Antenna gain (dBi)", "Half-power beamwidth (deg)",
                                                "First sidelobe (dB)"};
inline const char* const VSWR_TITLE = "PO VSWR";

// (1 + |Gamma|)/(1 - |Gamma|) of an analysis row's PO return loss; NaN where
// the PO was not computed, the cell holds no number or |Gamma| >= 1.
double po_vswr(const AnalysisTable& a, size_t i);
