// What vantorel-report leaves in its output directory, and the unit it reads
// a table's lengths in.
//  - A file with no readable table: status 1, nothing made, written or
//    removed (an earlier page stays).  A bad --unit: status 2, the same.
//  - A report into a directory holding an earlier report's table-NN files
//    that this run does not write removes those, no other file, and says so.
//  - A table whose analysis states its unit is read in that unit: --unit
//    may be left out, and a --unit that contradicts it is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <filesystem>
#include <string>
#include <vector>

#include "report_files.h"

namespace fs = std::filesystem;

namespace {

// The typical table and its frequency sweep, its lengths stated by the
// analysis's unit line.
std::string typical_in(const std::string& unit_line) {
    return TYPICAL_GEOMETRY + " Main reflector diameter:   10.0000\n" + unit_line + "\n" +
           " Beamwidth:    20.000 Level dB:   10.00 Gain dB:   24.82\n"
           "\n"
           " Frequency  PO Rtn Ls GO Rtn Ls  Gain dB\n"
           "\n"
           "   10.0000     10.61     19.35    11.16\n";
}

const std::string INCHES = typical_in(" Length units: in.");
const std::string METRES = typical_in(" Length units: m. ");
const std::string WAVELENGTHS = typical_in(" Length: wavelengths, Normalized Frequency");

struct ReportRun {
    int status;
    std::string out, err;
};

ReportRun report(const fs::path& dir, const std::string& args) {
    ReportRun r;
    r.status = run_program(dir, {.program = VANTOREL_REPORT_EXE, .args = args, .out_file = "report.txt",
                                 .err_file = "report-errors.txt"})
                   .status;
    r.out = read_file(dir / "report.txt");
    r.err = read_file(dir / "report-errors.txt");
    return r;
}

// The names in dir, the runner's own files left out.
std::vector<std::string> names_in(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n != "report.txt" && n != "report-errors.txt" && n != "input.txt" && n != "status.txt") names.push_back(n);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A geometry CSV's column, by title, as numbers.
std::vector<double> csv_column(const std::string& csv, const std::string& title) {
    const auto rows = csv_rows(csv);
    std::vector<double> v;
    if (rows.empty()) return v;
    size_t j = 0;
    while (j < rows[0].size() && rows[0][j] != title) ++j;
    if (j == rows[0].size()) return v;
    for (size_t i = 1; i < rows.size(); ++i) v.push_back(std::stod(rows[i][j]));
    return v;
}

}  // namespace

TEST(OutputDirectory, NothingIsMadeWrittenOrRemovedWhenTheReportFails) {
    TempDir dir;
    write_file(dir.path / "letter.txt", "Dear user,\nthis is a letter.\n");
    write_file(dir.path / "vantorel.out", METRES);
    const std::string earlier = "<html>an earlier report</html>\n";
    write_file(dir.path / "vantorel-report.html", earlier);
    write_file(dir.path / "table-07-geometry.csv", "earlier\n");
    const std::vector<std::string> before = names_in(dir.path);
    struct {
        const char* args;
        int status;
        const char* first_error;
    } const cases[] = {
        {"letter.txt", 1, "vantorel-report: letter.txt holds no table that can be read: it is not vantorel's output "
                          "file (vantorel.out)"},
        {"letter.txt -o new", 1, nullptr},
        {"--frequency 12 --unit in", 2,
         "vantorel-report: --unit in contradicts table 1, whose lengths are in m (the analysis after it says so)"},
        {"--frequency 12 --unit in -o new", 2, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const ReportRun r = report(dir.path, c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, "");
        if (c.first_error) {
            EXPECT_EQ(split_lines(r.err).at(0), c.first_error);
        }
        EXPECT_EQ(names_in(dir.path), before) << "a file made or removed";
        EXPECT_EQ(read_file(dir.path / "vantorel-report.html"), earlier);
    }
}

TEST(OutputDirectory, AnEarlierReportsOwnFilesThatThisRunDoesNotWriteAreRemoved) {
    TempDir dir;
    write_file(dir.path / "vantorel.out", INCHES);
    // An earlier report of five tables, and files that are not the report's.
    for (const char* name : {"table-01-geometry.csv", "table-03-geometry.csv", "table-04-analysis.csv",
                             "table-04-pattern.csv", "table-04-pattern.cut", "table-05-profile.csv"})
        write_file(dir.path / name, "earlier\n");
    const std::vector<std::string> others = {"table-1-geometry.csv", "table-03-notes.csv", "table-03-geometry.csv.bak",
                                             "my-table-03-geometry.csv", "notes.txt"};
    for (const std::string& name : others) write_file(dir.path / name, "mine\n");

    const ReportRun r = report(dir.path, "");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "vantorel-report: 2 tables from vantorel.out written to ./vantorel-report.html, 2 CSV files, 1 pattern "
              "and 1 profile; removed 5 files of an earlier report\n");
    std::vector<std::string> expected = {"table-01-geometry.csv", "table-02-analysis.csv", "table-02-pattern.csv",
                                         "table-02-pattern.cut",  "table-02-profile.csv",  "vantorel-report.html",
                                         "vantorel.out"};
    expected.insert(expected.end(), others.begin(), others.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(dir.path), expected);
    EXPECT_NE(read_file(dir.path / "table-01-geometry.csv"), "earlier\n");
    for (const std::string& name : others) EXPECT_EQ(read_file(dir.path / name), "mine\n") << name;

    // Again: nothing of an earlier report left, and the summary says nothing of it.
    const ReportRun again = report(dir.path, "");
    EXPECT_EQ(again.out.find("removed"), std::string::npos) << again.out;
}

TEST(StatedUnit, LengthsAreReadInTheUnitTheAnalysisStates) {
    // On-axis gain = aperture efficiency x (pi DM / lambda)^2 at 12 GHz, DM
    // 10, 11 and 12 in the stated unit.  (The diffraction, not needed here,
    // is off.)
    TempDir dir;
    write_file(dir.path / "vantorel.out", INCHES + METRES);
    const double lambda = 0.2997925 / 12;
    auto expected = [&](const std::string& csv, double metres) {
        std::vector<double> e = csv_column(csv, "Aperture efficiency"), g;
        for (size_t i = 0; i < e.size(); ++i) {
            const double x = std::numbers::pi * (10.0 + static_cast<double>(i)) * metres / lambda;
            g.push_back(10 * std::log10(e[i] * x * x));
        }
        return g;
    };
    const ReportRun r = report(dir.path, "--no-diffraction --frequency 12");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [table, metres] : {std::pair{"table-01-geometry.csv", 0.0254}, std::pair{"table-03-geometry.csv", 1.0}}) {
        SCOPED_TRACE(table);
        const std::string csv = read_file(dir.path / table);
        const std::vector<double> gain = csv_column(csv, "Antenna gain (dBi)"), want = expected(csv, metres);
        ASSERT_EQ(gain.size(), 3u);
        for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(gain[i], want[i], 0.002) << "row " << i + 1;
    }
    // A --unit the tables agree with changes nothing; one they contradict is refused.
    write_file(dir.path / "vantorel.out", METRES);
    ASSERT_EQ(report(dir.path, "--no-diffraction --frequency 12 -o own").status, 0);
    ASSERT_EQ(report(dir.path, "--no-diffraction --frequency 12 --unit m -o agreed").status, 0);
    EXPECT_EQ(read_file(dir.path / "agreed" / "table-01-geometry.csv"), read_file(dir.path / "own" / "table-01-geometry.csv"));

    struct {
        std::string file, args, error;
    } const refused[] = {
        {INCHES + METRES, "--frequency 12 --unit in",
         "vantorel-report: --unit in contradicts table 3, whose lengths are in m (the analysis after it says so)"},
        {WAVELENGTHS, "--no-diffraction --frequency 12 --unit m",
         "vantorel-report: --unit m contradicts table 1, whose lengths are in wavelengths (the analysis after it says "
         "so)"},
        {TYPICAL_GEOMETRY, "--no-diffraction --frequency 12",
         "vantorel-report: give --frequency and --unit together: table 1 does not state the unit of its lengths (no "
         "analysis follows it)"},
        {METRES, "--unit m", "vantorel-report: give --frequency and --unit together"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args);
        write_file(dir.path / "vantorel.out", c.file);
        const ReportRun bad = report(dir.path, c.args);
        EXPECT_EQ(bad.status, 2);
        EXPECT_EQ(bad.err, c.error + "\n");
    }
    // No table states a unit: --unit applies as it always did.
    write_file(dir.path / "vantorel.out", TYPICAL_GEOMETRY);
    EXPECT_EQ(report(dir.path, "--no-diffraction --frequency 12 --unit in -o plain").status, 0);
    const std::string plain = read_file(dir.path / "plain" / "table-01-geometry.csv");
    const std::vector<double> gain = csv_column(plain, "Antenna gain (dBi)"), want = expected(plain, 0.0254);
    ASSERT_EQ(gain.size(), 3u);
    EXPECT_NEAR(gain[0], want[0], 0.002);
}
