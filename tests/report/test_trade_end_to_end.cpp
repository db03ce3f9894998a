// The subreflector trade in one table: every sized geometry row gets the PO
// gain, both PO spillovers, the PO return loss and its VSWR, equal to what
// the console's own analysis of that row gives; the banner ranks the rows
// by the PO gain and, where it does not decide, by the return loss.
#include <gtest/gtest.h>

#include <algorithm>

#include "report_files.h"

namespace {

// A 3 m Cassegrain (FM 1.05 m, feed angle 12 degrees), DS from 0.125 to
// 0.3 m in steps of 0.025 (no condition, case 6); then the analysis of the
// row DS = `ds` in metres at 12 GHz with the console's feed choice 2, an
// edge taper of 12 dB.
std::string ds_sweep_with_analysis_of(const char* ds) {
    return std::string("1\n6\n-1\n3\n3\n1.05\n12\n0.125,0.3,0.025\nyes\n") + ds + "\n4\n1\n2\n12\n12,12,1\n0\n0\n0\n";
}

const char* const TRADE[] = {"Antenna gain, PO subreflector (dBi)", "Subreflector spillover, PO", "Main spillover, PO",
                             "PO return loss (dB)", "PO VSWR"};

// Rows 2 (DS 0.15 m) and 8 (DS 0.3 m): the geometry row's five cells are
// the analysis row's, digit for digit; the console printed 17.14 and 21.27.
TEST(SubreflectorTrade, GeometryRowsCarryTheAnalysisFigures) {
    const struct {
        const char* ds;
        size_t row;
        const char* return_loss;
    } cases[] = {{"0.15", 2, "17.14"}, {"0.3", 8, "21.27"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ds);
        TempDir dir;
        ASSERT_EQ(run_vantorel(dir.path, ds_sweep_with_analysis_of(c.ds)), 0) << read_file(dir.path / "errors.txt");
        ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .args = "--frequency 12 --unit m --edge-taper 12"})
                      .status,
                  0);
        const auto geometry = csv_rows(read_file(dir.path / "table-01-geometry.csv"));
        const auto analysis = csv_rows(read_file(dir.path / "table-02-analysis.csv"));
        ASSERT_EQ(geometry.size(), 9u);
        ASSERT_EQ(analysis.size(), 2u);
        for (const char* title : TRADE) {
            const std::string g = geometry[c.row][column(geometry[0], title)];
            EXPECT_FALSE(g.empty()) << title;
            EXPECT_EQ(g, analysis[1][column(analysis[0], title)]) << title;
        }
        EXPECT_EQ(geometry[c.row][column(geometry[0], "PO return loss (dB)")], c.return_loss);
        // Every row has all five.
        for (size_t i = 1; i < geometry.size(); ++i)
            for (const char* title : TRADE) EXPECT_FALSE(geometry[i][column(geometry[0], title)].empty()) << i;
    }
}

// The rows are computed side by side, one on each worker: the same table
// byte for byte on one worker, on two and on three (a last batch of two).
TEST(SubreflectorTrade, RowsDoNotDependOnTheNumberOfWorkers) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, "1\n6\n-1\n3\n3\n1.05\n12\n0.125,0.3,0.025\nno\n0\n0\n"), 0);
    std::string first;
    for (const char* workers : {"1", "2", "3"}) {
        SCOPED_TRACE(workers);
        const std::string out = std::string("w") + workers;
        ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE,
                                         .args = "--frequency 12 --unit m --edge-taper 12 -o " + out,
                                         .setup = std::string("export VANTOREL_THREADS=") + workers})
                      .status,
                  0);
        const std::string table = read_file(dir.path / out / "table-01-geometry.csv");
        ASSERT_EQ(csv_rows(table).size(), 9u);
        if (first.empty()) first = table;
        EXPECT_EQ(table, first);
    }
}

// The banner.  On the sweep above the PO gain is flat within 0.05 dB: the
// return loss decides, DS 0.3 m (21.27 dB), where the aperture method alone
// would name the smallest subreflector.  On a 6 m antenna (FM 2.1 m) with
// DS 0.125, 0.5625 and 1 m the PO gains are 56.141, 56.234 and 55.988 dBi:
// the PO gain decides, the middle row, neither the aperture method's row
// nor the best return loss's.
TEST(SubreflectorTrade, BannerRanksByWhatTheAntennaDoes) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, "1\n6\n-1\n3\n3\n1.05\n12\n0.125,0.3,0.025\nno\n0\n"
                                     "1\n6\n-1\n3\n6\n2.1\n12\n0.125,1,0.4375\nno\n0\n0\n"),
              0);
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .args = "--frequency 12 --unit m --edge-taper 12"})
                  .status,
              0);
    const std::string page = read_file(dir.path / "vantorel-report.html");
    EXPECT_NE(page.find("<p class=\"best\">Antenna gain, PO subreflector (dBi) does not decide: rows 1 to 8 are within "
                        "0.05 dB of the best; row 8 (DS = 0.3000) has the best PO return loss, 21.27 dB."),
              std::string::npos);
    EXPECT_NE(page.find("<p class=\"best\">Best design by Antenna gain, PO subreflector (dBi): row 2 (DS = 0.5625), "
                        "56.234 dBi."),
              std::string::npos);
    const auto six = csv_rows(read_file(dir.path / "table-02-geometry.csv"));
    const size_t po = column(six[0], TRADE[0]), ap = column(six[0], "Antenna gain (dBi)"),
                 rl = column(six[0], "PO return loss (dB)");
    // (The quarter-wavelength grid of the subreflector's currents gave
    // 56.141, 56.234 and 55.988; its Gauss-Legendre rings move the
    // 5-wavelength subreflector's figure by 0.013 dB.)
    EXPECT_NEAR(std::stod(six[1][po]), 56.141, 0.02);
    EXPECT_NEAR(std::stod(six[2][po]), 56.234, 0.02);
    EXPECT_NEAR(std::stod(six[3][po]), 55.988, 0.02);
    // The aperture method favours the smallest subreflector, the return
    // loss the largest.
    EXPECT_GT(std::stod(six[1][ap]), std::stod(six[2][ap]));
    EXPECT_GT(std::stod(six[3][rl]), std::stod(six[2][rl]));
    // Without the PO gain the aperture gain ranks.
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE,
                                     .args = "--frequency 12 --unit m --edge-taper 12 --no-diffraction -o off"})
                  .status,
              0);
    const std::string off = read_file(dir.path / "off/vantorel-report.html");
    EXPECT_NE(off.find("<p class=\"best\">Best design by Antenna gain (dBi): row 1 (DS = 0.1250)"), std::string::npos);
    EXPECT_NE(off.find("was switched off (--no-diffraction)"), std::string::npos);
}

// --no-diffraction and --no-return-loss empty their cells and say so; a
// subreflector above 400 wavelengths gets no return loss, named in a note.
TEST(SubreflectorTrade, SwitchedOffAndOutOfRangeCellsStayEmpty) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, "1\n6\n-1\n3\n3\n1.05\n12\n0.125,0.3,0.025\nno\n0\n"), 0);
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE,
                                     .args = "--frequency 12 --unit m --no-diffraction --no-return-loss"})
                  .status,
              0);
    auto rows = csv_rows(read_file(dir.path / "table-01-geometry.csv"));
    for (size_t i = 1; i < rows.size(); ++i)
        for (const char* title : TRADE) EXPECT_EQ(rows[i][column(rows[0], title)], "") << title;
    std::string page = read_file(dir.path / "vantorel-report.html");
    EXPECT_NE(page.find("--no-return-loss"), std::string::npos);
    // At 450 GHz the 0.3 m subreflector is 450 wavelengths across, 0.25 m
    // 375: no PO return loss (nor PO gain) for rows 7 and 8 only.
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE,
                                     .args = "--frequency 450 --unit m --no-diffraction -o high"})
                  .status,
              0);
    rows = csv_rows(read_file(dir.path / "high/table-01-geometry.csv"));
    const size_t rl = column(rows[0], "PO return loss (dB)");
    for (size_t i = 1; i <= 6; ++i) EXPECT_FALSE(rows[i][rl].empty()) << i;
    EXPECT_EQ(rows[7][rl], "");
    EXPECT_EQ(rows[8][rl], "");
    page = read_file(dir.path / "high/vantorel-report.html");
    EXPECT_NE(page.find("PO return loss not computed in rows 7 and 8: the subreflector is more than 400 wavelengths"),
              std::string::npos);
}

size_t occurrences(const std::string& s, const std::string& part) {
    size_t n = 0;
    for (size_t p = s.find(part); p != std::string::npos; p = s.find(part, p + 1)) ++n;
    return n;
}

// A table of 4,001 rows (DM 10 to 14 in steps of 0.001, the typical
// Cassegrain): the CSV holds every row, the page every third (1,335 with the
// last, 1,337 with the banner's and the most efficient row) and says so, and
// no chart series has more than 2,000 points.
TEST(LargeTables, PageShowsEveryKthRowAndTheCsvAll) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, "1\n1\n-1\n1\n1\n3\n20\n10,14,0.001\nno\n0\n0\n"), 0);
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE}).status, 0);
    EXPECT_EQ(csv_rows(read_file(dir.path / "table-01-geometry.csv")).size(), 4002u);
    const std::string page = read_file(dir.path / "vantorel-report.html");
    const size_t table = page.find("<table class=\"data\">");
    ASSERT_NE(table, std::string::npos);
    const std::string rows = page.substr(table, page.find("</table>", table) - table);
    const size_t shown = occurrences(rows, "<tr") - 1;  // the heading's row
    EXPECT_GE(shown, 1335u);
    EXPECT_LE(shown, 1337u);
    EXPECT_NE(page.find(std::to_string(shown) + " of 4001 rows shown; every row is in table-01-geometry.csv"),
              std::string::npos);
    EXPECT_NE(rows.find("<td>10.0000</td>"), std::string::npos);  // the first row
    EXPECT_NE(rows.find("<td>14.0000</td>"), std::string::npos);  // the last
    EXPECT_EQ(rows.find("<td>10.0010</td>"), std::string::npos);  // the second is left out
    for (size_t at = page.find("<polyline points=\""); at != std::string::npos;
         at = page.find("<polyline points=\"", at + 1)) {
        const std::string points = page.substr(at, page.find("\"/>", at) - at);
        EXPECT_LE(occurrences(points, ","), 2000u);
    }
}

}  // namespace
