// The design an analysis ran on: drawn in its own section, said to come
// from its geometry table only when it is one of the table's rows, and its
// rows above 400 wavelengths, where the analysis skips the physical optics,
// shown as not computed.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>

#include "report/evaluate.h"
#include "report/parse.h"
#include "report_files.h"

TEST(AnalysedDesign, ElectricalSizeDecidesWhetherPhysicalOpticsRan) {
    // DM 10 has DS 2.3173 in: 2.3173 x 0.0254 m x f / 0.2997925 m GHz is
    // 399.74 wavelengths at 2036 GHz (analysed) and 400.52 at 2040 GHz (not);
    // the design solved again has DS within half a printed digit of it (0.01).
    // A PO return loss of 0.00 below 400 wavelengths is a result like any
    // other; the size, not the printed value, tells.
    const std::string text = TYPICAL_GEOMETRY +
                             " Main reflector diameter:   10.0000\n"
                             " Length units: in.\n"
                             " Beamwidth:    20.000 Level dB:   10.00 Gain dB:   24.82\n"
                             "\n"
                             " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB\n"
                             "\n"
                             "   10.0000      0.00     19.35    11.16\n"
                             " 2036.0000     38.20     38.22    24.81\n"
                             " 2040.0000      0.00     38.23    24.81\n";
    ReportData r = parse_vantorel_out(text);
    ASSERT_EQ(r.tables.size(), 2u);
    evaluate_report(r, FeedChoice{});
    const AnalysisTable& a = r.tables[1].a;
    EXPECT_TRUE(a.design_known);
    EXPECT_EQ(a.design_row, 0);
    ASSERT_EQ(a.rows.size(), 3u);
    std::vector<bool> skipped;
    for (const AnalysisRow& row : a.rows) skipped.push_back(row.po_not_computed);
    EXPECT_EQ(skipped, (std::vector<bool>{false, false, true}));
    EXPECT_NEAR(a.rows[1].electrical_size, 399.74, 0.02);
    EXPECT_NEAR(a.rows[2].electrical_size, 400.52, 0.02);
}

TEST(AnalysedDesign, OwnDrawingAndGapsWherePhysicalOpticsWasSkipped) {
    // Typical table, then DM 10.5 (between rows) analysed in inches over
    // 100, 2100 and 4100 GHz: its DS of about 2.33 in is about 21, 415 and
    // 810 wavelengths, so rows 2 and 3 have no PO.  Then feed beamwidths
    // 15 and 25 at 2100 GHz: no PO in either row.  Then DM 10 of a second,
    // one-row table, analysed at 10 GHz.
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path,
                           "1\n1\n-1\n1\n1\n3\n20\n10,12,1\nyes\n10.5\n1\n"
                           "1\n1\n20,10\n100,4100,2000\n"
                           "2\n2100\n10\n15,25,10\n0\n0\n"
                           "1\n1\n-1\n1\n1\n3\n20\n10,10,1\nyes\n10\n1\n1\n1\n20,10\n10,10,1\n0\n0\n0\n"),
              0)
        << read_file(dir.path / "errors.txt");
    ASSERT_EQ(run_program(dir.path,
                          {.program = VANTOREL_REPORT_EXE, .out_file = "report.txt", .err_file = "report-errors.txt"})
                  .status,
              0);
    EXPECT_EQ(read_file(dir.path / "report-errors.txt"), "");
    EXPECT_EQ(read_file(dir.path / "report.txt"),
              "vantorel-report: 5 tables from vantorel.out written to ./vantorel-report.html, 5 CSV files, 3 "
              "patterns and 3 profiles\n");
    std::string page = read_file(dir.path / "vantorel-report.html");
    // The profile of each analysed design, named after its analysis table
    // and linked from its section:
    // from the main vertex to the rim of the 10.5 and the 10 design.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "table-04-profile.csv"));
    for (const auto& [table, rim] : {std::pair{"02", "main,5.25,"}, {"03", "main,5.25,"}, {"05", "main,5,"}}) {
        SCOPED_TRACE(table);
        const auto profile = split_lines(read_file(dir.path / ("table-" + std::string(table) + "-profile.csv")));
        ASSERT_EQ(profile.size(), 1u + 2 * 201);
        EXPECT_EQ(profile[0], "Surface,rho (in),z (in)");
        EXPECT_EQ(profile[1], "main,0,0");
        EXPECT_EQ(profile[201].rfind(rim, 0), 0u) << profile[201];
        EXPECT_EQ(profile[202].rfind("subreflector,0,", 0), 0u) << profile[202];
        EXPECT_EQ(count_of(page, "<a href=\"table-" + std::string(table) + "-profile.csv\">"), 1u);
    }

    // PO cells: kept where computed, empty where not; GO and gain kept.
    auto frequency = split_lines(read_file(dir.path / "table-02-analysis.csv"));
    ASSERT_EQ(frequency.size(), 4u);
    // (The budget's columns after the first eleven: the surface loss is empty without --surface-rms.)
    const auto first = csv_rows(frequency[1]);
    ASSERT_EQ(first.size(), 1u);
    for (size_t j = 0; j < 11 && j < first[0].size(); ++j) EXPECT_FALSE(first[0][j].empty()) << frequency[1];
    EXPECT_EQ(frequency[2].substr(0, 11), "2100.0000,,");
    EXPECT_EQ(frequency[3].substr(0, 11), "4100.0000,,");
    auto beamwidth = split_lines(read_file(dir.path / "table-03-analysis.csv"));
    ASSERT_EQ(beamwidth.size(), 3u);
    EXPECT_EQ(beamwidth[1].substr(0, 9), "15.0000,,");
    EXPECT_EQ(beamwidth[2].substr(0, 9), "25.0000,,");
    // The PO VSWR goes with the PO: empty where it was not computed; the
    // antenna's gain is there in every row (a design, a frequency, a feed).
    for (const char* table : {"table-02-analysis.csv", "table-03-analysis.csv"}) {
        auto lines = split_lines(read_file(dir.path / table));
        auto rows = csv_rows(read_file(dir.path / table));
        ASSERT_EQ(rows[0].size(), 20u);  // the budget's six, then the feed's three
        ASSERT_EQ(rows[0][7], "PO VSWR");
        for (size_t i = 1; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 20u) << lines[i];
            EXPECT_EQ(rows[i][7].empty(), rows[i][1].empty()) << lines[i];
            EXPECT_FALSE(rows[i][4].empty()) << lines[i];
        }
    }
    EXPECT_NE(page.find("PO not computed in rows 2 and 3"), std::string::npos);
    EXPECT_NE(page.find("PO not computed in rows 1 and 2"), std::string::npos);
    EXPECT_EQ(count_of(page, "<td class=\"skipped\">not computed</td>"), 4u);

    // The analysed designs: DM 10.5 is none of table 1's rows, DM 10 is row 1
    // of table 4; each is drawn with its own values.
    EXPECT_EQ(count_of(page, "(from <a href=\"#table-"), 1u);
    EXPECT_NE(page.find("(from <a href=\"#table-4\">table 4</a>), row 1 of that table"), std::string::npos);
    EXPECT_NE(page.find("a design of the case of <a href=\"#table-1\">table 1</a> that is not one of its rows"),
              std::string::npos);
    EXPECT_EQ(count_of(page, "aria-label=\"Design analysed"), 3u);
    EXPECT_NE(page.find(">DM 10.5000  FM "), std::string::npos);

    // One row, one table: no plural.
    EXPECT_NE(page.find("Values (1 row)"), std::string::npos);
    EXPECT_EQ(page.find("(1 rows)"), std::string::npos);
    EXPECT_NE(page.find("Values (3 rows)"), std::string::npos);
}

TEST(AnalysedDesign, OneTableIsOneTable) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path, "1\n1\n-1\n1\n1\n3\n20\n10,10,1\nno\n0\n0\n"), 0);
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .out_file = "report.txt"}).status, 0);
    EXPECT_EQ(read_file(dir.path / "report.txt"),
              "vantorel-report: 1 table from vantorel.out written to ./vantorel-report.html and 1 CSV file\n");
    std::string page = read_file(dir.path / "vantorel-report.html");
    EXPECT_NE(page.find("Read from <code>vantorel.out</code>: 1 table, 1 geometry and 0 return-loss analyses."),
              std::string::npos);
}

// The feed angle handed to the analysis is named as what it is, degrees or
// an effective f/D, not by the prompt that asked for either.
TEST(AnalysedDesign, FeedAngleIsNamedByWhatItIs) {
    TempDir dir;
    ASSERT_EQ(run_vantorel(dir.path,
                           "1\n1\n-1\n4\n10\n1\n3\n1\n20,20,1\nyes\n20\n1\n1\n1\n20,10\n10,10,1\n0\n"
                           "4\n10\n1\n3\n2\n0.5,0.5,1\nyes\n-0.5\n1\n1\n1\n20,10\n10,10,1\n0\n0\n0\n"),
              0)
        << read_file(dir.path / "errors.txt");
    ASSERT_EQ(run_program(dir.path, {.program = VANTOREL_REPORT_EXE, .out_file = "report.txt"}).status, 0);
    const std::string page = read_file(dir.path / "vantorel-report.html");
    EXPECT_EQ(count_of(page, "Design analysed: feed half subtended angle TE 20.0000\u00b0"), 1u);
    EXPECT_EQ(count_of(page, "Design analysed: effective f/D 0.5000"), 1u);
    EXPECT_EQ(page.find("or - f/D(effective)"), std::string::npos);
}
