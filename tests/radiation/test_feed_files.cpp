// The feed pattern files: a Gaussian written here as a CSV table and as a
// full-circle cut file gives the Gaussian's efficiency factors; both
// components conventions of the cut file give the same feed; what the
// writer writes reads back; and every fault of a file is one line naming
// the file, the line and what was expected.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "../fuzz/feed_check.h"
#include "analysis/feed.h"
#include "radiation/feed_files.h"
#include "radiation/feed_patterns.h"
#include "report/efficiency.h"

namespace {

using cd = std::complex<double>;
constexpr double PI_D = std::numbers::pi;
constexpr double DEG = PI_D / 180;

double dB(double ratio) { return 10 * std::log10(ratio); }

// 20 log10 |a| as a table holds it: a null (the feed's back at 180 degrees)
// written as -400 dB.
double amplitude_dB(double a) { return std::max(20 * std::log10(a), -400.0); }

double gaussian_amplitude(double q, double t) { return (1 + std::cos(t)) / 2 * std::exp(-q * (1 - std::cos(t)) / 2); }

std::string line(const char* format, double a, double b = 0, double c = 0, double d = 0, double e = 0, double f = 0) {
    char buf[256];
    std::snprintf(buf, sizeof buf, format, a, b, c, d, e, f);
    return buf;
}

// A Gaussian of 12 dB edge taper at TE = 35 degrees, E-plane with a phase
// centre 1.5 wavelengths in front of the reference point (phase
// k d cos t), H-plane a narrower Gaussian with the same phase centre.
constexpr double TE_DEG = 35, D0 = 1.5, DS_DM = 0.12;
double q_E() { return q_of_edge_taper(TE_DEG * DEG, 12); }
double q_H() { return q_E() * 1.3; }
cd phase_of(double t) { return std::polar(1.0, 2 * PI_D * D0 * std::cos(t)); }
cd A_E(double t) { return gaussian_amplitude(q_E(), t) * phase_of(t); }
cd A_H(double t) { return gaussian_amplitude(q_H(), t) * phase_of(t); }

// The factors of the exact feed, and those of a file's, once each is
// placed at its phase centre.
FeedEfficiency placed_factors(const FeedPattern& f, double W) {
    PhaseCentre pc = phase_centre(f, TE_DEG * DEG);
    EXPECT_TRUE(pc.ok && !pc.on_bound);
    EXPECT_NEAR(pc.d, D0, 0.01);
    return feed_efficiency(placed_feed(f, pc.d), W, TE_DEG * DEG, DS_DM);
}

void expect_close(const FeedEfficiency& file, const FeedEfficiency& exact) {
    const double a[] = {file.spillover, file.polarisation, file.taper, file.phase, file.blockage, file.aperture};
    const double b[] = {exact.spillover, exact.polarisation, exact.taper, exact.phase, exact.blockage, exact.aperture};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(dB(a[i] / b[i]), 0, 0.005) << "factor " << i;
}

// The CSV at 0.25-degree steps (amplitudes 40 dB up, phases wrapped to
// [0, 360)), the cut file from -180 degrees with E_theta and E_phi, a third
// component and a cut at phi = 45 between the two used, and the arrays:
// every one gives the exact feed's factors.
TEST(FeedFiles, TabulatedPatternGivesTheFeedsFactors) {
    FeedPattern exact{[](double t) { return FeedPlanes{A_E(t), A_H(t)}; }, {}};
    FeedEfficiency want = placed_factors(exact, feed_whole_power(exact));
    // The balanced Gaussian's factors are the report's.
    {
        double q = q_E(), TE = TE_DEG * DEG;
        std::string csv = "Angle (deg),E-plane (dB),H-plane (dB),Note\n";
        for (int i = 0; i <= 720; ++i) {
            double t = 0.25 * i * DEG;
            csv += line("%.2f,%.10g,%.10g,x\n", 0.25 * i, amplitude_dB(gaussian_amplitude(q, t)) + 40,
                        amplitude_dB(gaussian_amplitude(q, t)) + 40);
        }
        FeedFile f = read_feed_file(csv, "g.csv");
        ASSERT_TRUE(f.ok) << f.error;
        EXPECT_TRUE(f.warnings.empty());
        FeedEfficiency e = feed_efficiency(sampled_pattern(f.feed), sampled_whole_power(f.feed), TE, DS_DM);
        Efficiency g = gaussian_efficiency(q, TE, DS_DM, 1);
        EXPECT_NEAR(dB(e.aperture / g.aperture), 0, 0.005);
        EXPECT_NEAR(dB(e.spillover / g.spillover), 0, 0.005);
        EXPECT_NEAR(dB(e.taper / g.taper), 0, 0.005);
        EXPECT_NEAR(dB(e.blockage / g.blockage), 0, 0.005);
        EXPECT_NEAR(e.phase, 1, 1e-14);
        EXPECT_NEAR(e.polarisation, 1, 1e-14);
    }
    std::string csv = "\"Angle (deg)\", E-plane (dB), H-plane (dB), E-plane phase (deg), H-plane phase (deg)\r\n";
    std::vector<double> angle;
    std::vector<cd> E, H;
    for (int i = 0; i <= 720; ++i) {
        double t = 0.25 * i * DEG;
        auto deg = [](cd v) { return std::fmod(std::arg(v) / DEG + 360, 360); };
        csv += line("%.2f,%.10g,%.10g,%.10g,%.10g\r\n", 0.25 * i, amplitude_dB(std::abs(A_E(t))) + 40,
                    amplitude_dB(std::abs(A_H(t))) + 40, deg(A_E(t)), deg(A_H(t)));
        if (i % 100 == 50) csv += "\r\n";  // blank lines are skipped
        angle.push_back(0.25 * i);
        E.push_back(A_E(t));
        H.push_back(A_H(t));
    }
    std::string cuts;
    for (double phi : {0.0, 45.0, 90.0}) {
        cuts += line("Gaussian horn, phi = %g\n", phi);
        cuts += line("%.1f %.2f %.0f %.1f 1 1 3\n", -180, 0.25, 1441, phi);
        double c = std::cos(phi * DEG), s = std::sin(phi * DEG);
        for (int i = -720; i <= 720; ++i) {
            double t = 0.25 * std::abs(i) * DEG;
            // E_theta = A_E cos phi, E_phi = -A_H sin phi; across the axis
            // the same point at phi + 180.
            double sign = i < 0 ? -1 : 1;
            cd Et = sign * A_E(t) * c, Ep = -sign * A_H(t) * s;
            cuts += line(" %.12E %.12E %.12E %.12E 7 -7\n", Et.real(), Et.imag(), Ep.real(), Ep.imag());
        }
    }
    FeedFile from_csv = read_feed_file(csv, "h.csv");
    FeedFile from_cuts = read_feed_file(cuts, "h.cut");
    FeedFile from_arrays = feed_from_arrays(angle, E, H, "arrays");
    for (const FeedFile* f : {&from_csv, &from_cuts, &from_arrays}) {
        ASSERT_TRUE(f->ok) << f->error;
        EXPECT_EQ(f->feed.angle_deg.size(), 721u);
        EXPECT_EQ(f->feed.angle_deg.back(), 180);
        EXPECT_TRUE(f->warnings.empty()) << f->warnings[0];
        expect_close(placed_factors(sampled_pattern(f->feed), sampled_whole_power(f->feed)), want);
    }
    EXPECT_EQ(from_cuts.cuts, "the cuts at phi = 0 (line 1) and phi = 90 (line 2887)");
}

// ICOMP 3 (co-polar along x at phi = 0) and ICOMP 1 of the same field give
// the same A_E and A_H, a Fortran D exponent read as E; the writer's file
// reads back to ten digits, and its text is the format.
TEST(FeedFiles, ComponentConventionsAndTheWriterAgree) {
    const cd aE[] = {{1, 0}, {0.5, 0.25}, {0.1, -0.2}, {0.01, 0}};
    const cd aH[] = {{1, 0}, {0.45, 0.3}, {-0.05, -0.1}, {0, 0.02}};
    // phi = 0: E_theta = A_E, E_phi = 0; phi = 90: E_theta = 0, E_phi = -A_H.
    std::string icomp1 = "E/H\n0 5 4 0 1 1 2\n", icomp3 = "co/cross\n0 5 4 0 3 1 2\n";
    for (const cd& v : aE) {
        icomp1 += line("%.17g %.17g 0 0\n", v.real(), v.imag());
        icomp3 += line("%.17g %.17g 0 0\n", v.real(), v.imag());
    }
    icomp1 += "E/H\n0 5 4 90 1 1 2\n";
    icomp3 += "co/cross\n0.0D+00 5.0D+00 4 9.0D+01 3 1 2\n";
    for (const cd& v : aH) {
        icomp1 += line("0 0 %.17g %.17g\n", -v.real(), -v.imag());
        icomp3 += line("%.17g %.17g 0 0\n", v.real(), v.imag());
    }
    FeedFile one = read_cut_file(icomp1, "1.cut"), three = read_cut_file(icomp3, "3.cut");
    ASSERT_TRUE(one.ok) << one.error;
    ASSERT_TRUE(three.ok) << three.error;
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(one.feed.E[i], aE[i]);
        EXPECT_EQ(one.feed.H[i], aH[i]);
        EXPECT_EQ(three.feed.E[i], aE[i]);
        EXPECT_EQ(three.feed.H[i], aH[i]);
        EXPECT_EQ(one.feed.angle_deg[i], 5.0 * static_cast<double>(i));
    }
    std::string written = write_cut_file("feed", 5, one.feed.E, one.feed.H);
    EXPECT_EQ(written.substr(0, written.find('\n', written.find('\n') + 1) + 1), "feed, phi = 0\n0 5 4 0 3 1 2\n");
    EXPECT_NE(written.find("feed, phi = 90\n0 5 4 90 3 1 2\n"), std::string::npos);
    FeedFile back = read_feed_file(written, "back.cut");
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_EQ(back.feed.angle_deg, one.feed.angle_deg);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_LE(std::abs(back.feed.E[i] - aE[i]), 5e-10 * std::abs(aE[i]));
        EXPECT_LE(std::abs(back.feed.H[i] - aH[i]), 5e-10 * std::abs(aH[i]));
    }
    // The axis values of E and H differ by more than 0.1 dB: a warning.
    std::string unbalanced = write_cut_file("feed", 5, std::vector<cd>{1.0, 0.5, 0.1}, std::vector<cd>{1.02, 0.5, 0.1});
    FeedFile w = read_feed_file(unbalanced, "u.cut");
    ASSERT_TRUE(w.ok);
    ASSERT_EQ(w.warnings.size(), 1u);
    EXPECT_EQ(w.warnings[0],
              "u.cut: the E- and H-plane differ on the axis by -0.17 dB and 0.0 degrees, expected the same value at "
              "theta = 0");
    FeedFile turned = read_feed_file(write_cut_file("feed", 5, std::vector<cd>{1.0, 0.5, 0.1},
                                                    std::vector<cd>{std::polar(1.0, 1.5 * DEG), 0.5, 0.1}),
                                     "p.cut");
    ASSERT_EQ(turned.warnings.size(), 1u);
    EXPECT_EQ(turned.warnings[0],
              "p.cut: the E- and H-plane differ on the axis by 0.00 dB and -1.5 degrees, expected the same value at "
              "theta = 0");
}

// ---------------------------------------------------------------------------
// Faults.

const char* const CSV_GOOD = "Angle (deg),E-plane (dB),H-plane (dB)\n0,0,0\n10,-3,-3.5\n20,-12,-13\n";
const char* const EXPECTED_COLUMNS =
    "expected the columns Angle (deg), E-plane (dB) and H-plane (dB), and E-plane phase (deg) and H-plane phase "
    "(deg) both or neither";

struct Bad {
    std::string text, error;
};

TEST(FeedFiles, EveryCsvFaultIsOneLine) {
    ASSERT_TRUE(read_feed_csv(CSV_GOOD, "f.csv").ok);
    const std::string head = "Angle (deg),E-plane (dB),H-plane (dB)\n";
    const Bad cases[] = {
        {"", std::string("f.csv: empty, ") + EXPECTED_COLUMNS},
        {"Angle (deg),E-plane (dB)\n0,0\n10,-3\n20,-9\n",
         std::string("f.csv: line 1: no column H-plane (dB), ") + EXPECTED_COLUMNS},
        {"Angle (deg),E-plane (dB),H-plane (dB),E-plane phase (deg)\n0,0,0,0\n10,-3,-3,0\n20,-9,-9,0\n",
         std::string("f.csv: line 1: column E-plane phase (deg) alone, ") + EXPECTED_COLUMNS},
        {"Angle (deg),E-plane (dB),H-plane (dB),E-plane (dB)\n",
         "f.csv: line 1: column E-plane (dB) twice, expected each column once"},
        {head + "0,0,0\n10,-3\n20,-12,-13\n", "f.csv: line 3: 2 fields, expected 3 as in the header"},
        {head + "0,0,0\n10,abc,-3\n20,-12,-13\n", "f.csv: line 3: \"abc\" in column E-plane (dB), expected a number"},
        {head + "0,0,0\n10,-3,\n20,-12,-13\n", "f.csv: line 3: \"\" in column H-plane (dB), expected a number"},
        {head + "0,0,0\n10,-3,nan\n20,-12,-13\n",
         "f.csv: line 3: \"nan\" in column H-plane (dB), expected a finite number"},
        {head + "1,0,0\n10,-3,-3\n20,-12,-13\n", "f.csv: line 2: first angle 1, expected 0"},
        {head + "0,0,0\n10,-3,-3\n5,-12,-13\n", "f.csv: line 4: angle 5 after 10, expected angles that increase"},
        {head + "0,0,0\n10,-3,-3\n\n10,-12,-13\n", "f.csv: line 5: angle 10 repeated, expected angles that increase"},
        {head + "0,0,0\n10,-3,-3\n181,-12,-13\n", "f.csv: line 4: angle 181, expected at most 180"},
        {head + "0,0,0\n10,-3,-3\n", "f.csv: 2 angles, expected at least 3"},
    };
    for (const Bad& b : cases) {
        FeedFile f = read_feed_csv(b.text, "f.csv");
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.error, b.error);
    }
}

// A cut file of two cuts of three samples each, with the parameter lines
// and the sample lines given.
std::string cuts(const std::string& p0, const std::string& p90,
                 const std::string& rows0 = "1 0 0 0\n0.5 0 0 0\n0.1 0 0 0\n",
                 const std::string& rows90 = "1 0 0 0\n0.5 0 0 0\n0.1 0 0 0\n") {
    return "horn, phi = 0\n" + p0 + "\n" + rows0 + "horn, phi = 90\n" + p90 + "\n" + rows90;
}

TEST(FeedFiles, EveryCutFileFaultIsOneLine) {
    const std::string P0 = "0 10 3 0 3 1 2", P90 = "0 10 3 90 3 1 2";
    ASSERT_TRUE(read_cut_file(cuts(P0, P90), "c.cut").ok) << read_cut_file(cuts(P0, P90), "c.cut").error;
    const std::string ROWS = "1 0 0 0\n0.5 0 0 0\n0.1 0 0 0\n";
    const Bad cases[] = {
        {cuts("0 10 3 0 2 1 2", P90), "c.cut: line 2: expected ICOMP 1 or 3, found 2"},
        {cuts("0 10 3 0 3 2 2", P90), "c.cut: line 2: expected ICUT 1, found 2"},
        {cuts(P0, "0 10 3 90 3 1 4"), "c.cut: line 7: expected NCOMP 2 or 3, found 4"},
        {cuts("0 10 3 0 3 1", P90), "c.cut: line 2: 6 fields, expected the 7 of V_INI V_INC V_NUM C ICOMP ICUT NCOMP"},
        {cuts("0 x 3 0 3 1 2", P90), "c.cut: line 2: \"x\" for V_INC, expected a finite number"},
        {cuts("0 10 2.5 0 3 1 2", P90), "c.cut: line 2: V_NUM 2.5, expected a whole number of samples, 1 or more"},
        {cuts(P0, "0 10 3 45 3 1 2"), "c.cut: no cut at phi = 90"},
        {cuts("0 10 3 1e-5 3 1 2", P90), "c.cut: no cut at phi = 0"},
        {cuts(P0, "0 10 4 90 3 1 2"),
         "c.cut: line 10: the file ends after 3 of the 4 lines of the cut at line 6, expected 4"},
        {cuts("0 10 4 0 3 1 2", P90),
         "c.cut: line 6: \"horn,\" in sample 4 of 4 of the cut at line 1, expected a number"},
        {cuts(P0, P90, "1 0 0 0\n0.5 0 0\n0.1 0 0 0\n"),
         "c.cut: line 4: 3 numbers in sample 2 of 3 of the cut at line 1, expected 4 (NCOMP 2 complex values as real "
         "and imaginary parts)"},
        {cuts(P0, P90, ROWS, "1 0 0 0\n0.5 0 0 0\n0.1 inf 0 0\n"),
         "c.cut: line 10: \"inf\" in sample 3 of 3 of the cut at line 6, expected a finite number"},
        {cuts(P0, "0 5 3 90 3 1 2"),
         "c.cut: line 7: theta from 0 in steps of 5, 3 samples, expected those of the cut at phi = 0 (line 2)"},
        {cuts("5 10 3 0 3 1 2", "5 10 3 90 3 1 2"),
         "c.cut: line 2: no theta = 0 among V_INI + i V_INC, expected the samples to include theta = 0"},
        {cuts("20 -10 3 0 3 1 2", "20 -10 3 90 3 1 2"),
         "c.cut: line 2: V_INC -10, expected a positive step (angles that increase)"},
        {cuts("-10 10 3 0 3 1 2", "-10 10 3 90 3 1 2"), "c.cut: line 2: 2 samples from theta = 0, expected at least 3"},
        {cuts("0 100 3 0 3 1 2", "0 100 3 90 3 1 2"), "c.cut: line 2: theta up to 200, expected at most 180"},
        {cuts(P0, P90, "0 0 0 0\n0 0 0 0\n0 0 0 0\n", "0 0 0 0\n0 0 0 0\n0 0 0 0\n"),
         "c.cut: every amplitude zero, expected a pattern"},
        {"", "c.cut: no cut, expected a line of text and the line V_INI V_INC V_NUM C ICOMP ICUT NCOMP"},
        {"title\n",
         "c.cut: line 1: the file ends after a cut's text line, expected the line V_INI V_INC V_NUM C ICOMP "
         "ICUT NCOMP"},
    };
    for (const Bad& b : cases) {
        FeedFile f = read_cut_file(b.text, "c.cut");
        EXPECT_FALSE(f.ok);
        EXPECT_EQ(f.error, b.error);
    }
    // Arrays: the same rules, the sample named.
    const std::vector<cd> v{1.0, 0.5, 0.1};
    EXPECT_EQ(feed_from_arrays(std::vector<double>{0, 10, 10}, v, v, "feed").error,
              "feed: sample 2: angle 10 repeated, expected angles that increase");
    EXPECT_EQ(feed_from_arrays(std::vector<double>{0, 10, 20}, v, std::vector<cd>{1.0, NAN, 0.1}, "feed").error,
              "feed: sample 1: a value that is not finite, expected finite numbers");
}

// Told apart by content: a second line of seven numbers is a cut file, a
// comma on the first line otherwise a CSV table.
TEST(FeedFiles, CsvAndCutFileToldApartByContent) {
    EXPECT_TRUE(read_feed_file(CSV_GOOD, "f").ok);
    EXPECT_TRUE(read_feed_file(cuts("0 10 3 0 3 1 2", "0 10 3 90 3 1 2"), "f").ok);
    // A cut file whose title holds a comma is still a cut file.
    EXPECT_EQ(read_feed_file(cuts("0 10 3 0 3 1 3", "0 10 3 90 3 1 2"), "f").error,
              "f: line 3: 4 numbers in sample 1 of 3 of the cut at line 1, expected 6 (NCOMP 3 complex values as real "
              "and imaginary parts)");
    EXPECT_EQ(
        read_feed_file("Angle (deg);E-plane (dB)\n", "f").error,
        "f: line 1: the file ends after a cut's text line, expected the line V_INI V_INC V_NUM C ICOMP ICUT NCOMP");
}

// The fuzz target's seeds (good files of both kinds, made by this code or
// written from the model) and the inputs it found harmful
// (tests/fuzz/feed-regressions), under the fuzz target's checks.
TEST(FeedFiles, FuzzSeedsAndFindingsHoldTogether) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const char* dir : {FEED_SEEDS_DIR, FEED_REGRESSIONS_DIR})
        if (fs::is_directory(dir))
            for (const auto& e : fs::directory_iterator(dir))
                if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
    EXPECT_GE(files.size(), 3u);
    for (const fs::path& p : files) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(feed_check::feed_files_hold_together(text.str()), "") << p;
        if (p.parent_path() == fs::path(FEED_SEEDS_DIR)) {
            EXPECT_TRUE(read_feed_file(text.str(), "seed").ok) << p;
        }
    }
}

}  // namespace
