#pragma once
#include <functional>
#include <string>
#include <vector>

#include "radiation/budget.h"
#include "report/report_data.h"

// What the antenna radiates, for the report: the far field of each design
// by the aperture-field method of radiation/aperture.h, fed by the analysis's
// Gaussian feed.
//
// Analysis rows: the design analysed, at the row's frequency, with the feed
// the row was computed with: the beamwidth and level of the feed line of a
// frequency sweep (or, where the sweep printed none, those the dialogue
// carried over from the sweep before), the swept beamwidth with the level
// line, twice the feed angle TE with the swept edge taper.  Its exponent q
// follows in double precision (q_of_beamwidth); the electrical size is
// DM x unit factor / (c' / f), as the physical optics sees it.
//
// Geometry rows: the first sidelobe of the report's feed in the limit of a
// large aperture; with a frequency and a unit given, also the gain and the
// half-power beamwidth, and the subreflector trade of trade_rows.h (the PO
// gain and spillovers unless `diffraction` is off, the PO return loss and
// VSWR unless `return_loss` is off).  Then the ranking of each geometry
// table's rows (ranking.h).

// AntennaSize (report_data.h): the size the geometry rows assume.

// The size of one geometry table's rows: its own stated unit (lengths in
// wavelengths read as such at any frequency), else the given one.
AntennaSize table_size(const GeometryTable& g, const AntennaSize& s);

// Fills the radiation of every geometry and analysis row (after
// evaluate_report, whose efficiencies and analysed designs it uses).
// With `diffraction`, every analysis row whose physical optics ran also gets
// the gain, spillovers and pattern with the subreflector by physical optics
// (diffraction_rows.h), within the cap of pairs.
//
// `limits` bounds the work for arbitrary input (the report's fuzz target):
// the first `pattern_rows` analysis rows of the file get their radiation,
// the others none, and the diffraction runs within `pair_cap` pairs.  The
// programs run unbounded.
struct RadiationLimits {
    long pattern_rows = -1;  // -1: every row
    double pair_cap = DIFFRACTION_PAIR_CAP;
    // The analysis rows' patterns go out to 20 degrees for the sidelobe
    // envelope up to this main reflector size (wavelengths); the programs
    // take the envelope's own bound (budget.h), beyond which it is not
    // checked.
    double envelope_wavelengths = ENVELOPE_MAX_WAVELENGTHS;
};
//
// `watch`, when given, is told of each row as it is done (table index, rows
// done, rows of the table) and of each table as it is done, and is asked
// after each row whether to stop; on a stop the rows after the one in hand
// and the tables after its table are dropped from r (rank_geometry run again
// over the rows kept) and `stopped_at` names the last row done (table
// index, row count done).
struct RadiationWatch {
    std::function<void(size_t table, size_t done, size_t rows)> row_done;
    std::function<void(size_t table)> table_done;
    std::function<bool()> stop;
    bool stopped = false;
    size_t stopped_table = 0, stopped_rows = 0;
};
void evaluate_radiation(ReportData& r, const AntennaSize& size, bool diffraction = true,
                        const RadiationLimits& limits = {}, bool return_loss = true, RadiationWatch* watch = nullptr);

// What the physical optics of a report will cost, worked out before it
// runs: the rows that get a PO gain (geometry rows sized, analysis rows
// whose PO ran) and a PO return loss (sized geometry rows), and the
// seconds they are expected to take on the programs' workers (the pairs of
// the diffraction at its measured rate, the analysis step's points at its
// own).
struct WorkEstimate {
    size_t po_rows = 0, return_loss_rows = 0;
    double seconds = 0;
};
WorkEstimate estimate_radiation_work(const ReportData& r, const AntennaSize& size, bool diffraction, bool return_loss);

// (1 + |Gamma|) / (1 - |Gamma|) with |Gamma| = 10^(-RL/20); NaN where the
// return loss is not above 0 dB or not finite.
double vswr_of_return_loss(double RL_dB);

// (1 + |Gamma|)/(1 - |Gamma|) of an analysis row's PO return loss; NaN where
// the PO was not computed, the cell holds no number or |Gamma| >= 1.
double po_vswr(const AnalysisRow& row);
