// The antenna's radiation in the report, end to end: vantorel designs the
// typical Cassegrain and sweeps it in frequency, again with the feed carried
// over and in edge taper; vantorel-report's gain, beamwidth, first sidelobe,
// PO VSWR and pattern samples are checked against the aperture-field
// integral evaluated here on its own (in the feed angle, Simpson's rule,
// the C++ library's Bessel function).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "report_files.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double DEG = PI / 180;

// The exponent of the Gaussian feed whose power pattern
// ((1 + cos t)/2)^2 exp(-q (1 - cos t)) is |L| dB down at t = BW/2.
double q_of(double BW_deg, double L) {
    double t = BW_deg / 2 * DEG;
    double c = (1 + std::cos(t)) / 2;
    return (std::fabs(L) / 10 * std::log(10.0) + 2 * std::log(c)) / (1 - std::cos(t));
}

// G(theta) of the dual reflector by the aperture-field method: the equivalent
// paraboloid maps the feed ray t to rho = (DM/2) tan(t/2)/tan(TE/2), the
// subreflector shades t < tb, the aperture field is sqrt(P) cos^2(t/2):
//   G = (k a)^2 2 cot^2(TE/2) |int_tb^TE sqrt(P) tan(t/2) J0(k rho sin th) dt|^2
//       ((1 + cos th)/2)^2 / int_0^pi P sin t dt.
// ka = 0 gives the pattern in u (obliquity 1), up to a constant.
struct Antenna {
    double q, TE, DS_DM, ka;
    double power = 0;
    double integral(double u) const {
        const int n = 600;
        double T = std::tan(TE / 2), tb = 2 * std::atan(DS_DM * T), h = (TE - tb) / n, s = 0;
        for (int i = 0; i <= n; ++i) {
            double t = tb + i * h, c = (1 + std::cos(t)) / 2;
            double v = c * std::exp(-q * (1 - std::cos(t)) / 2) * std::tan(t / 2) *
                       std::cyl_bessel_j(0.0, u * std::tan(t / 2) / T);
            s += v * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
        }
        return s * h / 3;
    }
    double gain(double theta) const {
        double I = integral(ka * std::sin(theta)), T = std::tan(TE / 2), o = (1 + std::cos(theta)) / 2;
        return ka * ka * 2 / (T * T) * I * I * o * o / power;
    }
};

Antenna antenna(double q, double TE, double DS_DM, double ka) {
    Antenna a{q, TE, DS_DM, ka};
    const int n = 4000;  // the feed's whole power, Simpson over the sphere
    double h = PI / n, s = 0;
    for (int i = 0; i <= n; ++i) {
        double t = i * h, c = (1 + std::cos(t)) / 2;
        s += c * c * std::exp(-q * (1 - std::cos(t))) * std::sin(t) * (i == 0 || i == n ? 1 : i % 2 ? 4 : 2);
    }
    a.power = s * h / 3;
    return a;
}

// The largest value of f in (lo, hi), by golden sections.
template <class F>
double golden_max(const F& f, double lo, double hi) {
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int i = 0; i < 80; ++i) {
        double c = hi - g * (hi - lo), d = lo + g * (hi - lo);
        if (f(c) > f(d))
            hi = d;
        else
            lo = c;
    }
    return f((lo + hi) / 2);
}

// The first sidelobe of f (relative, dB), scanning x from 0 in steps dx:
// down to half, on to the first minimum, then the maximum after it.
template <class F>
double first_sidelobe_dB(const F& f, double dx, double x_end) {
    double peak = f(0), x = dx, cur = f(dx);
    while (cur > peak / 2 && x < x_end) x += dx, cur = f(x);
    double next = f(x + dx);
    while (!(next > cur) && x < x_end) cur = next, x += dx, next = f(x + dx);
    while (!(next < cur) && x < x_end) cur = next, x += dx, next = f(x + dx);
    return 10 * std::log10(golden_max(f, x - dx, x + dx) / peak);
}

}  // namespace

// The typical run's design (DM 10 in, LM 1, LS 3, TE 20 degrees:
// DS 2.317261 in), swept 10 to 12 GHz with a 20-degree, 10 dB feed, then at
// 14 GHz with the feed carried over (feed choice 3 prints no feed line),
// then in edge taper 8 and 12 dB at 12 GHz (BW = 2 TE = 40); its report with
// the geometry rows sized at 10 GHz in inches.  Run once for the suite.
class RadiationEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        ASSERT_EQ(run_vantorel(dir_->path,
                               "1\n1\n-1\n1\n1\n3\n20\n10, 12, 1\nyes\n10\n1\n"
                               "1\n1\n20,10\n10,12,1\n"
                               "1\n3\n14,14,1\n"
                               "3\n12\n8,12,4\n0\n0\n0\n"),
                  0)
            << read_file(dir_->path / "errors.txt");
        ASSERT_EQ(run_program(dir_->path, {.program = VANTOREL_REPORT_EXE,
                                           .args = "--feed 20,10 --frequency 10 --unit in",
                                           .out_file = "report.txt",
                                           .err_file = "report-errors.txt"})
                      .status,
                  0)
            << read_file(dir_->path / "report-errors.txt");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static const std::filesystem::path& path() { return dir_->path; }

    // The analysis rows: their table, row, frequency and feed.
    struct Row {
        const char* csv;
        size_t row;
        double f_GHz, BW, L;
    };
    static constexpr Row ROWS[] = {{"table-02", 1, 10, 20, 10}, {"table-02", 2, 11, 20, 10},
                                   {"table-02", 3, 12, 20, 10}, {"table-03", 1, 14, 20, 10},
                                   {"table-04", 1, 12, 40, 8},  {"table-04", 2, 12, 40, 12}};
    static Antenna analysed(const Row& r) {
        const double ka = PI * 10 * 0.0254 * r.f_GHz / 0.2997925;
        return antenna(q_of(r.BW, r.L), 20 * DEG, 2.317261 / 10, ka);
    }

private:
    static inline TempDir* dir_ = nullptr;
};

TEST_F(RadiationEndToEnd, SaysWhatItWrote) {
    EXPECT_EQ(read_file(path() / "report.txt"),
              "vantorel-report: 4 tables from vantorel.out written to ./vantorel-report.html, 4 CSV files, 3 patterns and 3 "
              "profiles\n");
    // The page shows one pattern chart per analysis table.
    EXPECT_EQ(count_of(read_file(path() / "vantorel-report.html"), "<figure class=\"pattern\">"), 3u);
}

TEST_F(RadiationEndToEnd, AnalysisRowsAgreeWithTheApertureIntegral) {
    for (const Row& r : ROWS) {
        SCOPED_TRACE(std::string(r.csv) + " row " + std::to_string(r.row));
        auto csv = csv_rows(read_file(path() / (std::string(r.csv) + "-analysis.csv")));
        ASSERT_GT(csv.size(), r.row);
        const auto& h = csv[0];
        ASSERT_EQ(h.size(), 20u);  // the budget's six before the feed's three
        EXPECT_EQ(std::vector<std::string>(h.begin() + 4, h.begin() + 8),
                  (std::vector<std::string>{"Antenna gain (dBi)", "Half-power beamwidth (deg)", "First sidelobe (dB)",
                                            "PO VSWR"}));
        const auto& cells = csv[r.row];
        const Antenna a = analysed(r);
        const double G0 = a.gain(0);
        EXPECT_NEAR(number(cells[4]), 10 * std::log10(G0), 0.002);
        // Half the beamwidth by bisection.
        double lo = 0, hi = 60 * DEG;
        for (int i = 0; i < 50; ++i) (a.gain((lo + hi) / 2) > G0 / 2 ? lo : hi) = (lo + hi) / 2;
        EXPECT_NEAR(number(cells[5]) / (2 * lo / DEG), 1, 1e-4);
        EXPECT_NEAR(number(cells[6]), first_sidelobe_dB([&](double t) { return a.gain(t); }, 0.2 * DEG, 90 * DEG),
                    0.002);
        // VSWR of the printed PO return loss.
        const double gamma = std::pow(10.0, -number(cells[1]) / 20);
        EXPECT_NEAR(number(cells[7]), (1 + gamma) / (1 - gamma), 1e-4);
    }
}

TEST_F(RadiationEndToEnd, PatternSamplesAgreeWithTheApertureIntegral) {
    // Each row's samples, from 0 in equal steps of at most a twentieth of
    // the beamwidth out to the fifth null or 90 degrees, against the integral.
    for (const Row& r : ROWS) {
        SCOPED_TRACE(std::string(r.csv) + " row " + std::to_string(r.row));
        auto csv = csv_rows(read_file(path() / (std::string(r.csv) + "-analysis.csv")));
        ASSERT_GT(csv.size(), r.row);
        const auto& cells = csv[r.row];
        auto pattern = csv_rows(read_file(path() / (std::string(r.csv) + "-pattern.csv")));
        ASSERT_GT(pattern.size(), 1u);
        EXPECT_EQ(pattern[0], (std::vector<std::string>{csv[0][0], "Angle (deg)", "Gain (dBi)",
                                                        "Gain E-plane, PO subreflector (dBi)",
                                                        "Gain H-plane, PO subreflector (dBi)",
                                                        "Cross-polar 45\u00b0, PO subreflector (dBi)",
                                                        "Cross-polar 45\u00b0 (dBi)"}));
        std::vector<double> angle, gain;
        for (const auto& p : pattern)
            if (p.size() == 7 && p[0] == cells[0]) angle.push_back(number(p[1])), gain.push_back(number(p[2]));
        ASSERT_GT(angle.size(), 20u);
        const Antenna a = analysed(r);
        const double G0 = a.gain(0), step = angle[1];
        EXPECT_EQ(angle[0], 0);
        EXPECT_LE(step, number(cells[5]) / 20);
        int minima = 0;
        for (size_t i = 0; i < angle.size(); ++i) {
            EXPECT_NEAR(angle[i], std::min(90.0, i * step), 1e-9);
            const double g = a.gain(angle[i] * DEG);
            if (g > 1e-5 * G0) {
                EXPECT_NEAR(gain[i], 10 * std::log10(g), 0.002) << angle[i];
            }
            if (i > 0 && i + 1 < angle.size() && gain[i] < gain[i - 1] && gain[i] < gain[i + 1]) ++minima;
        }
        // Out to the fifth null (the last sample a step past it) or to 90 degrees.
        EXPECT_TRUE(minima >= 4 || angle.back() == 90) << minima << " minima, last " << angle.back();
    }
}

TEST_F(RadiationEndToEnd, GeometryRowsSizedAndInTheLargeApertureLimit) {
    // The geometry rows with the same feed sized at 10 GHz in inches: row 1
    // is the analysed design, so its gain and beamwidth are those of the
    // analysis at 10 GHz; the sidelobe of each row in the large-aperture
    // limit (obliquity 1, u = k a sin theta).
    auto geometry = csv_rows(read_file(path() / "table-01-geometry.csv"));
    auto analysis = csv_rows(read_file(path() / "table-02-analysis.csv"));
    ASSERT_EQ(geometry.size(), 4u);
    ASSERT_GE(analysis.size(), 2u);
    const auto& gh = geometry[0];
    ASSERT_GE(gh.size(), 17u);
    // Before the trade's five, the budget's six and the feed's three.
    EXPECT_EQ(std::vector<std::string>(gh.end() - 17, gh.end() - 14),
              (std::vector<std::string>{"Antenna gain (dBi)", "Half-power beamwidth (deg)", "First sidelobe (dB)"}));
    // (The geometry row is the printed DS 2.3173, the analysis the solved 2.317261.)
    EXPECT_NEAR(number(geometry[1][column(gh, "Antenna gain (dBi)")]), number(analysis[1][4]), 0.002);
    EXPECT_NEAR(number(geometry[1][column(gh, "Half-power beamwidth (deg)")]) / number(analysis[1][5]), 1, 1e-5);
    const double TE = 20 * DEG, DS[] = {2.317261, 2.3456, 2.3746}, DM[] = {10, 11, 12};
    for (int i = 0; i < 3; ++i) {
        Antenna a = antenna(q_of(20, 10), TE, DS[i] / DM[i], 0);
        auto pattern = [&](double u) { return std::pow(a.integral(u), 2); };
        EXPECT_NEAR(number(geometry[static_cast<size_t>(i) + 1][column(gh, "First sidelobe (dB)")]),
                    first_sidelobe_dB(pattern, 0.05, 60), 0.002)
            << "row " << i + 1;
        // Sized at 10 GHz: DM in inches.
        Antenna s = antenna(q_of(20, 10), TE, DS[i] / DM[i], PI * DM[i] * 0.0254 * 10 / 0.2997925);
        EXPECT_NEAR(number(geometry[static_cast<size_t>(i) + 1][column(gh, "Antenna gain (dBi)")]),
                    10 * std::log10(s.gain(0)), 0.002)
            << "row " << i + 1;
    }
}

TEST_F(RadiationEndToEnd, WithoutASizeTheGeometryRowsHaveTheSidelobeOnly) {
    ASSERT_EQ(run_program(path(), {.program = VANTOREL_REPORT_EXE, .args = "-o plain"}).status, 0);
    auto plain = csv_rows(read_file(path() / "plain" / "table-01-geometry.csv"));
    ASSERT_FALSE(plain.empty());
    ASSERT_GE(plain[0].size(), 5u);
    EXPECT_EQ(plain[0][plain[0].size() - 4], "First sidelobe (dB)");
    EXPECT_EQ(plain[0][plain[0].size() - 5], "Aperture efficiency");
    // then the feed's columns, the Gaussian's: no phase-centre column
    EXPECT_EQ(std::vector<std::string>(plain[0].end() - 3, plain[0].end()),
              (std::vector<std::string>{"Phase efficiency", "Polarisation efficiency", "Cross-polar peak (dB)"}));
}

// The table states its unit (the analysis after it is in inches): --frequency
// alone reads the lengths in it.  --unit alone or an unknown unit is refused.
TEST_F(RadiationEndToEnd, FrequencyAloneReadsTheTablesOwnUnit) {
    ASSERT_EQ(run_program(path(), {.program = VANTOREL_REPORT_EXE, .args = "--feed 20,10 --frequency 10 -o own"}).status,
              0);
    EXPECT_EQ(read_file(path() / "own" / "table-01-geometry.csv"), read_file(path() / "table-01-geometry.csv"));
    EXPECT_EQ(run_program(path(), {.program = VANTOREL_REPORT_EXE, .args = "--unit in"}).status, 2);
    EXPECT_EQ(run_program(path(), {.program = VANTOREL_REPORT_EXE, .args = "--frequency 10 --unit yd"}).status, 2);
}
