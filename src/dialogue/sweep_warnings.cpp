#include "dialogue/sweep_warnings.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "analysis/feed.h"
#include "constants.h"

namespace {

std::string two_decimals(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

std::vector<std::string> sweep_row_warnings(SweepWarnings& w, const SweepRow& r) {
    std::vector<std::string> texts;
    const std::string row = " (row " + std::to_string(r.row) + ")";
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
    if (!w.wavelengths && r.unit_code == 5 && r.f != C_LIGHT && r.f > 0.0f) {
        w.wavelengths = true;
        texts.push_back("lengths in wavelengths at " + number_text(r.f) + " GHz" + row +
                        ": PO and the feed gain take them as metres at that frequency, GO as wavelengths; the columns "
                        "describe the same antenna only at 0.2997925 GHz");
    }
    // The electrical size as the analysis step works it out.
    const float lam = C_LIGHT / r.f;
    const float size = r.DS * r.unit_factor / lam;
    if (!w.size && size > 400.0f) {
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

void warn_sweep_row(Console& c, SweepWarnings& w, const SweepRow& r) {
    for (const std::string& text : sweep_row_warnings(w, r)) warn(c, text);
}
