/*
 * Works out the subreflector trade values of one geometry row. row_feed turns the report's feed
 * choice into the beamwidth and level the console would use, and trade_row feeds that into two
 * optional results. The return loss comes from the in-memory analysis step, rounded to two
 * decimals as printed, and the VSWR is taken from that rounded text. The PO gain and spillovers
 * come from radiate with diffraction on. Both results need a design with finite values and DM > DS
 * > 0; the return loss also needs the subreflector within po_within_size.
 */
#include "report/trade_rows.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "analysis/step.h"
#include "analysis/sweep.h"
#include "constants.h"
#include "report/diffraction_rows.h"
#include "report/radiation.h"

RowFeed row_feed(const FeedChoice& f, double TE) {
    // A horn choice is passed through with its own beamwidth and level.
    if (f.kind == FeedChoice::Horn) return {f.BW_deg, f.level_dB};
    // The console's feed choice 2 (the edge-taper sweep's feed), its
    // beamwidth printed to three decimals on the feed line the analysis row
    // is read with.
    const float BW = row_feed(SweepKind::edge_taper, {}, static_cast<float>(TE), static_cast<float>(f.taper_dB)).BW;
    // Round-tripping through "%.3f" makes the beamwidth equal to the printed one, e.g. 23.45678
    // becomes 23.457.
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(BW));
    return {std::strtod(text, nullptr), f.taper_dB};
}

TradeRow trade_row(const Design& d, double metres_per_unit, double f_GHz, const FeedChoice& feed,
                   const TradeOptions& options, StepWorkspace& ws, const AntennaFeed* own_feed, int threads) {
    TradeRow r;
    // Stays NaN unless a finite return loss is found below.
    r.vswr = std::numeric_limits<double>::quiet_NaN();
    const RowFeed rf = row_feed(feed, d.TE);
    const float unit = static_cast<float>(metres_per_unit);
    const float f = static_cast<float>(f_GHz);
    r.electrical_size = electrical_size(static_cast<float>(d.DS), unit, f);
    const bool real = std::isfinite(d.DM) && std::isfinite(d.FM) && std::isfinite(d.FS) && std::isfinite(d.A) &&
                      std::isfinite(d.TE) && std::isfinite(d.LS) && std::isfinite(d.DS) && d.DS > 0 && d.DM > d.DS;
    // Computed even when return loss is off, since radiate also takes it.
    const bool within = po_within_size(r.electrical_size);
    if (options.return_loss && real && within) {
        const AnalysisDesign a{static_cast<float>(d.DM), static_cast<float>(d.FM), static_cast<float>(d.FS),
                               static_cast<float>(d.A),  static_cast<float>(d.TE), static_cast<float>(d.LS),
                               static_cast<float>(d.DS)};
        const StepResult s = analysis_step(a, unit, false, f, GaussianFeed{static_cast<float>(rf.BW_deg),
                                                                           static_cast<float>(rf.level_dB)},
                                           ws, threads);
        // A non-finite result leaves return_loss_computed false and the text empty.
        if (std::isfinite(s.po_rl)) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f", static_cast<double>(s.po_rl));
            r.return_loss_computed = true;
            r.return_loss_text = text;
            // Parsing the printed text ties the VSWR to the two-decimal value shown, not to the
            // unrounded one.
            r.vswr = vswr_of_return_loss(std::strtod(text, nullptr));
        }
    }
    if (options.diffraction && real) {
        Antenna a = analysed_antenna(d, unit, f_GHz, q_of_beamwidth(rf.BW_deg, rf.level_dB));
        // Only the radiation uses the engineer's feed; the return loss above kept the Gaussian.
        if (own_feed) a.feed = *own_feed;
        r.po = radiate(a, {.diffraction = true, .po_within_size = within, .threads = threads}).po;
    }
    return r;
}
