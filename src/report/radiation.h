#pragma once
#include <string>
#include <vector>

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
// half-power beamwidth.

// The size the geometry rows' gain and beamwidth assume (--frequency GHZ,
// --unit in|cm|ft|m); not given, the rows get their sidelobe only.
struct AntennaSize {
    bool given = false;
    double f_GHz = 0;
    double metres_per_unit = 0;
    std::string unit;  // "in", "cm", "ft" or "m"
};

// Reads the values of --frequency (GHz, above 0) and --unit; false and why.
bool parse_frequency(const std::string& text, AntennaSize& s, std::string& why);
bool parse_unit(const std::string& text, AntennaSize& s, std::string& why);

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
};
void evaluate_radiation(ReportData& r, const AntennaSize& size, bool diffraction = true,
                        const RadiationLimits& limits = {});

// (1 + |Gamma|) / (1 - |Gamma|) with |Gamma| = 10^(-RL/20); NaN where the
// return loss is not above 0 dB or not finite.
double vswr_of_return_loss(double RL_dB);

// "table-04-pattern.csv" beside the analysis table of that number, and its
// text: the analysis CSV's first column, "Angle (deg)", "Gain (dBi)", one
// line per sample of every row with a pattern.
std::string pattern_csv_file_name(size_t index);
std::string pattern_csv(const Table& t);

// The pattern chart of an analysis table (gain in dBi against angle for its
// rows, or a few of them, the half-power width and the first sidelobe
// marked), with a caption that gives every row's figures; "" when no row
// has a pattern.
std::string pattern_figure(const Table& t, size_t index);

// Number texts of the radiation columns: gain and sidelobe to 0.001 dB,
// beamwidth to 6 significant digits, VSWR to 4 decimals; "" for NaN.
std::string gain_text(double dB);
std::string beamwidth_text(double deg);
std::string vswr_text(double vswr);
