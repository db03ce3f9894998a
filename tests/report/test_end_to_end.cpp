// The report of a vantorel.out that the real vantorel writes for a session
// with both catalogues and two analyses: one section per table, the charts
// and drawings each table calls for, and CSV files holding exactly the
// values the tables print.
#include <gtest/gtest.h>

#include <sstream>

#include "report_files.h"

namespace {

// Typical run: no condition, case 1, Cassegrain, DM 10..12 with LM 1, LS 3,
// feed angle 20; analysis of DM 10 in inches over 10..12 GHz.  Then minimum
// blockage case 1, Cassegrain, feed diameter 3, DM 100..120 with FM 40,
// LM 10; analysis of DM 100 in cm over feed beamwidths 15..25 at 10 GHz.
// Then minimum blockage case 2, Gregorian, phase centre 0.7 inside the feed,
// FM 38..42 with DM 100 and feed angle 3.694; no analysis.
const char* SESSION =
    "1\n1\n-1\n1\n1\n3\n20\n10,12,1\nyes\n10\n1\n1\n1\n20,10\n10,12,1\n0\n0\n"
    "2\n1\n-1\n3\n0\n1\n40\n10\n100,120,10\nyes\n100\n2\n2\n10\n10\n15,25,5\n0\n0\n"
    "2\n2\n1\n3\n1\n0.7\n2\n100\n3.694\n38,42,2\nno\n0\n"
    "0\n";

// Blocks of consecutive lines made only of numbers: the table rows, in file
// order, as whitespace-separated texts.
std::vector<std::vector<std::vector<std::string>>> printed_rows(const std::string& out) {
    std::vector<std::vector<std::vector<std::string>>> blocks;
    bool in_block = false;
    for (const std::string& line : split_lines(out)) {
        std::istringstream s(line);
        std::vector<std::string> tokens;
        bool numeric = true;
        for (std::string t; s >> t;) {
            char* end = nullptr;
            std::strtod(t.c_str(), &end);
            numeric = numeric && *end == '\0';
            tokens.push_back(t);
        }
        if (numeric && !tokens.empty()) {
            if (!in_block) blocks.emplace_back();
            blocks.back().push_back(tokens);
            in_block = true;
        } else {
            in_block = false;
        }
    }
    return blocks;
}

}  // namespace

TEST(ReportOfRealRun, SectionsChartsDrawingsAndCsvMatchTheTables) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, SESSION), 0) << read_file(dir.path / "errors.txt");
    // Default input and output: vantorel.out and the current directory.
    ASSERT_EQ(run_program(dir.path,
                          {.program = VANTOREL_REPORT_EXE, .out_file = "report.txt", .err_file = "report-errors.txt"})
                  .status,
              0);
    EXPECT_EQ(read_file(dir.path / "report-errors.txt"), "");
    std::string page = read_file(dir.path / "vantorel-report.html");

    // Geometry, analysis, geometry, analysis, geometry; a no-condition row
    // has 5 solved columns, a minimum-blockage row 6, and each geometry table
    // an efficiency chart; an analysis has a return-loss and a gain chart and
    // a drawing of the design analysed; 3 rows give 3 drawings.
    struct Expect {
        const char* csv;
        size_t rows;
        const char* first_title;  // first CSV column: quantity and unit
    };
    const Expect tables[] = {
        {"table-01-geometry.csv", 3, "Main reflector diameter DM (in)"},
        {"table-02-analysis.csv", 3, "Frequency (GHz)"},
        {"table-03-geometry.csv", 3, "Main reflector diameter DM (cm)"},
        {"table-04-analysis.csv", 3, "Feed beamwidth (deg)"},
        {"table-05-geometry.csv", 3, "Main focal length FM (length unit)"},
    };
    EXPECT_EQ(count_of(page, "<section"), 5u);
    // (each analysis: return loss, gain and the antenna noise temperature against elevation)
    EXPECT_EQ(count_of(page, "<svg class=\"chart\""), 6u + 3 + 7 + 3 + 7);
    EXPECT_EQ(count_of(page, "<svg class=\"drawing\""), 3u + 1 + 3 + 1 + 3);
    EXPECT_NE(page.find("Feed Half subtended angle:       20.00"), std::string::npos);
    // The feed line as a sentence, not as printed.
    EXPECT_NE(page.find("Feed: beamwidth 20.000\u00b0 at 10.00 dB, far-field gain 24.82 dBi."), std::string::npos);
    EXPECT_EQ(page.find("Beamwidth:    20.000 Level dB:   10.00"), std::string::npos);
    EXPECT_NE(page.find("Phase center behind aperture    0.7000"), std::string::npos);
    // A page that needs no JavaScript: no script and no event handler.
    EXPECT_EQ(page.find("<script"), std::string::npos);
    EXPECT_EQ(page.find(" onload="), std::string::npos);

    auto printed = printed_rows(read_file(dir.path / "vantorel.out"));
    ASSERT_EQ(printed.size(), 5u);
    for (size_t t = 0; t < 5; ++t) {
        SCOPED_TRACE(tables[t].csv);
        auto csv = csv_rows(read_file(dir.path / tables[t].csv));
        ASSERT_EQ(csv.size(), tables[t].rows + 1);
        EXPECT_EQ(csv[0][0], tables[t].first_title);
        ASSERT_EQ(printed[t].size(), tables[t].rows);
        // The printed values, then (geometry) the four efficiency factors
        // and the first sidelobe, (analysis) gain, beamwidth, sidelobe and VSWR,
        // then the gain and the two spillovers with the subreflector by PO and
        // the budget's six;
        // last the feed's phase and polarisation efficiency and cross-polar peak.
        size_t extra = t % 2 == 0 ? 8 : 16;
        for (size_t i = 0; i < tables[t].rows; ++i) {
            ASSERT_EQ(csv[i + 1].size(), printed[t][i].size() + extra) << "row " << i + 1;
            EXPECT_EQ(std::vector<std::string>(csv[i + 1].begin(), csv[i + 1].end() - static_cast<long>(extra)),
                      printed[t][i])
                << "row " << i + 1;
        }
    }
    // Every column is named with its unit.
    EXPECT_EQ(
        csv_rows(read_file(dir.path / "table-03-geometry.csv"))[0],
        (std::vector<std::string>{"Main reflector diameter DM (cm)", "Feed to subreflector vertex LS (cm)",
                                  "Subreflector diameter DS (cm)", "Subreflector semi-axis A (cm)",
                                  "Subreflector half focal distance FS (cm)", "Feed half subtended angle TE (deg)",
                                  "Total length TL (cm)", "Spillover efficiency", "Taper efficiency",
                                  "Blockage efficiency", "Aperture efficiency", "First sidelobe (dB)",
                                  "Phase efficiency", "Polarisation efficiency", "Cross-polar peak (dB)"}));
    EXPECT_EQ(csv_rows(read_file(dir.path / "table-02-analysis.csv"))[0],
              (std::vector<std::string>{"Frequency (GHz)", "PO return loss (dB)", "GO return loss (dB)", "Feed gain at subreflector (dB)",
                                        "Antenna gain (dBi)", "Half-power beamwidth (deg)", "First sidelobe (dB)",
                                        "PO VSWR", "Antenna gain, PO subreflector (dBi)", "Subreflector spillover, PO",
                                        "Main spillover, PO", "Antenna noise temperature (K)", "G/T (dB/K)",
                                        "Surface loss (dB)", "Surface rms for 0.1 dB (in)",
                                        "Sidelobe envelope margin (dB)", "Sidelobe envelope worst angle (deg)",
                                        "Phase efficiency", "Polarisation efficiency",
                                        "Cross-polar peak (dB)"}));
}

TEST(ReportOfRealRun, WritesIntoTheOutputDirectoryFromANamedFile) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, SESSION), 0);
    std::filesystem::rename(dir.path / "vantorel.out", dir.path / "run.out");
    const std::string args = shell_quoted(dir.path / "run.out") + " -o " + shell_quoted(dir.path / "report");
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .args = args, .out_file = "/dev/null"}).status, 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path / "report" / "vantorel-report.html"));
    EXPECT_TRUE(std::filesystem::exists(dir.path / "report" / "table-05-geometry.csv"));
    EXPECT_FALSE(std::filesystem::exists(dir.path / "table-01-geometry.csv"));
}
