/*
 * Builds the warning texts for lengths, feed angles and rows without a real root; an empty string
 * means there is nothing to warn about.
 */
#include "geometry/warning_texts.h"

#include <cstdio>

#include "constants.h"
#include "number_text.h"

std::string length_warning(Qty q, float v, const std::string& where) {
    const bool positive_only = q == Qty::DM || q == Qty::FM || q == Qty::DS || q == Qty::LS || q == Qty::DF;
    // Quantities outside the positive-only list, such as LM or LP, never warn; a NaN value fails v
    // > 0 and does warn.
    if (!positive_only || v > 0.0f) return {};
    return std::string(qty_name(q).phrase) + " " + number_text(v) + where + " is not positive";
}

std::string angle_warning(bool as_fd, float entry, float TE, const std::string& where) {
    // For an f/D entry the angle in degrees comes back from TE: f/D 0.5 gives TE = 2 atan(0.5),
    // about 53.1 degrees, so no warning.
    const float deg = as_fd ? TE / DEG_TO_RAD : entry;
    if (deg > 0.0f && deg < 90.0f) return {};
    if (as_fd) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(deg));
        return "effective f/D " + number_text(entry) + where + " gives a feed half subtended angle of " + buf +
               " degrees, outside 0 to 90 degrees";
    }
    return "feed half subtended angle " + number_text(entry) + " degrees" + where + " is outside 0 to 90 degrees";
}

std::string varied_text(Qty q, float v, bool as_fd) {
    if (q == Qty::TE || q == Qty::TE_DEG)
        return as_fd ? "effective f/D " + number_text(v) : "feed half subtended angle " + number_text(v) + " degrees";
    return std::string(qty_name(q).phrase) + " " + number_text(v);
}

std::string no_root_warning(const std::string& varied) { return "no real solution for " + varied; }
