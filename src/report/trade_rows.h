#pragma once
#include <string>

#include "radiation/diffraction.h"
#include "report/efficiency.h"

struct Design;
struct StepWorkspace;

// The subreflector trade of one geometry row at one frequency: what the
// analysis of that design would give, without typing it.
//
// The row's design (lengths in the table's unit, metres_per_unit metres
// each) at f_GHz is fed as the console's analysis feeds it: the report's
// --feed BW,LEVEL is the console's feed choice 1 with BW and LEVEL; its
// --edge-taper L (10 when neither is given) is feed choice 2 with L, the
// Gaussian beam of full beamwidth twice the row's feed angle at L dB (the
// beamwidth as the feed line prints it, to 0.001 degree).
//   - PO return loss: the console's analysis step for that design, frequency
//     and feed, run in memory (no scratch file), up to 400 wavelengths
//     across the subreflector, as the console prints it (two decimals);
//     VSWR (1 + |Gamma|) / (1 - |Gamma|) of that printed value.
//   - PO gain and both spillovers: the subreflector's diffraction
//     (radiation/diffraction.h) of the same design, frequency and feed.

struct TradeRow {
    bool return_loss_computed = false;  // within 400 wavelengths and a real design
    std::string return_loss_text;       // "21.27"; "" when not computed
    double vswr = 0;                    // of the printed return loss; NaN when not computed
    float electrical_size = 0;          // DS over the wavelength, as the analysis step sees it
    DiffractionPattern po;              // status not_an_antenna when not asked for
};

struct TradeOptions {
    bool diffraction = true;  // --no-diffraction: false
    bool return_loss = true;  // --no-return-loss: false
};

// The console's feed for a row of feed angle TE (radians): beamwidth and level.
struct RowFeed {
    double BW_deg = 0, level_dB = 0;
};
RowFeed row_feed(const FeedChoice& f, double TE);

// `ws` holds the analysis step's buffers from one row to the next.  With
// `own_feed` (the engineer's feed, radiation/feed.h) the PO gain and
// spillovers take it; the return loss keeps the console's Gaussian.
struct AntennaFeed;
// `threads` workers inside the row (0: the programs' count).
TradeRow trade_row(const Design& d, double metres_per_unit, double f_GHz, const FeedChoice& feed,
                   const TradeOptions& options, StepWorkspace& ws, const AntennaFeed* own_feed = nullptr,
                   int threads = 0);
