// The efficiency columns of the report of a real run, under the default
// feed, a 14 dB edge taper and one 20-degree horn, against an independent
// calculation in the aperture plane of each row's equivalent paraboloid.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <sstream>

#include "feed_integrals.h"
#include "report_files.h"
#include "sessions.h"

namespace {

constexpr double DEG_RAD = std::numbers::pi / 180;

// Quadrature intervals: enough for the 0.002 the columns are checked to.
constexpr int INTERVALS = 4000;

// The q at which g(q) falls to the target, by bisection (g decreasing in q).
double solve_q(const std::function<double(double)>& g, double target) {
    double lo = -60, hi = 5000;
    for (int i = 0; i < 200; ++i) {
        double mid = (lo + hi) / 2;
        (g(mid) > target ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

struct Feed {
    const char* args;  // vantorel-report's options
    double taper_dB;   // edge taper, or 0 for the horn
    double BW, L;      // the horn
    const char* said;  // how the page names it
};

struct Factors {
    double spillover, taper, blockage, aperture;
};

// The aperture of radius 1 of the equivalent paraboloid with focal length
// Fe = 1/(2 tan(TE/2)) carries the field sqrt(P(t))/r, r = Fe sec^2(t/2),
// at radius rho = 2 Fe tan(t/2); the subreflector shades rho < DS/DM.
Factors expected(const Feed& f, double TE, double DS, double DM) {
    double q = f.taper_dB > 0 ? solve_q([&](double q) { return gaussian_power(q, TE) / gaussian_power(q, 0); },
                                        std::pow(10, -f.taper_dB / 10))
                              : solve_q([&](double q) { return std::sqrt(gaussian_power(q, f.BW / 2 * DEG_RAD)); },
                                        std::pow(10, -f.L / 20));
    double Fe = 1 / (2 * std::tan(TE / 2));
    auto field = [&](double rho) {
        double t = 2 * std::atan(rho / (2 * Fe));
        return std::sqrt(gaussian_power(q, t)) * std::pow(std::cos(t / 2), 2);
    };
    double sum = simpson([&](double r) { return field(r) * r; }, 0, 1, INTERVALS);
    double sum2 = simpson([&](double r) { return field(r) * field(r) * r; }, 0, 1, INTERVALS);
    double shaded = simpson([&](double r) { return field(r) * r; }, 0, std::min(1.0, DS / DM), INTERVALS);
    Factors x;
    x.spillover = simpson([&](double t) { return gaussian_power(q, t) * std::sin(t); }, 0, TE, INTERVALS) /
                  simpson([&](double t) { return gaussian_power(q, t) * std::sin(t); }, 0, std::numbers::pi, INTERVALS);
    x.taper = 2 * sum * sum / sum2;
    x.blockage = std::pow(1 - shaded / sum, 2);
    x.aperture = x.spillover * x.taper * x.blockage;
    return x;
}

// Three tables of Cassegrain designs, no analysis:
// 1. no condition, case 1: DM 10..12 with LM 1, LS 3 and TE fixed at 20 deg;
// 2. minimum blockage, case 1, feed diameter 3: DM 100..120 with FM 40,
//    LM 10; each row solves its own TE;
// 3. no condition, case 2: TE 6..16 deg with DM 10, FM 5, LM 1, where one
//    horn meets the best compromise of spillover and taper inside the range.
std::string keyboard() {
    auto table = [](const TableRun& r, const std::map<std::string, std::string>& d) {
        std::string k = session({r}, d);
        return k.substr(0, k.size() - 2);  // without the final 0 that ends the run
    };
    return table({1, 1, -1, 1, "10,12,1"}, {{"LM", "1"}, {"LS", "3"}, {"TE", "20"}}) +
           table({2, 1, -1, 1, "100,120,10"}, {{"FM", "40"}, {"LM", "10"}}) +
           table({1, 2, -1, 4, "6,16,2", 1}, {{"DM", "10"}, {"FM", "5"}, {"LM", "1"}}) + "0\n";
}

}  // namespace

TEST(EfficiencyOfRealRun, ColumnsAgreeWithAnApertureIntegrationUnderEveryFeed) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, keyboard()), 0) << read_file(dir.path / "errors.txt");
    const Feed feeds[] = {
        {"", 10, 0, 0, "edge taper of 10 dB at each row's feed angle TE"},
        {"--edge-taper 14", 14, 0, 0, "edge taper of 14 dB at each row's feed angle TE"},
        {"--feed 20,10", 0, 20, 10, "one Gaussian horn for every row: beamwidth 20 degrees at 10 dB"},
    };
    for (const Feed& f : feeds) {
        SCOPED_TRACE(*f.args ? f.args : "default feed");
        std::filesystem::path out = dir.path / (std::string("report") + std::to_string(&f - feeds));
        ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE,
                                         .args = std::string(f.args) + " -o " + shell_quoted(out),
                                         .out_file = "/dev/null",
                                         .err_file = "report-errors.txt"})
                      .status,
                  0)
            << read_file(dir.path / "report-errors.txt");
        std::string page = read_file(out / "vantorel-report.html");
        EXPECT_EQ(count_of(page, f.said), 3u) << "the feed beside each efficiency chart";

        size_t best_marked = 0;
        for (int t = 1; t <= 3; ++t) {
            SCOPED_TRACE("table " + std::to_string(t));
            auto csv = csv_rows(read_file(out / ("table-0" + std::to_string(t) + "-geometry.csv")));
            ASSERT_EQ(csv.size(), t == 3 ? 7u : 4u);
            const auto& h = csv[0];
            size_t ds = column(h, "Subreflector diameter DS (length unit)");
            size_t spill = column(h, "Spillover efficiency"), taper = column(h, "Taper efficiency"),
                   block = column(h, "Blockage efficiency"), aper = column(h, "Aperture efficiency");
            double best = -1;
            size_t best_row = 0;
            for (size_t i = 1; i < csv.size(); ++i) {
                SCOPED_TRACE("row " + std::to_string(i));
                const auto& row = csv[i];
                ASSERT_EQ(row.size(), h.size());
                double TE = t == 1   ? 20 * DEG_RAD
                            : t == 2 ? std::stod(row[column(h, "Feed half subtended angle TE (deg)")]) * DEG_RAD
                                     : std::stod(row[0]) * DEG_RAD;
                double DM = t == 3 ? 10 : std::stod(row[column(h, "Main reflector diameter DM (length unit)")]);
                Factors x = expected(f, TE, std::stod(row[ds]), DM);
                EXPECT_NEAR(std::stod(row[spill]), x.spillover, 0.002);
                EXPECT_NEAR(std::stod(row[taper]), x.taper, 0.002);
                EXPECT_NEAR(std::stod(row[block]), x.blockage, 0.002);
                EXPECT_NEAR(std::stod(row[aper]), x.aperture, 0.002);
                if (x.aperture > best) best = x.aperture, best_row = i;
            }
            std::string mark = "Best design by Aperture efficiency: row " + std::to_string(best_row) + " ";
            EXPECT_NE(page.find(mark), std::string::npos) << mark;
            if (t == 3 && f.taper_dB == 0) {
                // The horn: the best compromise lies inside the range of TE.
                EXPECT_GT(best_row, 1u);
                EXPECT_LT(best_row, 6u);
            }
            best_marked += page.find(mark) != std::string::npos;
        }
        EXPECT_EQ(best_marked, 3u);
        // The main diameter varies in tables 1 and 2: the gain grows with it.
        EXPECT_EQ(count_of(page, "With DM varied the gain also grows with DM\u00b2"), 2u);
    }
}
