#include "report/profile.h"

#include <cstdio>

std::string profile_file_name(std::size_t index) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "table-%02zu-profile.csv", index + 1);
    return buf;
}

namespace {

void surface_rows(std::string& csv, const char* name, double rim, double (*z)(const Design&, double),
                  const Design& d) {
    for (int k = 0; k < PROFILE_POINTS; ++k) {
        // The last point is the rim itself, not a sum of steps.
        const double rho = k + 1 == PROFILE_POINTS ? rim : rim * k / (PROFILE_POINTS - 1);
        char buf[96];
        // Seven significant digits: what the single-precision design carries
        // (more would print its rounding, 0.0003750000149 for 0.000375).
        std::snprintf(buf, sizeof buf, "%s,%.7g,%.7g\n", name, rho, z(d, rho));
        csv += buf;
    }
}

}  // namespace

std::string profile_csv(const Design& d, const std::string& unit) {
    const std::string u = unit.empty() ? "" : " (" + unit + ")";
    std::string csv = "Surface,rho" + u + ",z" + u + "\n";
    surface_rows(csv, "main", d.DM / 2, main_surface_z, d);
    surface_rows(csv, "subreflector", d.DS / 2, sub_surface_z, d);
    return csv;
}
