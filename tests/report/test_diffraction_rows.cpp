#include "report/diffraction_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "feed_integrals.h"
#include "report_files.h"

// The analysis rows' antenna for the subreflector's diffraction, and what the
// page says of the rows left out.

namespace {

TEST(DiffractionRows, AnalysedAntennaInMetresAtTheRowsWavelength) {
    // The typical run's analysed design (inches) at 10 GHz: 10 in = 0.254 m,
    // the wavelength 0.2997925 m GHz / 10 GHz; a Gregorian told by its
    // shape, FS < A (an ellipse), whatever its type line says; FS/A not a
    // number is a hyperboloid.
    Design d;
    d.DM = 10.0, d.FM = 5.0735, d.DS = 2.3173, d.TE = 20.0 * M_PI / 180.0, d.A = 0.9632, d.FS = 2.0368, d.T = -1;
    const Antenna a = analysed_antenna(d, 0.0254f, 10.0, 7.5);
    EXPECT_NEAR(a.DM, 0.254, 1e-8);
    EXPECT_NEAR(a.DS, 2.3173 * 0.0254, 1e-8);
    EXPECT_NEAR(a.wavelength, 0.02997925, 1e-9);
    EXPECT_NEAR(a.DM / a.wavelength, 8.472526, 1e-5);
    EXPECT_EQ(a.TE, d.TE);
    EXPECT_EQ(a.feed.gaussian.q, 7.5);
    EXPECT_FALSE(a.gregorian);
    d.T = 1;  // a type that contradicts the shape: the shape decides
    EXPECT_FALSE(analysed_antenna(d, 1.0f, 1.0, 1.0).gregorian);
    d.T = 0, d.A = 1.8493, d.FS = 1.1507;
    EXPECT_TRUE(analysed_antenna(d, 1.0f, 1.0, 1.0).gregorian);
    d.T = -1;
    EXPECT_TRUE(analysed_antenna(d, 1.0f, 1.0, 1.0).gregorian);
    d.A = Design::UNKNOWN;
    EXPECT_FALSE(analysed_antenna(d, 1.0f, 1.0, 1.0).gregorian);
}

TEST(DiffractionRows, NoteNamesTheRowsLeftOutAndWhy) {
    std::vector<DiffractionPattern> rows(5);
    rows[0].status = DiffractionStatus::computed;
    rows[1].status = DiffractionStatus::over_pair_cap, rows[1].pairs = 5.1e9;
    rows[2].status = DiffractionStatus::over_pair_cap, rows[2].pairs = 8.0e9;
    rows[3].status = DiffractionStatus::too_large;
    rows[4].status = DiffractionStatus::too_small;
    const std::string note = diffraction_note(rows, false);
    EXPECT_NE(note.find("row 5: the subreflector is less than 5 wavelengths"), std::string::npos) << note;
    EXPECT_NE(note.find("row 4: the subreflector is more than 400 wavelengths"), std::string::npos) << note;
    EXPECT_NE(note.find("rows 2 and 3: up to 8e+09 pairs"), std::string::npos) << note;
    EXPECT_EQ(diffraction_note({rows[0]}, false), "");
    EXPECT_NE(diffraction_note({rows[0]}, true).find("--no-diffraction"), std::string::npos);
}

#ifndef DIFFRACTION_LIGHT_ONLY

TEST(DiffractionEndToEnd, ColumnsOfASubreflectorOfAHundredWavelengths) {
    // The typical design (DM 10 in, DS 2.317261 in, TE 20 degrees) at 490
    // and 508 GHz, 96 and 100 wavelengths across, with a 40-degree feed at
    // 12 dB (12 dB down at TE): checked against the feed's own pattern
    // P = ((1 + cos t)/2)^2 exp(-q (1 - cos t)) and the aperture method's gain.
    TempDir dir;
    ASSERT_EQ(
        run_vantorel(dir.path, "1\n1\n-1\n1\n1\n3\n20\n10, 12, 1\nyes\n10\n1\n1\n1\n40,12\n490,508,18\n0\n0\n0\n"), 0);
    for (const bool off : {false, true}) {
        const std::string out = off ? "off" : "on";
        ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE,
                                         .args = std::string(off ? "--no-diffraction " : "") + "-o " + out,
                                         .out_file = "report.txt",
                                         .err_file = "report-errors.txt"})
                      .status,
                  0);
        const auto csv = csv_rows(read_file(dir.path / out / "table-02-analysis.csv"));
        ASSERT_EQ(csv.size(), 3u);
        ASSERT_EQ(csv[0].size(), 20u);  // the budget's six, then the feed's three
        EXPECT_EQ(csv[0][8], "Antenna gain, PO subreflector (dBi)");
        const auto pattern = csv_rows(read_file(dir.path / out / "table-02-pattern.csv"));
        if (off) {
            for (size_t i = 1; i < 3; ++i)
                for (size_t j = 8; j < 11; ++j) EXPECT_EQ(csv[i][j], "") << i << " " << j;
            for (size_t i = 1; i < pattern.size(); ++i) EXPECT_EQ(pattern[i][3] + pattern[i][4] + pattern[i][5], "");
            EXPECT_NE(read_file(dir.path / out / "vantorel-report.html").find("--no-diffraction"), std::string::npos);
            continue;
        }
        // The feed's power outside the subreflector's cone TE, by Simpson's rule.
        const double t2 = 20.0 * M_PI / 180.0, c2 = (1 + std::cos(t2)) / 2;
        const double q = (1.2 * std::log(10.0) + 2 * std::log(c2)) / (1 - std::cos(t2));
        auto P = [&](double t) { return gaussian_power(q, t) * std::sin(t); };
        const double spill = 1 - simpson(P, 0, 20.0 * M_PI / 180.0) / simpson(P, 0, M_PI);
        for (size_t i = 1; i < 3; ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            const double aperture = number(csv[i][4]), po = number(csv[i][8]);
            // the diffraction loss: about 0.14 dB at 100 wavelengths with this taper
            EXPECT_GT(aperture - po, 0.08);
            EXPECT_LT(aperture - po, 0.25);
            EXPECT_NEAR(number(csv[i][9]), spill, 2e-3);
            EXPECT_GT(number(csv[i][10]), 0.002);
            EXPECT_LT(number(csv[i][10]), 0.02);
            // the pattern: E- and H-plane on the axis are the gain, no cross-polar field there
            size_t first = 0;
            while (first < pattern.size() && pattern[first][0] != csv[i][0]) ++first;
            ASSERT_LT(first, pattern.size());
            EXPECT_EQ(number(pattern[first][1]), 0.0);
            EXPECT_NEAR(number(pattern[first][3]), po, 0.0015);
            EXPECT_NEAR(number(pattern[first][4]), po, 0.0015);
            EXPECT_EQ(pattern[first][5], "");
            // off the axis the cross-polar gain is far below the co-polar
            EXPECT_LT(number(pattern[first + 5][5]), number(pattern[first + 5][3]) - 30.0);
        }
    }
}

#endif

}  // namespace
