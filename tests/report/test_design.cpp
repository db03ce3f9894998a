// The design put together from each row of a geometry table must be an
// antenna: the subreflector's foci at the feed and the main focus, its rim on
// the line from the main focus to the main reflector's rim, the feed angle
// seen from the feed at the rim, and the total length of its type.  The
// tables come from the real vantorel, for cases of both catalogues.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "expected_constants.h"
#include "report/catalogue_match.h"
#include "report/rebuilt_design.h"
#include "report/parse.h"
#include "report_files.h"
#include "sessions.h"

namespace {

using expected::DEG;

// How far a relation can be off when every printed value is off by up to
// half a unit of its last digit.  The design behind the row lies in the box
// of values within half a digit of the printed ones, and there the relation
// is 0; over so small a box the relation is as good as linear, so it changes
// most between the row and a corner of the box.  The bound is that largest
// change over all the corners, with half again for the curvature.  Lengths
// are printed with 4 decimals (3 in the minimum-blockage sixth column, so
// 5e-4 there is used for the whole table), the feed angle with 2 decimals of
// a degree at the coarsest.
double rounding_bound(const Design& d, const std::function<double(const Design&)>& f, double half_digit) {
    double Design::*const values[] = {&Design::DM, &Design::FM, &Design::LM, &Design::DS, &Design::LS,
                                      &Design::A,  &Design::FS, &Design::TL, &Design::TE};
    constexpr int n = sizeof values / sizeof values[0];
    const double base = f(d);
    double largest = 0;
    for (int corner = 0; corner < 1 << n; ++corner) {
        Design p = d;
        for (int i = 0; i < n; ++i) {
            const double half = values[i] == &Design::TE ? 0.005 * DEG : half_digit;
            p.*values[i] += (corner >> i & 1) ? half : -half;
        }
        largest = std::max(largest, std::fabs(f(p) - base));
    }
    return 1.5 * largest + 1e-9;
}

// The subreflector rim on the line from the main focus to the main rim,
// written from the conic's focal definition: the paraboloid's rim is seen
// from its focus at thetaM = 2 atan(DM / (4 FM)) off the -z axis; the point
// of that line (Cassegrain: toward the main reflector; Gregorian: through
// the focus, beyond it) at radius DS/2 lies rho = DS / (2 sin thetaM) from
// the focus.  On the subreflector its distances to the feed (z = LM) and to
// the focus differ by 2A (hyperbola) or add up to 2A (ellipse): the
// residual is how far they miss.
double rim_misalignment(const Design& d) {
    const double thetaM = 2 * std::atan(d.DM / (4 * d.FM));
    const double rho = d.DS / (2 * std::sin(thetaM));
    const double z = d.T == 1 ? d.FM + rho * std::cos(thetaM) : d.FM - rho * std::cos(thetaM);
    const double to_feed = std::hypot(d.DS / 2, z - d.LM);
    return d.T == 1 ? to_feed + rho - 2 * d.A : std::fabs(to_feed - rho) - 2 * d.A;
}
double rim_direction(const Design& d) {
    EdgeRay e = edge_ray(d);
    return (e.sub_rim.z - d.FM) * (e.main_rim.z - d.FM) + e.sub_rim.r * e.main_rim.r;
}

struct Relation {
    const char* name;
    std::function<double(const Design&)> residual;
};

const Relation RELATIONS[] = {
    {"foci at feed and main focus: FM = LM + 2 FS", [](const Design& d) { return d.FM - (d.LM + 2 * d.FS); }},
    {"vertex: LS = A + FS", [](const Design& d) { return d.LS - (d.A + d.FS); }},
    {"rim on the line from the main focus to the main rim", rim_misalignment},
    {"feed sees the rim under TE", [](const Design& d) { return feed_angle_from_geometry(d) - d.TE; }},
    {"total length of the type",
     [](const Design& d) {
         return d.T == 1 ? d.TL - (d.LM + d.LS)
                         : d.TL - (d.A * std::sqrt(d.DS * d.DS / (4 * (d.FS * d.FS - d.A * d.A)) + 1) + d.FM - d.FS);
     }},
};

void check_tables(const std::string& keyboard, size_t expected_tables, const char* what) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, keyboard), 0) << read_file(dir.path / "errors.txt");
    ReportData r = parse_vantorel_out(read_file(dir.path / "vantorel.out"));
    EXPECT_TRUE(r.problems.empty()) << r.problems.front();
    ASSERT_EQ(r.tables.size(), expected_tables) << what;
    for (size_t t = 0; t < r.tables.size(); ++t) {
        const GeometryTable& g = r.tables[t].g;
        ASSERT_EQ(r.tables[t].kind, Table::Geometry);
        ASSERT_FALSE(g.rows.empty()) << what << " table " << t + 1;
        double half_digit = g.cat == &MIN_BLOCKAGE ? 5e-4 : 5e-5;
        for (size_t i = 0; i < g.rows.size(); ++i) {
            Design d = reconstruct_design(g, g.rows[i].cells);
            SCOPED_TRACE(std::string(what) + ": table " + std::to_string(t + 1) + " (" + catalogue_name(g.cat) +
                         " case " + std::to_string(g.case_no) + ", T " + std::to_string(g.T) + "), row " +
                         std::to_string(i + 1));
            EXPECT_TRUE(d.derived.empty());
            ASSERT_TRUE(drawable(d));
            for (const Relation& rel : RELATIONS)
                EXPECT_LE(std::fabs(rel.residual(d)), rounding_bound(d, rel.residual, half_digit)) << rel.name;
            // Cassegrain: the main rim lies beyond the subreflector rim, seen
            // from the main focus; Gregorian: on the other side of the focus.
            EXPECT_EQ(rim_direction(d) > 0, g.T == -1);
        }
    }
}

// Cassegrain and Gregorian designs for DM 10, LM 1, LS 3, TE 20 degrees;
// the Gregorian feed angle is given as its effective f/D, 1/(4 tan 10 deg).
const std::map<std::string, std::string> CASSEGRAIN = {{"DM", "10"},     {"FM", "5.0735"}, {"LM", "1"},
                                                       {"DS", "2.3173"}, {"LS", "3"},      {"TE", "20"}};
const std::map<std::string, std::string> GREGORIAN = {{"DM", "10"},     {"FM", "3.3014"}, {"LM", "1"},
                                                      {"DS", "1.8667"}, {"LS", "3"},      {"TE", "-1.4178"}};

std::vector<TableRun> no_condition_runs(int T, const std::map<std::string, std::string>& design) {
    std::vector<TableRun> runs;
    for (int k = 1; k <= 7; ++k) {
        double v = std::stod(design.at(NO_CONDITION_MENUS[static_cast<size_t>(k - 1)][0]));
        runs.push_back(
            {1, k, T, 1, std::to_string(v * 0.95) + "," + std::to_string(v * 1.05) + "," + std::to_string(v * 0.05)});
    }
    runs.push_back({1, 2, T, 4, "15,25,5", 1});
    runs.push_back({1, 6, T, 4, "1.3,1.5,0.1", 2});
    return runs;
}

}  // namespace

TEST(ReconstructedDesign, NoConditionRowsAreCassegrainAntennas) {
    check_tables(session(no_condition_runs(-1, CASSEGRAIN), CASSEGRAIN), 9, "no condition, Cassegrain");
}

TEST(ReconstructedDesign, NoConditionRowsAreGregorianAntennas) {
    check_tables(session(no_condition_runs(1, GREGORIAN), GREGORIAN), 9, "no condition, Gregorian");
}

TEST(ReconstructedDesign, MinimumBlockageRowsAreAntennas) {
    // DM 100, FM 40, LM 10, feed diameter 3: FS = 15 and DS = 4 for both
    // types; LS and TE as the case-1 solver gives them.
    const std::map<std::string, std::string> cass = {{"DM", "100"}, {"FM", "40"},      {"LM", "10"},
                                                     {"DS", "4"},   {"LS", "28.4344"}, {"TE", "3.942"}};
    const std::map<std::string, std::string> greg = {{"DM", "100"}, {"FM", "40"},      {"LM", "10"},
                                                     {"DS", "4"},   {"LS", "31.6322"}, {"TE", "3.694"}};
    std::vector<TableRun> cass_runs, greg_runs;
    for (int k = 1; k <= 7; ++k) {
        cass_runs.push_back({2, k, -1, 1, "95,105,5", 0, k % 2, "0.7"});
        greg_runs.push_back({2, k, 1, 1, "95,105,5", 0, k % 2, "0.7"});
    }
    check_tables(session(cass_runs, cass), 7, "minimum blockage, Cassegrain");
    check_tables(session(greg_runs, greg), 7, "minimum blockage, Gregorian");
}
