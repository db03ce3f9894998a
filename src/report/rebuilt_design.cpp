/*
 * Rebuilds the full reflector design of one geometry row and checks it for consistency.
 * reconstruct_design lays down the catalogue's defaults, then the header's fixed values, feed
 * angle and phase depth, then the row's cells, which override them. Missing quantities are then
 * filled from the focal, vertex and edge-ray relations, and each one filled is recorded in
 * derived. broken_relation evaluates each relation's residual against a bound found by nudging
 * every input by its printed rounding, and reports the first relation that exceeds it.
 */
#include "report/rebuilt_design.h"

#include <cmath>
#include <limits>

#include "constants.h"
#include "report/catalogue_match.h"
#include "report/report_data.h"

namespace {

constexpr double NaN = Design::UNKNOWN;

// Gives TE in radians: f/D = 0.25 gives 2 atan(1), which is 90 degrees.
double te_from_fd(double fd) { return 2 * std::atan(1 / (4 * fd)); }

bool known(double v) { return std::isfinite(v); }

}  // namespace

Design reconstruct_design(const GeometryTable& g, const std::vector<Cell>& row) {
    Design d;
    // The MIN_BLOCKAGE catalogue starts with LP at 0 and DF unknown, any other catalogue the
    // reverse; a phase line or a row cell may still overwrite either.
    d.LP = g.cat == &MIN_BLOCKAGE ? 0.0 : NaN;
    d.DF = g.cat == &MIN_BLOCKAGE ? NaN : 0.0;

    // Header values go in first so that a row cell of the same quantity overrides them.
    for (size_t i = 0; i < g.fixed_values.size(); ++i)
        if (g.fixed_values[i].ok()) qty_slot(d, fixed_quantity(g, i)) = g.fixed_values[i].value;
    if (g.angle_value.ok()) {
        if (g.angle == AngleLine::Degrees) d.TE = g.angle_value.value * DEG_TO_RAD;
        if (g.angle == AngleLine::FoverD) d.TE = te_from_fd(g.angle_value.value);
    }
    if (g.has_phase_line && g.phase_depth.ok()) d.LP = g.phase_depth.value;

    for (size_t j = 0; j < row.size() && j < g.columns.size(); ++j) {
        if (!row[j].ok()) continue;
        double v = row[j].value;
        Qty q = g.columns[j];
        // With heading_kind 1, the first column holds an effective f/D filed under Qty::TE, so it
        // is converted rather than read as degrees.
        if (q == Qty::TE && j == 0 && g.heading_kind == 1)
            d.TE = te_from_fd(v);  // stepped f/D
        else if (q == Qty::TE || q == Qty::TE_DEG)
            d.TE = v * DEG_TO_RAD;
        else
            qty_slot(d, q) = v;
    }

    d.T = g.T;
    // With no stated type, the shape decides: |FS/A| > 1, as with FS = 3 and A = 2, is taken as
    // Cassegrain (-1); otherwise the type is Gregorian (+1).
    if (d.T == 0 && known(d.A) && known(d.FS) && d.A != 0) {
        d.T = std::fabs(d.FS / d.A) > 1 ? -1 : 1;
        d.type_from_shape = true;
    }

    // Quantities lost to unreadable fields follow from the foci (FM = LM +
    // 2 FS) and the vertex (LS = A + FS).
    for (int pass = 0; pass < 2; ++pass) {
        // Each rule fills only an unknown from two knowns and appends its name to derived, so a
        // printed value is never replaced.
        if (!known(d.FM) && known(d.LM) && known(d.FS)) d.FM = d.LM + 2 * d.FS, d.derived.push_back("FM");
        if (!known(d.LM) && known(d.FM) && known(d.FS)) d.LM = d.FM - 2 * d.FS, d.derived.push_back("LM");
        if (!known(d.FS) && known(d.FM) && known(d.LM)) d.FS = (d.FM - d.LM) / 2, d.derived.push_back("FS");
        if (!known(d.LS) && known(d.A) && known(d.FS)) d.LS = d.A + d.FS, d.derived.push_back("LS");
        if (!known(d.A) && known(d.LS) && known(d.FS)) d.A = d.LS - d.FS, d.derived.push_back("A");
    }
    // sub_surface_z also needs FM, FS and A; if any of them is unknown the angle comes out NaN and
    // TE stays unknown.
    if (!known(d.TE) && known(d.DS) && known(d.LM)) {
        double te = feed_angle_from_geometry(d);
        if (known(te)) d.TE = te, d.derived.push_back("TE");
    }
    if (!known(d.TL) && known(d.FM) && known(d.A) && known(d.FS)) {
        // For the Gregorian type, TL runs to the subreflector vertex at FM - FS + A; for the
        // Cassegrain type, to the subreflector rim at DS/2.
        if (d.T == 1) d.TL = d.FM + d.A - d.FS, d.derived.push_back("TL");
        if (d.T == -1 && known(d.DS)) d.TL = sub_surface_z(d, d.DS / 2), d.derived.push_back("TL");
    }
    return d;
}

double main_surface_z(const Design& d, double r) { return r * r / (4 * d.FM); }

double sub_surface_z(const Design& d, double r) {
    // For an ellipse (FS < A) the denominator is negative, so an r beyond the ellipse's reach
    // makes the root's argument negative and gives NaN; drawable checks the rim for that.
    return d.FM - d.FS + d.A * std::sqrt(1 + r * r / (d.FS * d.FS - d.A * d.A));
}

EdgeRay edge_ray(const Design& d) {
    // The Gregorian main rim is placed at negative r and the Cassegrain one at positive r.
    double rs = d.DS / 2, rm = d.T == 1 ? -d.DM / 2 : d.DM / 2;
    return {{d.LM, 0}, {sub_surface_z(d, rs), rs}, {main_surface_z(d, rm), rm}};
}

double feed_angle_from_geometry(const Design& d) {
    double rs = d.DS / 2;
    // Gives the angle at the feed phase centre between the axis and the line to the subreflector
    // rim.
    return std::atan2(rs, sub_surface_z(d, rs) - d.LM);
}

bool drawable(const Design& d) {
    for (double v : {d.DM, d.FM, d.LM, d.DS, d.LS, d.A, d.FS})
        if (!known(v)) return false;
    // FM and FS^2 - A^2 are divisors in the surface formulas, so a zero in either would give no
    // drawable point.
    if (d.FM == 0 || d.DM <= 0 || d.DS <= 0 || d.A == 0 || d.FS * d.FS == d.A * d.A) return false;
    if (d.T != 1 && d.T != -1) return false;
    return known(sub_surface_z(d, d.DS / 2));
}

namespace {

// sin of the angle between the lines from the main focus to the
// subreflector rim and to the main reflector rim; 0 when aligned.
double rim_misalignment(const Design& d) {
    EdgeRay e = edge_ray(d);
    // These are the vectors from the main focus (z = FM, r = 0) to each rim; their cross product
    // over the product of their lengths is the signed sine of the angle between them.
    double uz = e.sub_rim.z - d.FM, ur = e.sub_rim.r, vz = e.main_rim.z - d.FM, vr = e.main_rim.r;
    return (uz * vr - ur * vz) / (std::hypot(uz, ur) * std::hypot(vz, vr));
}

double total_length_error(const Design& d) {
    // The Gregorian check compares TL with LM + LS, the axial position of the subreflector vertex.
    // The Cassegrain check compares it with sub_surface_z at DS/2, written out.
    return d.T == 1 ? d.TL - (d.LM + d.LS)
                    : d.TL - (d.A * std::sqrt(d.DS * d.DS / (4 * (d.FS * d.FS - d.A * d.A)) + 1) + d.FM - d.FS);
}

struct Relation {
    const char* name;
    double (*residual)(const Design&);
};

// The relations are checked in this order, and broken_relation names the first one that fails.
const Relation RELATIONS[] = {
    {"the foci (FM = LM + 2 FS)", [](const Design& d) { return d.FM - (d.LM + 2 * d.FS); }},
    {"the vertex (LS = A + FS)", [](const Design& d) { return d.LS - (d.A + d.FS); }},
    {"the subreflector rim on the line from the main focus to the main rim", rim_misalignment},
    {"the feed angle TE seen at the subreflector rim",
     [](const Design& d) { return feed_angle_from_geometry(d) - d.TE; }},
    {"the total length of the type", total_length_error},
};

// How far a relation may be off when every printed value is off by half a
// unit of its last digit: the sum of its changes under each such change,
// doubled for the curvature of the relation.
double rounding_bound(const Design& d, double (*f)(const Design&), double half_digit) {
    double base = f(d), sum = 0;
    double Design::*lengths[] = {&Design::DM, &Design::FM, &Design::LM, &Design::DS,
                                 &Design::LS, &Design::A,  &Design::FS, &Design::TL};
    for (auto m : lengths) {
        Design p = d;
        p.*m += half_digit;
        sum += std::fabs(f(p) - base);
    }
    Design p = d;
    // This is half of the 0.01 degree that TE is printed to.
    p.TE += 0.005 * DEG_TO_RAD;
    sum += std::fabs(f(p) - base);
    // The added 1e-9 keeps the bound above zero where no input moves the residual.
    return 2 * sum + 1e-9;
}

}  // namespace

const char* broken_relation(const Design& d, double half_digit) {
    if (!drawable(d)) return nullptr;
    for (const Relation& r : RELATIONS) {
        double e = r.residual(d);
        // A NaN residual is passed over, not counted as broken. For example, with half_digit =
        // 0.0005, the foci residual moves by 1, 1 and 2 times the nudge for FM, LM and FS. Its
        // bound is therefore 2 × 0.002 + 1e-9, so a |FM - LM - 2 FS| up to about 0.004 passes.
        if (known(e) && std::fabs(e) > rounding_bound(d, r.residual, half_digit)) return r.name;
    }
    return nullptr;
}
