#pragma once
#include <limits>
#include <string>
#include <vector>

#include "analysis/sweep.h"
#include "geometry/catalogue.h"
#include "radiation/aperture.h"
#include "radiation/diffraction.h"
#include "report/budget_rows.h"
#include "report/rebuilt_design.h"
#include "report/efficiency.h"
#include "report/feed_source.h"
#include "report/ranking.h"
#include "report/trade_rows.h"

// What vantorel-report reads from "vantorel.out": the tables in file order,
// each with its header lines and rows, and a list of what could not be read.
// Plain data; the parser fills it, the design, CSV and page writers read it.

// One fixed-width field of a row or of a header line.
struct Cell {
    enum Kind { Number, NotANumber, Infinite, Stars, Garbled, Missing };
    std::string text;  // as printed, blanks removed
    double value = 0;  // meaningful for Number and Infinite
    Kind kind = Missing;
    bool ok() const { return kind == Number; }
};

// The aperture efficiency of one geometry row, or why it has none.
struct RowEfficiency {
    bool ok = false;
    Efficiency e{};
    double q = 0;     // exponent of the feed pattern used
    std::string why;  // when not ok
    // The engineer's own feed (feed_source.h): the feed itself, its phase
    // centre over the row's cone (wavelengths) and the 45-degree
    // cross-polar peak (dB; in the large-aperture limit unless the rows
    // are sized).  NaN for the Gaussian.
    AntennaFeed feed;
    double phase_centre = std::numeric_limits<double>::quiet_NaN();
    double cross_polar_peak_dB = std::numeric_limits<double>::quiet_NaN();
};

// The size the geometry rows' gain and beamwidth assume (--frequency GHZ,
// --unit in|cm|ft|m); not given, the rows get their sidelobe only.
struct AntennaSize {
    bool given = false;
    double f_GHz = 0;
    double metres_per_unit = 0;
    std::string unit;  // "in", "cm", "ft" or "m"; "" for the unit each table states
};

// One row of a geometry table: its fields as printed and what the report
// works out for it (evaluate.h, radiation.h).
struct GeometryRow {
    std::vector<Cell> cells;
    RowEfficiency efficiency;
    // The first sidelobe in the large-aperture limit and, when sized, the
    // gain and beamwidth.
    AntennaPattern radiation;
    // With --frequency and --unit: the PO gain, spillovers, return loss and
    // VSWR of the row's design (trade_rows.h); computed only then.
    bool traded = false;
    TradeRow trade;
    // When sized: noise temperature, G/T, surface and envelope (budget_rows.h).
    AntennaBudget budget;
};

// How the feed angle is stated in a geometry table's header.
enum class AngleLine { None, Degrees, FoverD };

struct GeometryTable {
    std::vector<std::string> header_lines;  // geometry, fixed-value, feed-angle, phase-centre lines
    int T = 0;                              // -1 Cassegrain, +1 Gregorian, 0 not stated
    std::vector<std::string> fixed_labels;  // 30-character labels, in file order
    std::vector<Cell> fixed_values;
    AngleLine angle = AngleLine::None;
    Cell angle_value;  // degrees or f/D as printed
    bool has_phase_line = false;
    Cell phase_depth;  // LP
    bool has_heading = false;
    std::string heading1, heading2;

    // The case the table belongs to, found in the catalogues.
    const Catalogue* cat = nullptr;  // NO_CONDITION or MIN_BLOCKAGE, null when unknown
    int case_no = 0;                 // 1..7
    int entry = 0;                   // Vary entry, 0-based
    int heading_kind = 0;            // 0 length or angle in degrees, 1 effective f/D
    std::vector<Qty> columns;        // varied quantity, row quantities, TL
    std::vector<GeometryRow> rows;
    std::string unit;          // user's length unit, when the follow-up states one
    std::string given_unit;    // --unit, when the table states none and the rows were sized in it
    bool wavelengths = false;  // lengths in wavelengths

    // Worked out by the report (evaluate.h).
    int best_row = -1;           // most efficient row, -1 when no row has an efficiency
    std::vector<int> tied_rows;  // rows within 0.0001 of the best, the best included, when more than one
    bool sized = false;          // --frequency and --unit given: the rows have gain and beamwidth
    TradeOptions trade;          // which of the PO figures the sized rows were asked for
    Ranking ranking;             // the best design and by what figure (ranking.h)
    bool own_feed = false;       // the engineer's own feed (feed_source.h) fed the rows
};


// The feed line printed before a frequency sweep: "Beamwidth: ... Level dB:
// ... Gain dB: ...", the feed's full beamwidth, the level at half of it and
// its far-field gain.
struct FeedLine {
    bool present = false;
    Cell BW, level, gain;
};

// One row of an analysis table: its fields as printed and what the report
// works out for it.
struct AnalysisRow {
    std::vector<Cell> cells;  // swept value, PO, GO, gain
    // DS over the wavelength as the analysis forms it (single precision),
    // NaN when unknown, and whether the analysis skipped its physical optics.
    double electrical_size = std::numeric_limits<double>::quiet_NaN();
    bool po_not_computed = false;
    AntennaPattern radiation;  // the antenna's pattern (radiation.h), NaN when unknown
    // The antenna with its subreflector by physical optics
    // (radiation/diffraction.h) at the pattern's angles, where the PO step ran.
    DiffractionPattern diffraction;
    // Noise temperature, G/T, surface and envelope (budget_rows.h).
    AntennaBudget budget;
    // Whether the antenna was radiated, and its efficiency factors, the
    // 45-degree cross-polar peak (dB) and, for the engineer's own feed, its
    // phase centre (wavelengths; NaN for a Gaussian).
    bool radiated = false;
    Efficiency efficiency{};
    double cross_polar_peak_dB = std::numeric_limits<double>::quiet_NaN();
    double phase_centre = std::numeric_limits<double>::quiet_NaN();
};

struct AnalysisTable {
    std::string echo_line;                   // the design handed to the analysis
    std::vector<std::string> caption_lines;  // unit, beamwidth, frequency, level lines
    // The values of the caption lines (the last of each kind); Missing when
    // the line is not there.
    Cell frequency_line;  // GHz
    Cell level_line;      // dB, the level of a beamwidth sweep
    FeedLine feed_line;
    std::string unit;  // " in." etc. trimmed, empty when not stated
    bool wavelengths = false;
    SweepKind kind = SweepKind::frequency;
    std::string heading;
    std::vector<AnalysisRow> rows;
    int after_geometry = -1;  // index (into ReportData::tables) of the table analysed

    // Worked out by the report (evaluate.h).
    bool design_known = false;  // the analysed design could be solved again
    Design design;              // that design, solved once
    int design_row = -1;        // the row of the geometry table it equals, -1 when none
    bool diffraction_off = false;  // --no-diffraction
    bool own_feed = false;         // the engineer's own feed was given (a frequency sweep takes it)
};

struct Table {
    enum Kind { Geometry, Analysis } kind = Geometry;
    int first_line = 0;  // line number of its first header line
    GeometryTable g;
    AnalysisTable a;
    std::vector<std::string> notes;  // what could not be read in this table
    BudgetOptions budget;            // the budget's options its rows were computed with
};

struct ReportData {
    FeedChoice feed;  // the feed the efficiencies assume
    BudgetOptions budget;  // --elevation, --surface-rms, ...
    FeedSource source;  // the engineer's own feed, when given (replaces `feed` where it applies)
    // What the engineer's feed gave before anything was computed: an error
    // (one line; nothing is then written) and warnings.
    std::string feed_error;
    std::vector<std::string> feed_warnings;
    // Set when the work was stopped (Ctrl-C): the sentence the page opens
    // with; the tables and rows after the last finished row are not there.
    std::string interruption;
    std::vector<Table> tables;
    std::vector<std::string> problems;  // one line each, for stderr and the page
};
