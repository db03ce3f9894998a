/*
 * Builds the feed each sweep row is computed with and the warnings about rows whose figures
 * mislead. row_feed picks the row's feed by the sweep kind. sweep_row_warnings checks a row
 * against the flags in SweepWarnings and sets each flag as its text is added. A sweep that passes
 * the same SweepWarnings to every row therefore gives each warning at most once.
 */
#include "analysis/sweep.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/step.h"
#include "constants.h"
#include "number_text.h"

namespace {

// Formats with two decimals, so 3.14159 gives "3.14".
std::string two_decimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

GaussianFeed row_feed(SweepKind kind, const GaussianFeed& carried, float TE, float x) {
    switch (kind) {
        case SweepKind::beamwidth: return {x, carried.level};
        // 2 TE / DEG_TO_RAD turns the feed angle into a full beamwidth in degrees: TE = 0.2 rad
        // gives about 22.92 degrees.
        case SweepKind::edge_taper: return {2.0f * TE / DEG_TO_RAD, x};
        case SweepKind::frequency: break;
    }
    // A frequency sweep, and any value outside the enum, keeps the carried feed.
    return carried;
}

std::vector<std::string> sweep_row_warnings(SweepWarnings& w, const SweepRow& r) {
    std::vector<std::string> texts;
    const std::string row = " (row " + std::to_string(r.row) + ")";
    // Written as !(f > 0) so that a NaN frequency is caught as well.
    if (!w.frequency && !(r.f > 0.0f)) {
        w.frequency = true;
        texts.push_back("frequency " + number_text(r.f) + " GHz" + row +
                        " is not positive: there is no wavelength, and such rows mean nothing");
    }
    if (!w.type && r.T != -1.0f && r.T != 1.0f) {
        w.type = true;
        texts.push_back("type " + number_text(r.T) + row +
                        " is neither -1 (Cassegrain) nor 1 (Gregorian): the analysed design describes no antenna");
    }
    // At f = C_LIGHT the wavelength is exactly 1 m, so metres and wavelengths agree and no warning
    // is needed.
    if (!w.wavelengths && r.unit_code == 5 && r.f != C_LIGHT && r.f > 0.0f) {
        w.wavelengths = true;
        texts.push_back("lengths in wavelengths at " + number_text(r.f) + " GHz" + row +
                        ": PO and the feed gain take them as metres at that frequency, GO as wavelengths; the columns "
                        "describe the same antenna only at 0.2997925 GHz");
    }
    // The electrical size and the decision of the analysis step.
    const float size = electrical_size(r.DS, r.unit_factor, r.f);
    if (!w.size && !po_within_size(size)) {
        w.size = true;
        texts.push_back("subreflector of " + number_text(size) + " wavelengths" + row +
                        " is more than 400 wavelengths across: physical optics is not computed and the PO column "
                        "shows 0.00");
    }
    if (!w.feed && !r.feed_described) {
        w.feed = true;
        texts.push_back("no feed has been described" + row + ": such rows are not numbers");
    } else if (!w.feed && !feed_exists(r.feed)) {
        w.feed = true;
        texts.push_back("no feed is " + number_text(std::fabs(r.feed.level)) + " dB down at a beamwidth of " +
                        number_text(r.feed.BW) + " degrees" + row + ", where its obliquity factor alone is " +
                        two_decimals(obliquity_loss(r.feed)) + " dB down: such rows are not finite");
    }
    return texts;
}

