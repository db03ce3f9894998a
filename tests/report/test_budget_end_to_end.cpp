// The antenna's noise temperature, G/T, surface loss and sidelobe envelope
// in the report, end to end: vantorel designs the typical Cassegrain (DM 10
// in, LM 1, LS 3, TE 20 degrees) and sweeps it in edge taper at 12 dB at
// 118.0295 GHz, where the main reflector is 100 wavelengths across; the
// report's cells are checked against the model evaluated here on its own
// (brute-force sums over the sky and the feed's pattern), the Ruze closed
// form and a scan of the pattern CSV.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "radiation/feed_files.h"
#include "report_files.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double DEG = PI / 180;
constexpr double F_GHZ = 118.0295;
// The wavelength in inches, c' = 0.2997925 m GHz.
const double LAMBDA_IN = 0.2997925 / F_GHZ / 0.0254;

struct Sky {
    double tau = 0.01, ground = 290;
    double T(double e) const {
        if (!(e > 0)) return ground;
        const double x = std::exp(-tau / std::sin(e));
        return 2.725 * x + 275 * (1 - x);
    }
    // The mean over 3600 azimuths about an axis at elevation El, a off it.
    double mean(double El, double a) const {
        const int n = 3600;
        double s = 0;
        for (int i = 0; i < n; ++i) {
            const double b = (i + 0.5) * 2 * PI / n;
            s += T(std::asin(std::clamp(std::sin(El) * std::cos(a) + std::cos(El) * std::sin(a) * std::cos(b), -1.0, 1.0)));
        }
        return s / n;
    }
};

// The feed: full beamwidth 2 TE = 40 degrees at 12 dB down.
const double TE = 20 * DEG;
double q_feed() {
    const double t = TE, c = (1 + std::cos(t)) / 2;
    return (12.0 / 10 * std::log(10.0) + 2 * std::log(c)) / (1 - std::cos(t));
}
double P(double t) { return std::pow(std::cos(t / 2), 4) * std::exp(-q_feed() * (1 - std::cos(t))); }

// T_A of the pinned model: the main beam sees the sky on the axis, the
// subreflector spillover the feed's directions past TE, the main spillover
// the shadow boundary of the main rim (FM 5.073518 for DM 10).
double antenna_temperature(const Sky& sky, double El, double s_sub, double s_main) {
    const double thetaM = 2 * std::atan(10 / (4 * 5.073518));
    const int n = 1600;
    double num = 0, den = 0;
    for (int i = 0; i < n; ++i) {
        const double t = TE + (i + 0.5) * (PI - TE) / n, w = P(t) * std::sin(t);
        num += w * sky.mean(El, t);
        den += w;
    }
    return (1 - s_sub - s_main) * sky.T(El) + s_sub * num / den + s_main * sky.mean(El, PI - thetaM);
}

// The header and the one analysis row of a run's CSV in `sub`.
struct Cells {
    std::vector<std::string> header, row;
    double at(const std::string& title) const { return number(row[column(header, title)]); }
    const std::string& text(const std::string& title) const { return row[column(header, title)]; }
};

class BudgetEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        ASSERT_EQ(run_vantorel(dir_->path, "1\n1\n-1\n1\n1\n3\n20\n10, 12, 1\nyes\n10\n1\n3\n118.0295\n12,12,1\n0\n0\n0\n"), 0)
            << read_file(dir_->path / "errors.txt");
        // A cut file an earlier report with more tables left.
        std::filesystem::create_directories(dir_->path / "default");
        write_file(dir_->path / "default" / "table-09-pattern.cut", "left over\n");
        for (const char* args :
             {"-o default", "--no-diffraction -o aperture",
              "--elevation 30 --receiver-temperature 50 --zenith-opacity 0.05 --ground-temperature 280 "
              "--surface-rms 0.001,0.0005 -o options"})
            ASSERT_EQ(run_program(dir_->path, {.program = VANTOREL_REPORT_EXE, .args = args}).status, 0)
                << args << ": " << read_file(dir_->path / "errors.txt");
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }
    static Cells cells(const std::string& sub) {
        auto csv = csv_rows(read_file(dir_->path / sub / "table-02-analysis.csv"));
        EXPECT_EQ(csv.size(), 2u);
        if (csv.size() < 2) return {};
        return {csv[0], csv[1]};
    }
    static const std::filesystem::path& dir_path() { return dir_->path; }
    static std::vector<std::vector<std::string>> pattern(const std::string& sub) {
        return csv_rows(read_file(dir_->path / sub / "table-02-pattern.csv"));
    }

private:
    static inline TempDir* dir_ = nullptr;
};

TEST_F(BudgetEndToEnd, ColumnsFollowThePOColumns) {
    const Cells c = cells("default");
    const size_t at = column(c.header, "Main spillover, PO") + 1;
    ASSERT_GE(c.header.size(), at + 6);
    EXPECT_EQ(std::vector<std::string>(c.header.begin() + static_cast<long>(at), c.header.begin() + static_cast<long>(at) + 6),
              (std::vector<std::string>{"Antenna noise temperature (K)", "G/T (dB/K)", "Surface loss (dB)",
                                        "Surface rms for 0.1 dB (in)", "Sidelobe envelope margin (dB)",
                                        "Sidelobe envelope worst angle (deg)"}));
    // Without --surface-rms no loss; the tolerance needs only the wavelength.
    EXPECT_EQ(c.text("Surface loss (dB)"), "");
    EXPECT_NEAR(c.at("Surface rms for 0.1 dB (in)") / (LAMBDA_IN * std::sqrt(0.01 * std::log(10.0)) / (4 * PI)), 1,
                1e-5);
    EXPECT_NEAR(c.at("Surface rms for 0.1 dB (in)") / LAMBDA_IN, 0.012075, 1e-6);
}

// At the zenith with the PO's spillovers: the model summed here, and G/T
// the PO gain over T_A.
TEST_F(BudgetEndToEnd, NoiseTemperatureAtTheZenithWithThePOSpillovers) {
    const Cells c = cells("default");
    const double s_sub = c.at("Subreflector spillover, PO"), s_main = c.at("Main spillover, PO");
    ASSERT_GT(s_sub, 0.01);  // a 12 dB taper spills some per cent past the subreflector
    ASSERT_GT(s_main, 0.001);
    const double T = antenna_temperature(Sky{}, 90 * DEG, s_sub, s_main);
    EXPECT_NEAR(c.at("Antenna noise temperature (K)"), T, 0.003);
    // At the zenith the main spillover leaves 127.6 degrees off the axis: into the ground, 290 K.
    EXPECT_GT(T, 5.4342 + s_main * (290 - 5.4342) - 0.01);
    EXPECT_NEAR(c.at("G/T (dB/K)"), c.at("Antenna gain, PO subreflector (dBi)") - 10 * std::log10(T), 0.0015);
}

// The aperture method (no PO): the subreflector spillover is the feed's
// power past TE, no main spillover, G the aperture method's gain.
TEST_F(BudgetEndToEnd, NoiseTemperatureByTheApertureMethod) {
    const Cells c = cells("aperture");
    EXPECT_EQ(c.text("Subreflector spillover, PO"), "");
    const int n = 20000;
    double inside = 0, outside = 0;
    for (int i = 0; i < n; ++i) {
        const double t = (i + 0.5) * TE / n, u = TE + (i + 0.5) * (PI - TE) / n;
        inside += P(t) * std::sin(t) * TE / n;
        outside += P(u) * std::sin(u) * (PI - TE) / n;
    }
    const double s_sub = outside / (inside + outside);
    EXPECT_NEAR(s_sub, 0.06, 0.03);  // a few per cent at 12 dB
    const double T = antenna_temperature(Sky{}, 90 * DEG, s_sub, 0);
    EXPECT_NEAR(c.at("Antenna noise temperature (K)"), T, 0.003);
    EXPECT_NEAR(c.at("G/T (dB/K)"), c.at("Antenna gain (dBi)") - 10 * std::log10(T), 0.0015);
}

// Elevation 30 degrees, a denser atmosphere, a cooler ground, a receiver
// and surface errors: T_A of the model, the Ruze loss in closed form, and
// G/T taking both.
TEST_F(BudgetEndToEnd, OptionsReachTheModel) {
    const Cells c = cells("options");
    Sky sky;
    sky.tau = 0.05;
    sky.ground = 280;
    const double T = antenna_temperature(sky, 30 * DEG, c.at("Subreflector spillover, PO"), c.at("Main spillover, PO"));
    EXPECT_NEAR(c.at("Antenna noise temperature (K)"), T, 0.003);
    const double k4 = 4 * PI / LAMBDA_IN;
    const double L = 10 * std::log10(std::exp(k4 * k4 * (0.001 * 0.001 + 0.0005 * 0.0005)));
    EXPECT_NEAR(c.at("Surface loss (dB)"), L, 0.0005);
    EXPECT_NEAR(c.at("G/T (dB/K)"), c.at("Antenna gain, PO subreflector (dBi)") - L - 10 * std::log10(T + 50), 0.002);
    // The gain columns stay the ideal gains.
    EXPECT_EQ(c.text("Antenna gain, PO subreflector (dBi)"), cells("default").text("Antenna gain, PO subreflector (dBi)"));
}

// The margin to 29 - 25 log10(theta) from 1 degree (100 lambda / DM with DM
// = 100 wavelengths) to 20, scanned here in the pattern CSV: the larger of
// the PO's E- and H-plane gains, or the aperture method's gain without PO;
// the samples run out to 20 degrees at most a twentieth of the beamwidth
// apart.
TEST_F(BudgetEndToEnd, EnvelopeMarginAgainstAScanOfThePatternCSV) {
    for (const char* sub : {"default", "aperture"}) {
        SCOPED_TRACE(sub);
        const Cells c = cells(sub);
        const auto p = pattern(sub);
        ASSERT_GT(p.size(), 100u);
        const bool po = std::string(sub) == "default";
        std::vector<double> theta, G;
        for (size_t i = 1; i < p.size(); ++i) {
            theta.push_back(number(p[i][1]));
            G.push_back(po ? std::max(number(p[i][3]), number(p[i][4])) : number(p[i][2]));
        }
        const double step = theta[1] - theta[0];
        EXPECT_LE(step, c.at("Half-power beamwidth (deg)") / 20);
        EXPECT_GE(theta.back(), 20.0);
        EXPECT_LT(theta.back(), 20.0 + step + 1e-9);
        const double DM = 10 / LAMBDA_IN;
        ASSERT_NEAR(DM, 100, 0.01);
        const double lo = std::max(1.0, 100 / DM);
        double worst = 1e9, worst_at = 0;
        for (size_t i = 0; i + 1 < theta.size(); ++i) {
            if (theta[i] <= lo && lo < theta[i + 1]) {
                const double g = G[i] + (lo - theta[i]) / (theta[i + 1] - theta[i]) * (G[i + 1] - G[i]);
                if (29 - 25 * std::log10(lo) - g < worst) worst = 29 - 25 * std::log10(lo) - g, worst_at = lo;
            }
        }
        for (size_t i = 0; i < theta.size(); ++i)
            if (theta[i] >= lo && theta[i] <= 20 && 29 - 25 * std::log10(theta[i]) - G[i] < worst)
                worst = 29 - 25 * std::log10(theta[i]) - G[i], worst_at = theta[i];
        EXPECT_NEAR(c.at("Sidelobe envelope margin (dB)"), worst, 0.0011);
        EXPECT_NEAR(c.at("Sidelobe envelope worst angle (deg)"), worst_at, 1e-9);
        // Blockage raises the first sidelobes of this Cassegrain above the envelope.
        EXPECT_LT(worst, -1.0);
    }
}

// The cut file beside the pattern CSV: the feed reader takes its first
// phi = 0 and 90 cuts (the aperture method's) back, equal to the CSV's
// gains; every cut's |co|^2 + |cross|^2 is the CSV's gain in dBi.
TEST_F(BudgetEndToEnd, CutFileHoldsThePatternCSV) {
    EXPECT_FALSE(std::filesystem::exists(dir_path() / "default" / "table-09-pattern.cut"));
    for (const char* sub : {"default", "aperture"}) {
        SCOPED_TRACE(sub);
        const std::string text = read_file(dir_path() / sub / "table-02-pattern.cut");
        const auto p = pattern(sub);
        ASSERT_GT(p.size(), 100u);
        const size_t n = p.size() - 1;
        std::vector<double> theta, gain, E, H, X;
        for (size_t i = 1; i < p.size(); ++i) {
            theta.push_back(number(p[i][1]));
            gain.push_back(number(p[i][2]));
            E.push_back(number(p[i][3])), H.push_back(number(p[i][4])), X.push_back(number(p[i][5]));
        }
        const double peak = *std::max_element(gain.begin(), gain.end());

        const FeedFile f = read_cut_file(text, "table-02-pattern.cut");
        ASSERT_TRUE(f.ok) << f.error;
        ASSERT_EQ(f.feed.angle_deg.size(), n);
        for (size_t i = 0; i < n; ++i) {
            EXPECT_NEAR(f.feed.angle_deg[i], theta[i], 1e-9);
            if (gain[i] < peak - 80) continue;  // the reader's floor and the CSV's 3 decimals
            EXPECT_NEAR(f.feed.E_dB[i], gain[i] - peak, 0.001) << theta[i];
            EXPECT_NEAR(f.feed.H_dB[i], gain[i] - peak, 0.001) << theta[i];
        }

        // Every cut, read here: the header, then n lines of four numbers.
        const auto lines = split_lines(text);
        const bool po = std::string(sub) == "default";
        ASSERT_EQ(lines.size(), (po ? 6 : 3) * (n + 2));
        const double step = theta[1];
        const struct {
            double phi;
            const std::vector<double>* gain;
            bool cross_only;
            const char* method;
        } cuts[] = {{0, &gain, false, "aperture method"},  {45, &gain, false, "aperture method"},
                    {90, &gain, false, "aperture method"}, {0, &E, false, "PO subreflector"},
                    {45, &X, true, "PO subreflector"},     {90, &H, false, "PO subreflector"}};
        for (size_t c = 0; c < (po ? 6u : 3u); ++c) {
            SCOPED_TRACE(c);
            const size_t at = c * (n + 2);
            EXPECT_NE(lines[at].find("Edge taper (dB) = 12.0000, 118.02950 GHz, "), std::string::npos) << lines[at];
            EXPECT_NE(lines[at].find(cuts[c].method), std::string::npos) << lines[at];
            std::istringstream head(lines[at + 1]);
            double v0 = -1, dv = 0, phi = -1;
            size_t count = 0;
            int icomp = 0, icut = 0, ncomp = 0;
            head >> v0 >> dv >> count >> phi >> icomp >> icut >> ncomp;
            EXPECT_EQ(v0, 0);
            EXPECT_NEAR(dv, step, 1e-12);
            EXPECT_EQ(count, n);
            EXPECT_EQ(phi, cuts[c].phi);
            EXPECT_EQ(icomp, 3);
            EXPECT_EQ(icut, 1);
            EXPECT_EQ(ncomp, 2);
            for (size_t i = 0; i < n; ++i) {
                std::istringstream row(lines[at + 2 + i]);
                double cr = 0, ci = 0, xr = 0, xi = 0;
                row >> cr >> ci >> xr >> xi;
                ASSERT_FALSE(row.fail()) << lines[at + 2 + i];
                const double g = (*cuts[c].gain)[i];
                const double power = cuts[c].cross_only ? xr * xr + xi * xi : cr * cr + ci * ci + xr * xr + xi * xi;
                if (!std::isfinite(g) || g < peak - 80) continue;
                EXPECT_NEAR(10 * std::log10(power), g, 0.001) << theta[i];
                if (!cuts[c].cross_only && cuts[c].phi != 45) {
                    EXPECT_EQ(xr * xr + xi * xi, 0);
                }
            }
        }
        // The aperture method's field is real and positive on the axis (its phase is the aperture centre's).
        std::istringstream first(lines[2]);
        double c0 = 0;
        first >> c0;
        EXPECT_GT(c0, 0);
    }
}

// The page: which G/T, and the chart of T_A against elevation.
TEST_F(BudgetEndToEnd, PageSaysWhatGOverTIncludes) {
    const std::string plain = read_file(dir_path() / "default" / "vantorel-report.html");
    const std::string options = read_file(dir_path() / "options" / "vantorel-report.html");
    EXPECT_NE(plain.find("G/T is the antenna's own"), std::string::npos);
    EXPECT_NE(options.find("G/T includes a receiver noise temperature of 50 K"), std::string::npos);
    EXPECT_EQ(count_of(plain, "<figure class=\"elevation\">"), 1u);
    // The pattern chart draws the envelope and marks its worst point, named
    // in the legend with the CSV's margin and angle.
    EXPECT_EQ(count_of(plain, "<polyline class=\"envelope\""), 1u);
    EXPECT_EQ(count_of(plain, "<path class=\"envelope-worst\""), 1u);
    const Cells c = cells("default");
    char legend[120];
    std::snprintf(legend, sizeof legend, "margin %.2f dB at %.2f\u00b0", c.at("Sidelobe envelope margin (dB)"),
                  c.at("Sidelobe envelope worst angle (deg)"));
    EXPECT_NE(plain.find(legend), std::string::npos) << legend;
}

}  // namespace

// Bad values of the budget's options: status 2, one line naming the option
// and its value, then the pointer to --help; nothing written.
TEST(BudgetOptions, BadValuesAreUsageErrors) {
    const struct {
        const char* args;
        const char* option;
        const char* value;
    } cases[] = {
        {"--surface-rms -0.001", "--surface-rms", "-0.001"},
        {"--surface-rms 0.001,-1", "--surface-rms", "0.001,-1"},
        {"--surface-rms abc", "--surface-rms", "abc"},
        {"--elevation 91", "--elevation", "91"},
        {"--elevation=-90.5", "--elevation", "-90.5"},
        {"--elevation up", "--elevation", "up"},
        {"--zenith-opacity -0.01", "--zenith-opacity", "-0.01"},
        {"--zenith-opacity nan", "--zenith-opacity", "nan"},
        {"--receiver-temperature -5", "--receiver-temperature", "-5"},
        {"--ground-temperature -1", "--ground-temperature", "-1"},
        {"--ground-temperature 2x", "--ground-temperature", "2x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        write_file(dir.path / "vantorel.out", TYPICAL_GEOMETRY);
        const ProgramResult r = run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .args = std::string(c.args) + " -o out"});
        EXPECT_EQ(r.status, 2);
        const auto lines = split_lines(read_file(dir.path / "errors.txt"));
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].rfind(std::string("vantorel-report: ") + c.option + " ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(std::string("\"") + c.value + "\""), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], "Try 'vantorel-report --help' for more information.");
        EXPECT_FALSE(std::filesystem::exists(dir.path / "out"));
    }
    // The limits themselves are values.
    TempDir dir;
    write_file(dir.path / "vantorel.out", TYPICAL_GEOMETRY);
    EXPECT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE,
                                     .args = "--elevation -90 --zenith-opacity 0 --surface-rms 0 --receiver-temperature 0"})
                  .status,
              0);
}
