// vantorel-report with the engineer's own feed (--feed-pattern,
// --corrugated-horn, --phase-reference), run on the typical geometry table
// and on recorded sessions: the option and file errors and what is written
// then (nothing), the warning for a short table, a Gaussian written as a
// table giving the Gaussian's cells, a corrugated horn's phase centre
// against its known figures, the gain of a sized row against its
// efficiency, and the sweeps that keep their swept Gaussian.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "report_files.h"

namespace {

constexpr double PI_D = 3.14159265358979323846;
constexpr double DEG_D = PI_D / 180;

// The typical geometry table (DM 10, 11, 12 in; TE 20 degrees) as the file
// read, in a directory of its own.
struct FeedReport : ::testing::Test {
    TempDir dir;
    void SetUp() override { write_file(dir.path / "vantorel.out", TYPICAL_GEOMETRY); }
    ProgramResult report(const std::string& args) {
        return run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .args = args});
    }
    std::vector<std::vector<std::string>> geometry(const std::string& out) {
        return csv_rows(read_file(dir.path / out / "table-01-geometry.csv"));
    }
    bool written(const std::string& out) { return std::filesystem::exists(dir.path / out); }
};

// The Gaussian feed's amplitude, 12 dB down at 20 degrees:
// P = ((1 + cos t)/2)^2 exp(-q (1 - cos t)), 10 log10 P(20 deg) = -12.
double q_12_at_20() {
    const double t = 20 * DEG_D;
    return (1.2 * std::log(10.0) + 4 * std::log(std::cos(t / 2))) / (1 - std::cos(t));
}
double gaussian_dB(double q, double deg) {
    const double t = deg * DEG_D;
    return 20 * std::log10((1 + std::cos(t)) / 2) - 10 * q * (1 - std::cos(t)) / std::log(10.0);
}

TEST_F(FeedReport, OptionErrorsStopWithStatusTwoAndWriteNothing) {
    const struct {
        const char* args;
        const char* error;
    } cases[] = {
        {"--feed-pattern p.csv --edge-taper 12",
         "give one of --edge-taper, --feed, --feed-pattern and --corrugated-horn, once"},
        {"--corrugated-horn 2w --feed 20,10",
         "give one of --edge-taper, --feed, --feed-pattern and --corrugated-horn, once"},
        {"--feed-pattern p.csv --corrugated-horn 2w",
         "give one of --edge-taper, --feed, --feed-pattern and --corrugated-horn, once"},
        {"--phase-reference", "--phase-reference needs --feed-pattern or --corrugated-horn"},
        {"--phase-reference --feed 20,10", "--phase-reference needs --feed-pattern or --corrugated-horn"},
        {"--corrugated-horn 2,2", "--corrugated-horn: the slant length 2 must exceed the radius 2"},
        {"--corrugated-horn 3w,1w", "--corrugated-horn: the slant length 1 must exceed the radius 3"},
        {"--corrugated-horn 0", "--corrugated-horn needs RADIUS[,SLANT]"},
        {"--corrugated-horn -1w", "--corrugated-horn needs RADIUS[,SLANT]"},
        {"--corrugated-horn 2w,8", "--corrugated-horn needs RADIUS[,SLANT]"},
        {"--corrugated-horn nanw", "--corrugated-horn needs RADIUS[,SLANT]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ProgramResult r = report(std::string(c.args) + " -o out");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind(std::string("vantorel-report: ") + c.error, 0), 0u) << r.err;
        EXPECT_FALSE(written("out"));
    }
}

TEST_F(FeedReport, FileErrorsStopWithStatusOneAndWriteNothing) {
    write_file(dir.path / "decreasing.csv", "Angle (deg),E-plane (dB),H-plane (dB)\n0,0,0\n10,-3,-3\n5,-6,-6\n");
    write_file(dir.path / "icomp.cut", "cut\n0 1 3 0 2 1 2\n1 0 0 0\n1 0 0 0\n1 0 0 0\n");
    write_file(dir.path / "one.cut", "cut\n0 1 3 0 1 1 2\n1 0 0 0\n1 0 0 0\n1 0 0 0\n");
    const struct {
        const char* file;
        const char* error;
    } cases[] = {
        {"decreasing.csv",
         "vantorel-report: decreasing.csv: line 4: angle 5 after 10, expected angles that increase\n"},
        {"icomp.cut", "vantorel-report: icomp.cut: line 2: expected ICOMP 1 or 3, found 2\n"},
        {"one.cut", "vantorel-report: one.cut: no cut at phi = 90\n"},
        {"missing.csv", "vantorel-report: cannot open missing.csv: No such file or directory\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProgramResult r = report(std::string("--feed-pattern ") + c.file + " -o out");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, c.error);
        EXPECT_FALSE(written("out"));
    }
}

TEST_F(FeedReport, TableEndingBeforeTheRimAnglePlusTenDegreesWarnsOnce) {
    // The rows' rim angle is 20 degrees: a table to 25 degrees warns (once
    // for the three rows), one to 30 does not.
    write_file(dir.path / "short.csv", "Angle (deg),E-plane (dB),H-plane (dB)\n0,0,0\n10,-3,-3\n25,-12,-12\n");
    write_file(dir.path / "enough.csv", "Angle (deg),E-plane (dB),H-plane (dB)\n0,0,0\n10,-3,-3\n30,-20,-20\n");
    ProgramResult r = report("--feed-pattern short.csv -o short");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err,
              "vantorel-report: warning: short.csv ends at 25 degrees, before the rim angle of row 1 plus 10 "
              "degrees\n");
    r = report("--feed-pattern enough.csv -o enough");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

TEST_F(FeedReport, GaussianAsATableGivesTheGaussiansCells) {
    // The Gaussian 12 dB down at 20 degrees in 0.25-degree steps, at a level
    // of its own, against --edge-taper 12 (the same Gaussian at every row's
    // TE of 20 degrees): the factors within 0.005 dB (0.12 %), the sidelobe
    // within 0.01 dB; phase and polarisation 1, no cross-polarisation, the
    // phase centre at the table's reference point.
    const double q = q_12_at_20();
    std::string csv = "Angle (deg),E-plane (dB),H-plane (dB)\n";
    for (int i = 0; i <= 720; ++i) {
        char line[96];
        const double a = std::max(-900.0, gaussian_dB(q, 0.25 * i) + 3.0);
        std::snprintf(line, sizeof line, "%.2f,%.10f,%.10f\n", 0.25 * i, a, a);
        csv += line;
    }
    write_file(dir.path / "gaussian.csv", csv);
    ASSERT_EQ(report("--edge-taper 12 -o taper").status, 0);
    const ProgramResult r = report("--feed-pattern gaussian.csv -o table");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto g = geometry("taper"), t = geometry("table");
    ASSERT_EQ(t.size(), 4u);
    const auto& h = t[0];
    EXPECT_EQ(std::vector<std::string>(h.end() - 4, h.end()),
              (std::vector<std::string>{"Phase efficiency", "Polarisation efficiency", "Cross-polar peak (dB)",
                                        "Feed phase centre (wavelengths)"}));
    for (size_t i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        for (const char* f : {"Spillover efficiency", "Taper efficiency", "Blockage efficiency", "Aperture efficiency"})
            EXPECT_NEAR(number(t[i][column(h, f)]) / number(g[i][column(g[0], f)]), 1, 1.2e-3) << f;
        EXPECT_NEAR(number(t[i][column(h, "First sidelobe (dB)")]), number(g[i][column(g[0], "First sidelobe (dB)")]),
                    0.01);
        EXPECT_EQ(t[i][column(h, "Phase efficiency")], "1.000000");
        EXPECT_EQ(t[i][column(h, "Polarisation efficiency")], "1.000000");
        EXPECT_EQ(t[i][column(h, "Cross-polar peak (dB)")], "");
        EXPECT_LT(std::fabs(number(t[i][column(h, "Feed phase centre (wavelengths)")])), 1e-3);
    }
    // The page names the feed and draws it with the rim angle.
    const std::string page = read_file(dir.path / "table" / "vantorel-report.html");
    EXPECT_NE(page.find("Feed: the pattern gaussian.csv, its phase centre at the feed point"), std::string::npos);
    EXPECT_NE(page.find("rim angle TE = 20.00\u00b0"), std::string::npos);
}

TEST_F(FeedReport, CorrugatedHornsPhaseCentreBehindItsAperture) {
    // A horn of radius 2 wavelengths over the rows' 20-degree cone: the
    // phase centre 2.12 wavelengths behind the aperture with a slant length
    // of 6 wavelengths, 0.63 with 24.  Kept at its aperture's centre
    // (--phase-reference), the same phase centre and a phase loss.
    const struct {
        const char* horn;
        double d;
    } cases[] = {{"2w,6w", -2.12}, {"2w,24w", -0.63}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.horn);
        ASSERT_EQ(report(std::string("--corrugated-horn ") + c.horn + " -o placed").status, 0);
        ASSERT_EQ(report(std::string("--corrugated-horn ") + c.horn + " --phase-reference -o kept").status, 0);
        const auto p = geometry("placed"), k = geometry("kept");
        const size_t d = column(p[0], "Feed phase centre (wavelengths)"), ph = column(p[0], "Phase efficiency");
        for (size_t i = 1; i < 4; ++i) {
            EXPECT_NEAR(number(p[i][d]), c.d, 0.006);
            EXPECT_EQ(k[i][d], p[i][d]);
            EXPECT_GT(number(p[i][ph]), 0.995);
            // the phase centre maximises the phase efficiency
            EXPECT_LT(number(k[i][ph]), number(p[i][ph]) - 1e-3);
            // balanced: no cross-polarisation, no polarisation loss
            EXPECT_EQ(p[i][column(p[0], "Cross-polar peak (dB)")], "");
            EXPECT_EQ(p[i][column(p[0], "Polarisation efficiency")], "1.000000");
        }
    }
}

TEST_F(FeedReport, SizedRowsGainIsTheUniformGainTimesTheEfficiency) {
    // At 12 GHz in inches: G = (pi DM / lambda)^2 x aperture efficiency, the
    // horn 2 inches across its radius (2.032 wavelengths); without a size a
    // horn in the design's unit leaves the feed cells empty and says why.
    ASSERT_EQ(
        report("--corrugated-horn 2,8 --frequency 12 --unit in --no-diffraction --no-return-loss -o sized").status, 0);
    const auto s = geometry("sized");
    const double lambda_in = 0.2997925 / 12 / 0.0254;
    for (size_t i = 1; i < 4; ++i) {
        const double DM = number(s[i][0]), eff = number(s[i][column(s[0], "Aperture efficiency")]);
        EXPECT_NEAR(number(s[i][column(s[0], "Antenna gain (dBi)")]),
                    10 * std::log10(std::pow(PI_D * DM / lambda_in, 2) * eff), 0.002);
    }
    ASSERT_EQ(report("--corrugated-horn 2,8 -o unsized").status, 0);
    const auto u = geometry("unsized");
    EXPECT_EQ(u[1][column(u[0], "Aperture efficiency")], "");
    EXPECT_EQ(u[1][column(u[0], "Feed phase centre (wavelengths)")], "");
    EXPECT_NE(read_file(dir.path / "unsized" / "vantorel-report.html")
                  .find("a corrugated horn in the design's unit needs --frequency and --unit"),
              std::string::npos);
}

TEST(FeedReportSessions, SweptGaussianRowsKeepTheirFeed) {
    // An edge-taper sweep keeps its swept Gaussian: its rows' feed cells are
    // the Gaussian's (phase and polarisation 1, no phase centre) and the
    // page says so; the geometry rows before it take the horn.
    TempDir dir;
    const ProgramResult r =
        run_program(dir.path, {.program = VANTOREL_REPORT_EXE,
                               .args = std::string(SESSIONS_DIR) + "/analysis-edge-taper-sweep.out --corrugated-horn "
                                                                   "2w,8w --no-diffraction -o out"});
    ASSERT_EQ(r.status, 0) << r.err;
    bool analysis = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path / "out")) {
        const std::string name = entry.path().filename().string();
        if (name.find("-analysis.csv") == std::string::npos) continue;
        analysis = true;
        const auto a = csv_rows(read_file(entry.path()));
        const size_t d = column(a[0], "Feed phase centre (wavelengths)");
        for (size_t i = 1; i < a.size(); ++i) {
            EXPECT_EQ(a[i][d], "") << name << " row " << i;
            EXPECT_EQ(a[i][column(a[0], "Phase efficiency")], "1.000000");
        }
    }
    EXPECT_TRUE(analysis);
    EXPECT_NE(read_file(dir.path / "out" / "vantorel-report.html").find("keep the swept Gaussian feed"),
              std::string::npos);
}

}  // namespace
