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
    a.wavelength = static_cast<double>(C_LIGHT) / f_GHz;
    a.feed = GaussianFeedPattern{q};
    return a;
}

namespace {

std::string row_numbers(const std::vector<int>& rows) {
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
    double most = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].status == DiffractionStatus::too_small) small.push_back(static_cast<int>(i + 1));
        if (rows[i].status == DiffractionStatus::too_large) large.push_back(static_cast<int>(i + 1));
        if (rows[i].status == DiffractionStatus::over_pair_cap) {
            capped.push_back(static_cast<int>(i + 1));
            most = std::max(most, rows[i].pairs);
        }
    }
    std::string s;
    if (!small.empty())
        s += "PO subreflector not computed in " + row_numbers(small) +
             ": the subreflector is less than 5 wavelengths across, where physical optics does not describe it.";
    if (!large.empty()) {
        if (!s.empty()) s += " ";
        s += "PO subreflector not computed in " + row_numbers(large) +
             ": the subreflector is more than 400 wavelengths across, where physical optics is not run.";
    }
    if (!capped.empty()) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "%.2g pairs of subreflector points and main-reflector field points, above the cap of %.0e", most,
                      DIFFRACTION_PAIR_CAP);
        if (!s.empty()) s += " ";
        s += "PO subreflector not computed in " + row_numbers(capped) + ": up to " + buf + ".";
    }
    return s;
}
