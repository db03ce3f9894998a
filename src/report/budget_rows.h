#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "radiation/antenna_budget.h"

struct Table;
struct AnalysisTable;

// The report's budget of each sized row (radiation/antenna_budget.h): the
// antenna noise temperature and G/T, the surface loss and the tolerance for
// 0.1 dB, the margin to the sidelobe envelope; and their options.

// --elevation, --receiver-temperature, --zenith-opacity,
// --ground-temperature, --surface-rms MAIN[,SUB] (the design's unit).
struct BudgetOptions {
    double elevation_deg = 90;
    double receiver_K = 0;
    double zenith_opacity = 0.01;
    double ground_K = 290;
    bool surface = false;
    double rms_main = 0, rms_sub = 0;
};

// The inputs of a row whose antenna's lengths are `scale` design units
// each (the rms given in design units); the elevations of the page's chart
// when `chart`.
BudgetInputs budget_inputs(const BudgetOptions& o, double scale, bool chart);

// The elevations of the page's T_A chart, degrees: 0 to 90.
std::vector<double> chart_elevations();

// Reads an option's value; false and the one line naming option and value.
bool parse_budget_option(const std::string& name, const std::string& value, BudgetOptions& o, std::string& why);

// The budget columns' titles (after the other columns of an analysis table
// and of a sized geometry table), the rms in `unit`, and one row's cells as
// text ("" where not computed).
inline constexpr size_t BUDGET_COLUMNS = 6;
std::vector<std::string> budget_titles(const std::string& unit);
std::vector<std::string> budget_cells(const AntennaBudget& b);

// The unit the titles name for an analysis table's lengths.
std::string analysis_length_unit(const AnalysisTable& a);

// The page's notes on the budget of a table: what G/T includes, the rows
// below the envelope's 50 wavelengths.  "" for a table without budget.
std::string budget_note(const Table& t);

// The page's chart of T_A against elevation for the analysed rows of an
// analysis table; "" when no row has one.
std::string elevation_figure(const Table& t, size_t index);
