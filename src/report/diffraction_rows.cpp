/*
 * Builds the antenna that the diffraction analysis runs on and composes the page's note about rows
 * whose physical-optics subreflector was not computed. analysed_antenna scales the design's
 * lengths to metres and attaches a Gaussian feed of exponent q. diffraction_note groups rows by
 * status and joins one sentence for each group that has rows.
 */
#include "report/diffraction_rows.h"

#include <algorithm>
#include <cstdio>

#include "analysis/step.h"
#include "constants.h"

Antenna analysed_antenna(const Design& d, float metres_per_unit, double f_GHz, double q) {
    const double m = metres_per_unit;
    Antenna a;
    a.DM = d.DM * m;
    a.FM = d.FM * m;
    a.DS = d.DS * m;
    a.TE = d.TE;
    a.gregorian = ellipsoid_subreflector(static_cast<float>(d.FS), static_cast<float>(d.A));
    // C_LIGHT over the frequency in GHz gives the wavelength in metres. TE is an angle and is not
    // scaled.
    a.wavelength = static_cast<double>(C_LIGHT) / f_GHz;
    a.feed = GaussianFeedPattern{q};
    return a;
}

namespace {

std::string row_numbers(const std::vector<int>& rows) {
    // {2} gives "row 2", and {1, 3, 4} gives "rows 1, 3 and 4".
    std::string s = rows.size() == 1 ? "row " : "rows ";
    for (size_t i = 0; i < rows.size(); ++i) {
        if (i) s += i + 1 == rows.size() ? " and " : ", ";
        s += std::to_string(rows[i]);
    }
    return s;
}

}  // namespace

std::string diffraction_note(const std::vector<DiffractionPattern>& rows, bool switched_off) {
    if (switched_off)
        return "The subreflector's diffraction (PO subreflector columns) was switched off (--no-diffraction).";
    std::vector<int> small, large, capped;
    // most holds the largest pair count among the capped rows and is passed to every group's
    // reason.
    double most = 0;
    std::string s;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row numbers are 1-based, and rows with any other status, computed ones included, are not
        // mentioned.
        if (rows[i].status == DiffractionStatus::too_small) small.push_back(static_cast<int>(i + 1));
        if (rows[i].status == DiffractionStatus::too_large) large.push_back(static_cast<int>(i + 1));
        if (rows[i].status == DiffractionStatus::over_pair_cap) {
            capped.push_back(static_cast<int>(i + 1));
            most = std::max(most, rows[i].pairs);
        }
    }
    auto note = [&](const std::vector<int>& which, DiffractionStatus status, const char* up_to) {
        if (which.empty()) return;
        // Sentences are separated by a space and come in the order too small, too large, capped.
        if (!s.empty()) s += " ";
        s += "PO subreflector not computed in " + row_numbers(which) + ": " + up_to + not_computed_reason(status, most) +
             ".";
    };
    note(small, DiffractionStatus::too_small, "");
    note(large, DiffractionStatus::too_large, "");
    note(capped, DiffractionStatus::over_pair_cap, "up to ");
    return s;
}
