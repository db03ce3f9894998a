/*
 * Samples the main reflector and the subreflector at PROFILE_POINTS radii each, from the axis out
 * to the rim (half of DM or DS), and writes both as one CSV text with the main rows first, each
 * line tagged with its surface's name.
 */
#include "report/profile.h"

#include <cstdio>

std::string profile_file_name(std::size_t index) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "table-%02zu-profile.csv", index + 1);
    return buf;
}

namespace {

// k runs from 0 to PROFILE_POINTS - 1, so with 201 points and a rim of 5 the step is 0.025 and k =
// 100 gives rho 2.5; z comes from the surface function passed in.
SurfaceProfile surface(double rim, double (*z)(const Design&, double), const Design& d) {
    SurfaceProfile p;
    for (int k = 0; k < PROFILE_POINTS; ++k) {
        // The last point is the rim itself, not a sum of steps.
        const double rho = k + 1 == PROFILE_POINTS ? rim : rim * k / (PROFILE_POINTS - 1);
        p.rho.push_back(rho);
        p.z.push_back(z(d, rho));
    }
    return p;
}

void surface_rows(std::string& csv, const char* name, const SurfaceProfile& p) {
    for (size_t k = 0; k < p.rho.size(); ++k) {
        char buf[96];
        // Seven significant digits: what the single-precision design carries
        // (more would print its rounding, 0.0003750000149 for 0.000375).
        std::snprintf(buf, sizeof buf, "%s,%.7g,%.7g\n", name, p.rho[k], p.z[k]);
        csv += buf;
    }
}

}  // namespace

SurfaceProfile main_profile(const Design& d) { return surface(d.DM / 2, main_surface_z, d); }
SurfaceProfile subreflector_profile(const Design& d) { return surface(d.DS / 2, sub_surface_z, d); }

std::string profile_csv(const Design& d, const std::string& unit) {
    // An empty unit gives the header "Surface,rho,z"; "mm" gives "Surface,rho (mm),z (mm)".
    const std::string u = unit.empty() ? "" : " (" + unit + ")";
    std::string csv = "Surface,rho" + u + ",z" + u + "\n";
    surface_rows(csv, "main", main_profile(d));
    surface_rows(csv, "subreflector", subreflector_profile(d));
    return csv;
}
