#include "report/diffraction_rows.h"

#include <gtest/gtest.h>

#include <cmath>

// The analysis rows' antenna for the subreflector's diffraction, and what the
// page says of the rows left out.

namespace {

TEST(DiffractionRows, AnalysedAntennaInMetresAtTheRowsWavelength) {
    // The typical run's analysed design (inches) at 10 GHz: 10 in = 0.254 m,
    // the wavelength 0.2997925 m GHz / 10 GHz; a Gregorian told by its type
    // line or, without one, by FS < A.
    Design d;
    d.DM = 10.0, d.FM = 5.0735, d.DS = 2.3173, d.TE = 20.0 * M_PI / 180.0, d.A = 0.9632, d.FS = 2.0368, d.T = -1;
    const DualReflector a = analysed_antenna(d, 0.0254f, 10.0, 7.5);
    EXPECT_NEAR(a.DM, 0.254, 1e-8);
    EXPECT_NEAR(a.DS, 2.3173 * 0.0254, 1e-8);
    EXPECT_NEAR(a.wavelength, 0.02997925, 1e-9);
    EXPECT_NEAR(a.DM / a.wavelength, 8.472526, 1e-5);
    EXPECT_EQ(a.TE, d.TE);
    EXPECT_EQ(a.q, 7.5);
    EXPECT_FALSE(a.gregorian);
    d.T = 1;
    EXPECT_TRUE(analysed_antenna(d, 1.0f, 1.0, 1.0).gregorian);
    d.T = 0, d.A = 1.8493, d.FS = 1.1507;
    EXPECT_TRUE(analysed_antenna(d, 1.0f, 1.0, 1.0).gregorian);
}

TEST(DiffractionRows, NoteNamesTheRowsLeftOutAndWhy) {
    std::vector<DiffractionPattern> rows(4);
    rows[0].status = DiffractionStatus::computed;
    rows[1].status = DiffractionStatus::over_pair_cap, rows[1].pairs = 5.1e9;
    rows[2].status = DiffractionStatus::over_pair_cap, rows[2].pairs = 8.0e9;
    rows[3].status = DiffractionStatus::too_large;
    const std::string note = diffraction_note(rows, false);
    EXPECT_NE(note.find("row 4: the subreflector is more than 400 wavelengths"), std::string::npos) << note;
    EXPECT_NE(note.find("rows 2 and 3: up to 8e+09 pairs"), std::string::npos) << note;
    EXPECT_EQ(diffraction_note({rows[0]}, false), "");
    EXPECT_NE(diffraction_note({rows[0]}, true).find("--no-diffraction"), std::string::npos);
}

}  // namespace
