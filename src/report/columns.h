#pragma once
#include <string>
#include <vector>

#include "report/report_data.h"

// The columns of the report's tables, read by the CSV and the page writers
// alike: their titles and, for an analysis table, each column's cell in
// both forms.

// The swept quantity's title, the first column of an analysis table.
std::string swept_title(const AnalysisTable& a);

// Header texts of every column of a table.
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

// A sized geometry table's subreflector trade (trade_rows.h), after the
// sidelobe: the PO gain and spillovers as in the analysis CSV, then the PO
// return loss and its VSWR.
inline const char* const TRADE_TITLES[5] = {"Antenna gain, PO subreflector (dBi)", "Subreflector spillover, PO",
                                            "Main spillover, PO", "PO return loss (dB)", "PO VSWR"};

// A sized geometry row's five trade cells as text (the CSV's digits; the
// spillovers to 6 decimals), empty where not computed.
std::vector<std::string> trade_cells(const GeometryRow& row);

// A sized geometry row's cells after the sidelobe: the five trade cells,
// then the budget's (budget_rows.h), as the CSV and the page show them.
std::vector<std::string> sized_cells(const GeometryRow& row);

// The feed's columns, last in every geometry and analysis table: the phase
// and polarisation efficiency (1 for the Gaussian), the 45-degree
// cross-polar peak relative to the gain on the axis (aperture method; empty
// for a balanced feed) and, with the engineer's own feed only, its phase
// centre in wavelengths (positive towards the subreflector).
inline const char* const FEED_TITLES[4] = {"Phase efficiency", "Polarisation efficiency", "Cross-polar peak (dB)",
                                           "Feed phase centre (wavelengths)"};
std::vector<std::string> feed_titles(bool own_feed);
// A row's feed cells as text (fractions to 6 decimals, the peak to 0.001
// dB, the phase centre to 1e-4 wavelength); empty where not known.
std::vector<std::string> feed_cells(bool known, const Efficiency& e, double cross_polar_peak_dB, double phase_centre,
                                    bool own_feed);
std::vector<std::string> feed_cells(const GeometryRow& row, bool own_feed);

// One column of an analysis table: its title, its CSV cell (the text
// between the commas, quoted where it must be) and its page cell (a whole
// <td> element) for a row.
struct AnalysisColumn {
    std::string title;
    std::string (*csv)(const AnalysisRow& row);
    std::string (*html)(const AnalysisRow& row);
};

// The analysis table's columns: the four the file prints (swept value, PO
// and GO return loss, the feed's gain at the subreflector), then the antenna's gain, beamwidth, first
// sidelobe, PO VSWR and the three columns of the subreflector by physical
// optics.  A PO return loss the analysis did not compute is empty in the
// CSV and "not computed" on the page.
std::vector<AnalysisColumn> analysis_columns(const AnalysisTable& a);

// A CSV field: as it is, or in double quotes when it holds a comma, a quote
// or a line break.
std::string csv_field(const std::string& s);
