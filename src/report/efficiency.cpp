/*
 * Describes the chosen feed in one line for the page and reads the --edge-taper and --feed options
 * into a FeedChoice. Each parser resets the FeedChoice to its defaults before filling it on
 * success. On failure it leaves the FeedChoice as it was and puts the reason in why.
 */
#include "report/efficiency.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "report/text.h"

namespace {

std::string fmt(double v, int decimals) {
    char buf[64];
    // The precision argument takes the number of decimals from decimals.
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Shortest text of a value as typed: 10, 10.5, 0.25.
std::string shortest(double v) {
    char buf[64];
    // %.6g keeps six significant digits and drops trailing zeros, so 10.50 prints as 10.5.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

}  // namespace

std::string describe_feed(const FeedChoice& f) {
    if (f.kind == FeedChoice::EdgeTaper)
        return "Gaussian feed with an edge taper of " + shortest(f.taper_dB) +
               " dB at each row's feed angle TE (the beam follows TE from row to row)";
    // The level prints without its sign, so -3 and 3 both read "3 dB". q is still computed from
    // the signed level.
    return "one Gaussian horn for every row: beamwidth " + shortest(f.BW_deg) + " degrees at " +
           shortest(std::fabs(f.level_dB)) +
           " dB (pattern exponent q = 2kb = " + fmt(q_of_beamwidth(f.BW_deg, f.level_dB), 3) + ")";
}

bool parse_edge_taper(const std::string& text, FeedChoice& f, std::string& why) {
    double t = 0;
    // Text that does not read as a number is rejected, and so is any negative value; 0 dB is
    // accepted.
    if (!read_number(text, t) || t < 0) {
        why = "--edge-taper needs a number of decibels, 0 or more, found \"" + text + "\"";
        return false;
    }
    f = FeedChoice{};
    f.kind = FeedChoice::EdgeTaper;
    f.taper_dB = t;
    return true;
}

bool parse_horn(const std::string& text, FeedChoice& f, std::string& why) {
    // Only the first comma splits the text: "12,10" gives a beamwidth of 12 and a level of 10.
    size_t comma = text.find(',');
    double bw = 0, level = 0;
    if (comma == std::string::npos || !read_number(text.substr(0, comma), bw) ||
        !read_number(text.substr(comma + 1), level)) {
        why = "--feed needs BW,LEVEL: the full beamwidth in degrees and the level in dB at half of it, found \"" +
              text + "\"";
        return false;
    }
    // The range test is negated so that a NaN beamwidth fails too.
    if (!(bw > 0 && bw < 360)) {
        why = "--feed " + text + ": the beamwidth must lie between 0 and 360 degrees";
        return false;
    }
    double q = q_of_beamwidth(bw, level);
    // A negative or NaN q means no Gaussian beam fits. The message then gives the obliquity loss
    // at half the beamwidth.
    if (!(q >= 0)) {
        // The obliquity factor (1 + cos t)/2 alone is already this far down.
        double obliquity_dB = obliquity_loss_of_beamwidth(bw);
        why = "--feed " + text + ": no Gaussian beam is only " + shortest(std::fabs(level)) + " dB down at " +
              shortest(bw / 2) + " degrees; the obliquity factor alone gives " + fmt(obliquity_dB, 2) + " dB there";
        return false;
    }
    f = FeedChoice{};
    f.kind = FeedChoice::Horn;
    f.BW_deg = bw;
    f.level_dB = level;
    return true;
}
